// The CSV reader and writer against each other: whatever the reader takes, the writer puts back
// into a text that reads as the same header, records and lines; whatever it refuses, it refuses
// with a line that exists. Decoding is checked on the same bytes: a file taken as UTF-8 is those
// bytes again when encoded.
//
// Input: the bytes of a file. When they decode in neither encoding, the parser takes them as
// Latin-1, so that every input reaches it.

#include "check.h"
#include "csvfile.h"

#include <QString>

#include <cstdint>

namespace {

// The lines of a text as the parser counts them: each LF, CR LF or CR alone ends one.
int lineCount(QStringView text)
{
    return static_cast<int>(text.count(u'\n') + text.count(u'\r') - text.count(u"\r\n")) + 1;
}

void checkDecoding(QByteArrayView bytes, const std::variant<jsic::CsvText, jsic::CsvError> &result)
{
    if (const auto *error = std::get_if<jsic::CsvError>(&result)) {
        FUZZ_CHECK(error->line >= 1 && error->line <= static_cast<int>(bytes.count('\n')) + 1);
        FUZZ_CHECK(!error->message.isEmpty());
        return;
    }
    const jsic::CsvText &text = std::get<jsic::CsvText>(result);
    FUZZ_CHECK(text.encoding != jsic::CsvEncoding::Auto);
    FUZZ_CHECK(text.text.size() <= bytes.size());
    FUZZ_CHECK(text.text.count(u'\n') == bytes.count('\n'));
    if (text.encoding == jsic::CsvEncoding::Utf8)
        FUZZ_CHECK((text.bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.text.toUtf8() == bytes);
    else
        FUZZ_CHECK(!text.bom);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    const auto decoded = jsic::decodeCsv(bytes, jsic::CsvEncoding::Auto);
    checkDecoding(bytes, decoded);
    checkDecoding(bytes, jsic::decodeCsv(bytes, jsic::CsvEncoding::Utf8));
    checkDecoding(bytes, jsic::decodeCsv(bytes, jsic::CsvEncoding::Cp932));

    const QString text = std::holds_alternative<jsic::CsvText>(decoded) ? std::get<jsic::CsvText>(decoded).text
                                                                        : QString::fromLatin1(bytes);
    const auto parsed = jsic::parseCsv(text);
    if (const auto *error = std::get_if<jsic::CsvError>(&parsed)) {
        FUZZ_CHECK(error->line >= 1 && error->line <= lineCount(text));
        FUZZ_CHECK(!error->message.isEmpty());
        return 0;
    }

    const jsic::CsvTable &table = std::get<jsic::CsvTable>(parsed);
    FUZZ_CHECK(!table.header.isEmpty());
    FUZZ_CHECK(table.lines.size() == table.records.size());
    for (size_t i = 0; i < table.records.size(); ++i) {
        FUZZ_CHECK(table.records[i].size() == table.header.size());
        FUZZ_CHECK(table.lines[i] >= 2 && table.lines[i] <= lineCount(text));
        FUZZ_CHECK(i == 0 || table.lines[i] > table.lines[i - 1]);
    }

    QString written = jsic::csvRecord(table.header);
    for (const QStringList &record : table.records)
        written += jsic::csvRecord(record);
    const auto reparsed = jsic::parseCsv(written);
    FUZZ_CHECK(std::holds_alternative<jsic::CsvTable>(reparsed));
    FUZZ_CHECK(std::get<jsic::CsvTable>(reparsed) == table);
    return 0;
}
