// The text search against a plain reference: findText from several starting points, the
// non-overlapping occurrences, and a column search over entries cut from the same text. Texts are
// drawn from a small alphabet with surrogate pairs, lone surrogates, CR LF and the document's line
// separator, so that matches are frequent, and every buffer is sized exactly, so that a read past
// its end is caught.
//
// Input: byte 0 picks the term's length (1, 2, 3, 8, 9 or 17 units, or one from the byte), byte 1
// where the term is taken from (near the text's end, anywhere, or made up), byte 2 the starting
// point, byte 3 the column's search limit; each further byte is one unit of the text.

#include "check.h"
#include "findtext.h"
#include "occurrences.h"
#include "textcolumn.h"

#include <QStringView>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr std::array<char16_t, 16> alphabet{u'a',    u'b',    u'あ',   u'い',   u'\r',   u'\n',   0x2029, 0xD83D,
                                            0xDE00, 0xDE01, 0xD840, u'業', u'、', u'[',    0xFFFF, 0x0000};

char16_t unitOf(uint8_t byte)
{
    // Mostly the alphabet; now and then any unit, so that no value is left out.
    return byte < 0xF0 ? alphabet[byte % alphabet.size()] : static_cast<char16_t>(0xD800 + (byte & 0x0F) * 0x80);
}

// A buffer of exactly `size` units on the heap.
struct Exact
{
    std::unique_ptr<char16_t[]> units;
    qsizetype size = 0;
    QStringView view() const { return QStringView(units.get(), size); }
};

Exact exactCopy(const char16_t *from, qsizetype size)
{
    Exact copy{std::make_unique<char16_t[]>(static_cast<size_t>(size)), size};
    std::copy(from, from + size, copy.units.get());
    return copy;
}

qsizetype plainFind(QStringView haystack, QStringView needle, qsizetype from)
{
    if (needle.isEmpty() || from < 0)
        return -1;
    for (qsizetype p = from; p + needle.size() <= haystack.size(); ++p) {
        if (haystack.sliced(p, needle.size()) == needle)
            return p;
    }
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    std::vector<char16_t> units;
    for (size_t i = 4; i < size; ++i)
        units.push_back(unitOf(data[i]));
    const Exact text = exactCopy(units.data(), static_cast<qsizetype>(units.size()));

    constexpr std::array<qsizetype, 6> lengths{1, 2, 3, 8, 9, 17};
    const qsizetype termLength = data[0] < 0xC0 ? lengths[data[0] % lengths.size()] : data[0] % 24;
    std::vector<char16_t> termUnits;
    if (data[1] % 3 == 0 && termLength <= text.size) { // the text's last units, or near them
        const qsizetype start = text.size - termLength - std::min<qsizetype>(data[1] / 3 % 4, text.size - termLength);
        termUnits.assign(text.units.get() + start, text.units.get() + start + termLength);
    } else if (data[1] % 3 == 1 && termLength <= text.size) {
        const qsizetype start = data[1] / 3 % (text.size - termLength + 1);
        termUnits.assign(text.units.get() + start, text.units.get() + start + termLength);
    } else {
        for (qsizetype k = 0; k < termLength; ++k)
            termUnits.push_back(alphabet[static_cast<size_t>(data[1] + k) % 6]);
    }
    const Exact term = exactCopy(termUnits.data(), static_cast<qsizetype>(termUnits.size()));

    for (qsizetype from : {qsizetype(0), qsizetype(data[2] % (text.size + 2)), text.size, text.size + 1})
        FUZZ_CHECK(jsic::findText(text.view(), term.view(), from) == plainFind(text.view(), term.view(), from));

    std::vector<qsizetype> occurrences;
    for (qsizetype p = plainFind(text.view(), term.view(), 0); p >= 0;
         p = plainFind(text.view(), term.view(), p + term.size))
        occurrences.push_back(p);
    FUZZ_CHECK(jsic::findOccurrences(text.view(), term.view()) == occurrences);

    // Entries end at each 'b'; every third entry is left out of the column, as text that belongs
    // to no entry.
    std::vector<jsic::TextColumn::Range> ranges;
    qsizetype begin = 0;
    for (qsizetype p = 0; p <= text.size; ++p) {
        if (p == text.size || text.units[static_cast<size_t>(p)] == u'b') {
            if ((p + begin) % 3 != 0)
                ranges.push_back({begin, p});
            begin = p;
        }
    }
    const int limit = 1 + data[3] % 8;
    std::vector<int> entries;
    for (size_t e = 0; e < ranges.size() && static_cast<int>(entries.size()) < limit; ++e) {
        const QStringView entry = text.view().sliced(ranges[e].begin, ranges[e].end - ranges[e].begin);
        if (plainFind(entry, term.view(), 0) >= 0)
            entries.push_back(static_cast<int>(e));
    }
    const jsic::TextColumn column(text.view(), ranges);
    FUZZ_CHECK(column.search(term.view(), limit) == entries);
    return 0;
}
