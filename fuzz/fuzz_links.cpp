// The link finder against a reference written the other way round: a run of ASCII letters and
// digits is a link when the nearest bracket before it on its line is an opening one, the nearest
// after it a closing one, and the run names an item. Texts are drawn from brackets of both widths,
// the items' code characters, separators and the three kinds of line break.
//
// Input: UTF-8 text as it stands (the seeds are such); other bytes are one character each of a
// small alphabet.

#include "check.h"
#include "classificationtable.h"
#include "contentparser.h"
#include "links.h"

#include <QString>
#include <QStringDecoder>

#include <array>
#include <cstdint>

namespace {

// Items A, 01, 011, 0111, 0112 and B under a principle entry.
const jsic::ClassificationTable &table()
{
    static const jsic::ClassificationTable table(std::vector<jsic::ParsedEntry>{
        {0, "一般原則", "", 0, ""},
        {0, "A 農業", "", 0, ""},
        {1, "01 農業", "", 0, ""},
        {2, "011 耕種農業", "", 0, ""},
        {3, "0111 米作農業", "", 0, ""},
        {3, "0112 野菜作農業", "", 0, ""},
        {0, "B 漁業", "", 0, ""},
    });
    return table;
}

constexpr std::array<char16_t, 20> alphabet{u'[', u']', u'［', u'］', u'0', u'1', u'2', u'A', u'B', u'a',
                                            u',', u'、', u'又', u' ', u'\r', u'\n', 0x2029, u'１', u'9', u'Z'};

bool isCodeCharacter(QChar c)
{
    return c.unicode() < 0x80 && c.isLetterOrNumber();
}

bool isBracket(QChar c)
{
    return c == u'[' || c == u']' || c == u'［' || c == u'］';
}

bool endsLine(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator;
}

std::vector<jsic::Link> reference(QStringView text)
{
    // For every position, the nearest bracket or line break at or before it, and at or after it
    // (-1 and size for none), so that each run looks outward in one step.
    const qsizetype size = text.size();
    std::vector<qsizetype> left(static_cast<size_t>(size));
    std::vector<qsizetype> right(static_cast<size_t>(size));
    for (qsizetype p = 0, last = -1; p < size; ++p) {
        if (isBracket(text[p]) || endsLine(text[p]))
            last = p;
        left[static_cast<size_t>(p)] = last;
    }
    for (qsizetype p = size - 1, next = size; p >= 0; --p) {
        if (isBracket(text[p]) || endsLine(text[p]))
            next = p;
        right[static_cast<size_t>(p)] = next;
    }

    std::vector<jsic::Link> links;
    for (qsizetype start = 0; start < size;) {
        if (!isCodeCharacter(text[start])) {
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < size && isCodeCharacter(text[end]))
            ++end;
        const qsizetype before = left[static_cast<size_t>(start)];
        const qsizetype after = end < size ? right[static_cast<size_t>(end)] : size;
        const bool opened = before >= 0 && (text[before] == u'[' || text[before] == u'［');
        const bool closed = after < size && (text[after] == u']' || text[after] == u'］');
        const int entry = table().entryOfCode(text.sliced(start, end - start));
        if (opened && closed && entry >= 0)
            links.push_back({start, end - start, entry});
        start = end;
    }
    return links;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(QByteArrayView(data, static_cast<qsizetype>(size)));
    if (utf8.hasError()) {
        text.clear();
        for (size_t i = 0; i < size; ++i)
            text.append(QChar(alphabet[data[i] % alphabet.size()]));
    }
    FUZZ_CHECK(jsic::findLinks(text, table()) == reference(text));
    return 0;
}
