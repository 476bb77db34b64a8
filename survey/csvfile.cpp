#include "csvfile.h"

#include "cp932.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace jsic {

namespace {

constexpr QByteArrayView utf8Bom("\xEF\xBB\xBF");

std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    // The caller has taken off the byte order mark; the decoder would otherwise drop a second one.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The first line (from 1) whose bytes `decode` refuses, for bytes that it refuses as a whole.
// Lines can be decoded one by one because a line feed (0A) is never inside a longer sequence,
// neither in UTF-8 nor in CP932 (whose second bytes are 40 to FC): the whole is valid exactly when
// every line is.
template <typename Decode> int firstFailingLine(QByteArrayView bytes, Decode decode)
{
    int line = 1;
    for (qsizetype start = 0; start <= bytes.size(); ++line) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        if (!decode(bytes.sliced(start, end - start)))
            return line;
        start = end + 1;
    }
    return 1; // a file too large for the system's converter as a whole, but not line by line (cp932.h)
}

CsvError encodingError(QByteArrayView bytes, CsvEncoding wanted)
{
    const int utf8Line = wanted == CsvEncoding::Cp932 ? 0 : firstFailingLine(bytes, decodeUtf8);
    const int cp932Line = wanted == CsvEncoding::Utf8 ? 0 : firstFailingLine(bytes, decodeCp932);
    switch (wanted) {
    case CsvEncoding::Utf8:
        return {utf8Line, u"not UTF-8 text"_s};
    case CsvEncoding::Cp932:
        return {cp932Line, u"not CP932 text"_s};
    case CsvEncoding::Auto:
        break;
    }
    return {std::max(utf8Line, cp932Line), u"neither UTF-8 nor CP932 text"_s};
}

CsvError nulError(int line)
{
    return {line, u"not CSV text (a NUL character)"_s};
}

} // namespace

std::optional<CsvEncoding> csvEncodingNamed(QStringView name)
{
    const QString lower = name.toString().toLower();
    if (lower == u"auto")
        return CsvEncoding::Auto;
    if (lower == u"utf-8" || lower == u"utf8")
        return CsvEncoding::Utf8;
    if (lower == u"cp932" || lower == u"shift_jis" || lower == u"sjis")
        return CsvEncoding::Cp932;
    return std::nullopt;
}

std::variant<CsvText, CsvError> decodeCsv(QByteArrayView bytes, CsvEncoding wanted)
{
    if (wanted != CsvEncoding::Cp932) {
        const bool bom = bytes.startsWith(utf8Bom);
        if (std::optional<QString> text = decodeUtf8(bom ? bytes.sliced(utf8Bom.size()) : bytes))
            return CsvText{std::move(*text), CsvEncoding::Utf8, bom};
    }
    if (wanted != CsvEncoding::Utf8) {
        if (std::optional<QString> text = decodeCp932(bytes))
            return CsvText{std::move(*text), CsvEncoding::Cp932, false};
    }
    return encodingError(bytes, wanted);
}

std::variant<CsvTable, CsvError> parseCsv(QStringView text)
{
    const qsizetype size = text.size();
    CsvTable table;
    bool haveHeader = false;
    bool headerIsEmptyLine = false;
    // Records up to the last one that is not an empty line: the empty lines after it are dropped.
    size_t kept = 0;
    QStringList fields;
    qsizetype pos = 0;
    int line = 1;
    while (pos < size) {
        const int recordLine = line;
        bool emptyLine = false;
        fields = QStringList();
        fields.reserve(table.header.size());
        for (bool endOfRecord = false; !endOfRecord;) {
            if (pos < size && text[pos] == u'"') {
                const int fieldLine = line;
                QString field;
                qsizetype segment = ++pos; // the unquoted text since the last doubled quote
                for (;;) {
                    if (pos == size)
                        return CsvError{fieldLine, u"unterminated quote"_s};
                    const QChar c = text[pos];
                    if (c == u'"') {
                        field.append(text.sliced(segment, pos - segment));
                        if (pos + 1 < size && text[pos + 1] == u'"') {
                            pos += 2;
                            segment = pos - 1; // keeps one of the two quotes
                            continue;
                        }
                        ++pos;
                        break;
                    }
                    if (c == u'\n')
                        ++line;
                    else if (c.isNull())
                        return nulError(line);
                    ++pos;
                }
                fields.append(std::move(field));
                if (pos == size) {
                    endOfRecord = true;
                } else if (text[pos] == u',') {
                    ++pos;
                } else if (text[pos] == u'\n' || (text[pos] == u'\r' && pos + 1 < size && text[pos + 1] == u'\n')) {
                    pos += text[pos] == u'\r' ? 2 : 1;
                    ++line;
                    endOfRecord = true;
                } else if (text[pos].isNull()) {
                    return nulError(line);
                } else {
                    return CsvError{line, u"text after a closing quote"_s};
                }
            } else {
                const qsizetype start = pos;
                while (pos < size && text[pos] != u',' && text[pos] != u'\n' && !text[pos].isNull())
                    ++pos;
                if (pos < size && text[pos].isNull())
                    return nulError(line);
                qsizetype end = pos;
                if (pos == size) {
                    endOfRecord = true;
                } else if (text[pos] == u'\n') {
                    if (end > start && text[end - 1] == u'\r')
                        --end;
                    ++pos;
                    ++line;
                    endOfRecord = true;
                } else {
                    ++pos; // the comma
                }
                emptyLine = endOfRecord && fields.isEmpty() && end == start;
                fields.append(text.sliced(start, end - start).toString());
            }
        }

        if (!haveHeader) {
            table.header = fields;
            haveHeader = true;
            headerIsEmptyLine = emptyLine;
            continue;
        }
        if (fields.size() > table.header.size())
            return CsvError{recordLine, u"%1 fields, the header has %2"_s.arg(fields.size()).arg(table.header.size())};
        while (fields.size() < table.header.size())
            fields.append(QString());
        table.records.push_back(std::move(fields));
        table.lines.push_back(recordLine);
        if (!emptyLine)
            kept = table.records.size();
    }
    table.records.resize(kept);
    table.lines.resize(kept);
    if (!haveHeader || (headerIsEmptyLine && kept == 0))
        return CsvError{1, u"empty file"_s};
    return table;
}

QString csvRecord(const QStringList &fields)
{
    if (fields.size() == 1 && fields.front().isEmpty())
        return u"\"\"\r\n"_s;
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString &field = fields[i];
        if (i > 0)
            line.append(u',');
        const bool quoted = field.startsWith(u' ') || field.endsWith(u' ') ||
                            std::any_of(field.cbegin(), field.cend(),
                                        [](QChar c) { return c == u',' || c == u'"' || c == u'\r' || c == u'\n'; });
        if (!quoted) {
            line.append(field);
            continue;
        }
        line.append(u'"');
        for (QChar c : field) {
            if (c == u'"')
                line.append(u'"');
            line.append(c);
        }
        line.append(u'"');
    }
    line.append(u"\r\n"_s);
    return line;
}

} // namespace jsic
