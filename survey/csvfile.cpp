#include "csvfile.h"

#include "cp932.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <functional>
#include <memory>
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

CsvError notUtf8(int line)
{
    return {line, u"not UTF-8 text"_s, u"UTF-8 のテキストではありません"_s};
}

CsvError notCp932(int line)
{
    return {line, u"not CP932 text"_s, u"CP932（Shift_JIS）のテキストではありません"_s};
}

CsvError neitherEncoding(int line)
{
    return {line, u"neither UTF-8 nor CP932 text"_s, u"UTF-8 でも CP932（Shift_JIS）でもありません"_s};
}

CsvError emptyFile()
{
    return {1, u"empty file"_s, u"空のファイルです"_s};
}

CsvError unterminatedQuote(int line)
{
    return {line, u"unterminated quote"_s, u"引用符（\"）が閉じていません"_s};
}

CsvError textAfterQuote(int line)
{
    return {line, u"text after a closing quote"_s, u"閉じた引用符（\"）の後に文字があります"_s};
}

CsvError tooManyFields(int line, qsizetype fields, qsizetype headerFields)
{
    return {line, u"%1 fields, the header has %2"_s.arg(fields).arg(headerFields),
            u"項目が %1 個あります（見出しは %2 個）"_s.arg(fields).arg(headerFields)};
}

CsvError encodingError(QByteArrayView bytes, CsvEncoding wanted)
{
    const int utf8Line = wanted == CsvEncoding::Cp932 ? 0 : firstFailingLine(bytes, decodeUtf8);
    const int cp932Line = wanted == CsvEncoding::Utf8 ? 0 : firstFailingLine(bytes, decodeCp932);
    switch (wanted) {
    case CsvEncoding::Utf8:
        return notUtf8(utf8Line);
    case CsvEncoding::Cp932:
        return notCp932(cp932Line);
    case CsvEncoding::Auto:
        break;
    }
    return neitherEncoding(std::max(utf8Line, cp932Line));
}

CsvError nulError(int line)
{
    return {line, u"not CSV text (a NUL character)"_s, u"CSV のテキストではありません（NUL 文字があります）"_s};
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

namespace {

// Reads records from text that comes in chunks (a whole text, or a file line by line), one record
// at a time: the rules are parseCsv's. A chunk may end anywhere but inside a CR LF.
class RecordParser
{
public:
    // `more` puts the next chunk in its argument and returns true, or returns false at the end.
    explicit RecordParser(std::function<bool(QString &)> more) : m_more(std::move(more)) {}

    enum class Result { Record, End, Error };

    // The next record's fields, the line it begins on and whether it is an empty line.
    Result next(QStringList &fields, int &recordLine, bool &emptyLine, CsvError &error)
    {
        if (!available())
            return Result::End;
        recordLine = m_line;
        emptyLine = false;
        fields.clear();
        for (bool endOfRecord = false; !endOfRecord;) {
            if (peek() == u'"') {
                const int fieldLine = m_line;
                QString field;
                advance();
                for (;;) {
                    if (!available()) {
                        error = unterminatedQuote(fieldLine);
                        return Result::Error;
                    }
                    const QChar c = peek();
                    advance();
                    if (c == u'"') {
                        if (available() && peek() == u'"') {
                            field.append(c);
                            advance();
                            continue;
                        }
                        break;
                    }
                    if (c.isNull()) {
                        error = nulError(m_line);
                        return Result::Error;
                    }
                    if (c == u'\n' || (c == u'\r' && !(available() && peek() == u'\n')))
                        ++m_line;
                    field.append(c);
                }
                fields.append(std::move(field));
                if (!available()) {
                    endOfRecord = true;
                } else if (peek() == u',') {
                    advance();
                } else if (peek() == u'\n' || peek() == u'\r') {
                    endLine();
                    endOfRecord = true;
                } else if (peek().isNull()) {
                    error = nulError(m_line);
                    return Result::Error;
                } else {
                    error = textAfterQuote(m_line);
                    return Result::Error;
                }
            } else {
                QString field;
                while (available()) {
                    const QChar c = peek();
                    if (c == u',' || c == u'\n' || c == u'\r')
                        break;
                    if (c.isNull()) {
                        error = nulError(m_line);
                        return Result::Error;
                    }
                    field.append(c);
                    advance();
                }
                if (!available()) {
                    endOfRecord = true;
                } else if (peek() == u',') {
                    advance();
                } else {
                    endLine();
                    endOfRecord = true;
                }
                emptyLine = endOfRecord && fields.isEmpty() && field.isEmpty();
                fields.append(std::move(field));
            }
        }
        return Result::Record;
    }

private:
    bool available()
    {
        while (m_pos == m_chunk.size()) {
            if (m_ended || !m_more(m_chunk)) {
                m_ended = true;
                m_chunk.clear();
                m_pos = 0;
                return false;
            }
            m_pos = 0;
        }
        return true;
    }
    QChar peek() const { return m_chunk[m_pos]; }
    void advance() { ++m_pos; }
    // At a CR or an LF: the line break, CR LF or either alone.
    void endLine()
    {
        const bool cr = peek() == u'\r';
        advance();
        if (cr && available() && peek() == u'\n')
            advance();
        ++m_line;
    }

    std::function<bool(QString &)> m_more;
    QString m_chunk;
    qsizetype m_pos = 0;
    bool m_ended = false;
    int m_line = 1;
};

} // namespace

std::variant<CsvTable, CsvError> parseCsv(QStringView text)
{
    bool given = false;
    RecordParser parser([&](QString &chunk) {
        if (given)
            return false;
        given = true;
        chunk = text.toString();
        return true;
    });
    CsvTable table;
    bool haveHeader = false;
    bool headerIsEmptyLine = false;
    // Records up to the last one that is not an empty line: the empty lines after it are dropped.
    size_t kept = 0;
    QStringList fields;
    int recordLine = 0;
    bool emptyLine = false;
    CsvError error;
    for (;;) {
        const RecordParser::Result result = parser.next(fields, recordLine, emptyLine, error);
        if (result == RecordParser::Result::Error)
            return error;
        if (result == RecordParser::Result::End)
            break;
        if (!haveHeader) {
            table.header = fields;
            haveHeader = true;
            headerIsEmptyLine = emptyLine;
            continue;
        }
        if (fields.size() > table.header.size())
            return tooManyFields(recordLine, fields.size(), table.header.size());
        while (fields.size() < table.header.size())
            fields.append(QString());
        table.records.push_back(fields);
        table.lines.push_back(recordLine);
        if (!emptyLine)
            kept = table.records.size();
    }
    table.records.resize(kept);
    table.lines.resize(kept);
    if (!haveHeader || (headerIsEmptyLine && kept == 0))
        return emptyFile();
    return table;
}

namespace {

// The lines of a file's bytes, each with its line break (LF, CR LF or CR alone): neither byte is
// ever inside a longer sequence in UTF-8 or CP932, so every line decodes on its own.
class ByteLines
{
public:
    explicit ByteLines(QFileDevice &device) : m_device(device) {}

    // False at the end of the bytes or on a read error (failed()).
    bool next(QByteArray &line)
    {
        for (;;) {
            for (qsizetype i = m_scan; i < m_buffer.size(); ++i) {
                const char c = m_buffer[i];
                if (c == '\n')
                    return take(i + 1, line);
                if (c == '\r') {
                    if (i + 1 < m_buffer.size())
                        return take(m_buffer[i + 1] == '\n' ? i + 2 : i + 1, line);
                    if (m_atEnd)
                        return take(i + 1, line);
                    m_scan = i;
                    break; // the byte after the CR is not read yet
                }
                m_scan = i + 1;
            }
            if (m_atEnd)
                return m_pos < m_buffer.size() && take(m_buffer.size(), line);
            m_buffer.remove(0, m_pos);
            m_scan -= m_pos;
            m_pos = 0;
            const QByteArray more = m_device.read(64 * 1024);
            if (more.isEmpty()) {
                m_atEnd = true;
                m_failed = !m_device.atEnd() || m_device.error() != QFileDevice::NoError;
            }
            m_buffer.append(more);
        }
    }
    bool failed() const { return m_failed; }

private:
    bool take(qsizetype end, QByteArray &line)
    {
        line = m_buffer.sliced(m_pos, end - m_pos);
        m_pos = end;
        m_scan = end;
        return true;
    }

    QFileDevice &m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;  // the next line begins here
    qsizetype m_scan = 0; // the bytes before this hold no line break of the next line
    bool m_atEnd = false;
    bool m_failed = false;
};

std::optional<QString> decodeLine(QByteArrayView bytes, CsvEncoding encoding)
{
    return encoding == CsvEncoding::Cp932 ? decodeCp932(bytes) : decodeUtf8(bytes);
}

} // namespace

struct CsvReader::Private
{
    explicit Private(const QString &path) : path(path), file(path) {}

    QString path;
    QFile file;
    std::unique_ptr<ByteLines> lines;
    std::unique_ptr<RecordParser> parser;
    CsvEncoding encoding = CsvEncoding::Utf8;
    bool bom = false;
    QStringList header;
    bool headerIsEmptyLine = false;
    bool keptAny = false;
    std::vector<int> pendingEmpty; // the lines of empty records not yet known to be before the end
    QStringList held;              // a record read after them, with its line
    int heldLine = 0;
    bool holding = false;
    FileFault error;
    bool failed = false;

    void fail(const CsvError &fault)
    {
        failed = true;
        error = {u"%1:%2: %3"_s.arg(path).arg(fault.line).arg(fault.message),
                 u"%1 の %2 行目: %3"_s.arg(path).arg(fault.line).arg(fault.japanese)};
    }
    // The next record from the parser; false at the end or on a fault. A file ends too early
    // where it has no header, or nothing but empty lines.
    bool parse(QStringList &fields, int &line, bool &emptyLine, bool header)
    {
        CsvError fault;
        switch (parser->next(fields, line, emptyLine, fault)) {
        case RecordParser::Result::Record:
            return !failed;
        case RecordParser::Result::End:
            if (!failed && (header || (headerIsEmptyLine && !keptAny)))
                fail(emptyFile());
            return false;
        case RecordParser::Result::Error:
            if (!failed)
                fail(fault);
            return false;
        }
        return false;
    }
    void failToRead()
    {
        failed = true;
        error = {u"%1: %2"_s.arg(path, file.errorString()),
                 u"%1 を読み込めません（%2）"_s.arg(path, file.errorString())};
    }
    // The first line (from 1) that `encoding` does not decode, 0 for none; -1 on a read error.
    int firstFailingLine(CsvEncoding encoding)
    {
        if (!file.seek(0))
            return -1;
        ByteLines source(file);
        QByteArray line;
        for (int number = 1; source.next(line); ++number) {
            if (number == 1 && encoding == CsvEncoding::Utf8 && line.startsWith(utf8Bom))
                line.remove(0, utf8Bom.size());
            if (!decodeLine(line, encoding))
                return number;
        }
        return source.failed() ? -1 : 0;
    }
};

CsvReader::CsvReader(const QString &path) : d(std::make_unique<Private>(path)) {}

CsvReader::~CsvReader() = default;

bool CsvReader::open(CsvEncoding wanted)
{
    if (!d->file.open(QIODevice::ReadOnly)) {
        d->failToRead();
        return false;
    }
    // The encoding: Auto takes UTF-8 where every line is UTF-8, else CP932 where every line is.
    if (wanted == CsvEncoding::Auto) {
        const int utf8Line = d->firstFailingLine(CsvEncoding::Utf8);
        const int cp932Line = utf8Line == 0 ? 0 : d->firstFailingLine(CsvEncoding::Cp932);
        if (utf8Line < 0 || cp932Line < 0) {
            d->failToRead();
            return false;
        }
        if (utf8Line > 0 && cp932Line > 0) {
            d->fail(neitherEncoding(std::max(utf8Line, cp932Line)));
            return false;
        }
        wanted = utf8Line == 0 ? CsvEncoding::Utf8 : CsvEncoding::Cp932;
        if (!d->file.seek(0)) {
            d->failToRead();
            return false;
        }
    }
    d->encoding = wanted;
    d->lines = std::make_unique<ByteLines>(d->file);
    d->parser = std::make_unique<RecordParser>([this, number = 0](QString &chunk) mutable {
        if (d->failed)
            return false;
        QByteArray bytes;
        if (!d->lines->next(bytes)) {
            if (d->lines->failed())
                d->failToRead();
            return false;
        }
        ++number;
        if (number == 1 && d->encoding == CsvEncoding::Utf8 && bytes.startsWith(utf8Bom)) {
            bytes.remove(0, utf8Bom.size());
            d->bom = true;
        }
        std::optional<QString> text = decodeLine(bytes, d->encoding);
        if (!text) {
            d->fail(d->encoding == CsvEncoding::Cp932 ? notCp932(number) : notUtf8(number));
            return false;
        }
        chunk = std::move(*text);
        return true;
    });
    int line = 0;
    return d->parse(d->header, line, d->headerIsEmptyLine, true);
}

CsvEncoding CsvReader::encoding() const
{
    return d->encoding;
}

bool CsvReader::bom() const
{
    return d->bom;
}

const QStringList &CsvReader::header() const
{
    return d->header;
}

bool CsvReader::failed() const
{
    return d->failed;
}

const FileFault &CsvReader::error() const
{
    return d->error;
}

bool CsvReader::next(QStringList &record, int &line)
{
    if (d->failed || !d->parser)
        return false;
    // Empty lines are held back until a record follows them: those at the end are no records.
    for (;;) {
        if (!d->pendingEmpty.empty()) {
            if (d->holding) {
                record = QStringList(d->header.size(), QString());
                line = d->pendingEmpty.front();
                d->pendingEmpty.erase(d->pendingEmpty.begin());
                return true;
            }
        } else if (d->holding) {
            d->holding = false;
            record = std::move(d->held);
            line = d->heldLine;
            return true;
        }
        QStringList fields;
        int recordLine = 0;
        bool emptyLine = false;
        if (!d->parse(fields, recordLine, emptyLine, false))
            return false;
        if (fields.size() > d->header.size()) {
            d->fail(tooManyFields(recordLine, fields.size(), d->header.size()));
            return false;
        }
        if (emptyLine) {
            d->pendingEmpty.push_back(recordLine);
            continue;
        }
        while (fields.size() < d->header.size())
            fields.append(QString());
        d->keptAny = true;
        d->held = std::move(fields);
        d->heldLine = recordLine;
        d->holding = true;
    }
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

FileFault cannotWrite(const QString &path, const FileFault &reason)
{
    return {u"%1: %2"_s.arg(path, reason.english), u"%1 に書き込めません（%2）"_s.arg(path, reason.japanese)};
}

std::optional<FileFault> writeCsvFile(const QString &path, const QString &records)
{
    QSaveFile file(path);
    const QByteArray bytes = "\xEF\xBB\xBF" + records.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return cannotWrite(path, {file.errorString(), file.errorString()});
    return std::nullopt;
}

} // namespace jsic
