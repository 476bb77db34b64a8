/*
 * Tests reading and writing CSV files: CP932 decoding, choosing between UTF-8 and CP932, splitting
 * decoded text into a header and records, and writing records back. Reading takes two steps that
 * the tests call in order. decodeCsv turns raw bytes into a CsvText that holds the text, the
 * encoding found and whether a BOM was dropped. parseCsv turns that text into a CsvTable of
 * header, records and the line each record begins on. Either step may instead return a CsvError
 * with a line and a message. csvRecord writes one record ended by CR LF, and the round-trip tests
 * feed its output back through parseCsv.
 */
#include "cp932.h"
#include "csvfile.h"

#include <QTest>

using namespace Qt::StringLiterals;

using Records = QList<QStringList>;
using Lines = QList<int>;

namespace {

// The error of a result for a failure's message; empty for a success.
template <typename Value> QString describe(const std::variant<Value, jsic::CsvError> &result)
{
    // Formats a CsvError so that QVERIFY2 shows why a step failed.
    if (const auto *error = std::get_if<jsic::CsvError>(&result))
        return u"error on line %1: %2"_s.arg(error->line).arg(error->message);
    return {};
}

// Joins a header and records into file text through csvRecord, so every line ends in CR LF.
QString tableText(const QStringList &header, const Records &records)
{
    QString text = jsic::csvRecord(header);
    for (const QStringList &record : records)
        text += jsic::csvRecord(record);
    return text;
}

} // namespace

class TestCsvFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesCp932_data();
    void decodesCp932();
    void decodes_data();
    void decodes();
    void refusesEncoding_data();
    void refusesEncoding();
    void readsFields_data();
    void readsFields();
    void refusesText_data();
    void refusesText();
    void writesRecords_data();
    void writesRecords();
    void readsWrittenTable();
};

void TestCsvFile::decodesCp932_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("text");

    // Empty input decodes to empty text rather than failing.
    QTest::newRow("empty") << QByteArray() << true << QString();
    QTest::newRow("ASCII") << QByteArray("a,b\r\n") << true << u"a,b\r\n"_s;
    QTest::newRow("katakana and the long vowel mark")
        << QByteArray("\x83\x89\x81\x5B\x83\x81\x83\x93") << true << u"ラーメン"_s;
    // Inside a double-byte pair 5C is a second byte; only the lone 5C at the end decodes to a
    // backslash.
    QTest::newRow("second byte 5C is not a backslash") << QByteArray("\x83\x5C\x95\x5C\\") << true << u"ソ表\\"_s;
    QTest::newRow("half-width katakana") << QByteArray("\xB1\xDD") << true << u"ｱﾝ"_s;
    // Under CP932 this pair maps to the full-width tilde U+FF5E.
    QTest::newRow("wave dash as Windows maps it") << QByteArray("\x81\x60") << true << u"\uFF5E"_s;
    QTest::newRow("NEC extension") << QByteArray("\x87\x40") << true << u"①"_s;
    QTest::newRow("IBM extension") << QByteArray("\xFB\xFC") << true << u"髙"_s;
    // A lead byte needs a valid second byte. A space after it, no byte after it at the end, or a
    // pair with no assigned character makes the whole decode return nullopt rather than a
    // replacement character.
    QTest::newRow("lead byte before a space") << QByteArray("a\x81\x20") << false << QString();
    QTest::newRow("lead byte cut off at the end") << QByteArray("ab\x83") << false << QString();
    QTest::newRow("pair with no character") << QByteArray("\x85\x40") << false << QString();
}

void TestCsvFile::decodesCp932()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(QString, text);

    const std::optional<QString> decoded = jsic::decodeCp932(bytes);
    QCOMPARE(decoded.has_value(), valid);
    if (valid)
        QCOMPARE(*decoded, text);
}

void TestCsvFile::decodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<jsic::CsvEncoding>("wanted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<jsic::CsvEncoding>("encoding");
    QTest::addColumn<bool>("bom");

    using enum jsic::CsvEncoding;
    const QByteArray cp932("\x8B\xC6\x8E\xED\r\n\x83\x89\x81\x5B\x83\x81\x83\x93\x89\xAE\r\n");
    // Auto chooses UTF-8 whenever the bytes read as UTF-8, which covers pure ASCII and empty
    // input, and reports no BOM.
    QTest::newRow("auto, ASCII only is UTF-8") << QByteArray("a,b\n1,2\n") << Auto << u"a,b\n1,2\n"_s << Utf8 << false;
    QTest::newRow("auto, empty is UTF-8") << QByteArray() << Auto << QString() << Utf8 << false;
    QTest::newRow("auto, UTF-8 Japanese")
        << QByteArray("業種\r\nラーメン屋\r\n") << Auto << u"業種\r\nラーメン屋\r\n"_s << Utf8 << false;
    QTest::newRow("auto, BOM dropped") << QByteArray("\xEF\xBB\xBF業種\n") << Auto << u"業種\n"_s << Utf8 << true;
    // Only one leading BOM is dropped; a second one stays in the text as U+FEFF.
    QTest::newRow("auto, a second BOM is text")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << Auto << u"\uFEFFx"_s << Utf8 << true;
    // Bytes that are not UTF-8 but are valid CP932 are decoded and reported as CP932.
    QTest::newRow("auto, Shift_JIS Japanese is CP932")
        << cp932 << Auto << u"業種\r\nラーメン屋\r\n"_s << Cp932 << false;
    QTest::newRow("UTF-8 asked, BOM dropped") << QByteArray("\xEF\xBB\xBF") + "a\n" << Utf8 << u"a\n"_s << Utf8 << true;
    QTest::newRow("CP932 asked for ASCII") << QByteArray("a,b\n") << Cp932 << u"a,b\n"_s << Cp932 << false;
    // An encoding that is asked for is obeyed even when the bytes are also valid UTF-8; here the
    // two bytes read as two half-width katakana.
    QTest::newRow("CP932 asked for bytes that are UTF-8 too")
        << QByteArray("\xC2\xB1") << Cp932 << u"ﾂｱ"_s << Cp932 << false;
}

void TestCsvFile::decodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(jsic::CsvEncoding, wanted);
    QFETCH(QString, text);
    QFETCH(jsic::CsvEncoding, encoding);
    QFETCH(bool, bom);

    const auto result = jsic::decodeCsv(bytes, wanted);
    QVERIFY2(std::holds_alternative<jsic::CsvText>(result), qPrintable(describe(result)));
    const jsic::CsvText &decoded = std::get<jsic::CsvText>(result);
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.encoding, encoding);
    QCOMPARE(decoded.bom, bom);
}

void TestCsvFile::refusesEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<jsic::CsvEncoding>("wanted");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");

    using enum jsic::CsvEncoding;
    QTest::newRow("neither, lead byte before a space on line 3")
        << QByteArray("a\r\nb\r\nx\x81\x20y\r\nz\r\n") << Auto << 3 << u"neither UTF-8 nor CP932 text"_s;
    QTest::newRow("neither, lead byte cut off at the end")
        << QByteArray("a\nb\x83") << Auto << 2 << u"neither UTF-8 nor CP932 text"_s;
    // Line 2 is UTF-8 that CP932 cannot read ("あ" is E3 81 82, and 82 wants a second byte):
    // the file reads further as UTF-8, so the line named is where that breaks.
    QTest::newRow("neither, the line where the longer reading breaks")
        << QByteArray("a\nあ\nb\nx\x81\x20\n") << Auto << 4 << u"neither UTF-8 nor CP932 text"_s;
    // When one encoding is asked for there is no fallback, and the message names only that
    // encoding.
    QTest::newRow("UTF-8 asked, CP932 on line 2")
        << QByteArray("a\n\x83\x89\x81\x5B\x83\x81\x83\x93\n") << Utf8 << 2 << u"not UTF-8 text"_s;
    QTest::newRow("UTF-8 asked, encoded surrogate") << QByteArray("\xED\xA0\x80") << Utf8 << 1 << u"not UTF-8 text"_s;
    QTest::newRow("UTF-8 asked, overlong NUL") << QByteArray("a\n\xC0\x80") << Utf8 << 2 << u"not UTF-8 text"_s;
    QTest::newRow("CP932 asked, UTF-8 Japanese") << QByteArray("a\nb\nあ\n") << Cp932 << 3 << u"not CP932 text"_s;
}

void TestCsvFile::refusesEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(jsic::CsvEncoding, wanted);
    QFETCH(int, line);
    QFETCH(QString, message);

    const auto result = jsic::decodeCsv(bytes, wanted);
    QVERIFY2(std::holds_alternative<jsic::CsvError>(result), "decoded");
    const jsic::CsvError &error = std::get<jsic::CsvError>(result);
    QCOMPARE(error.line, line);
    QCOMPARE(error.message, message);
}

void TestCsvFile::readsFields_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<Records>("records");
    QTest::addColumn<Lines>("lines");

    QTest::newRow("LF") << QByteArray("a,b\n1,2\n3,4\n") << QStringList{u"a"_s, u"b"_s}
                        << Records{{u"1"_s, u"2"_s}, {u"3"_s, u"4"_s}} << Lines{2, 3};
    QTest::newRow("CR LF") << QByteArray("a,b\r\n1,2\r\n3,4\r\n") << QStringList{u"a"_s, u"b"_s}
                           << Records{{u"1"_s, u"2"_s}, {u"3"_s, u"4"_s}} << Lines{2, 3};
    // A last line without a line break is still a record.
    QTest::newRow("last line without a line break")
        << QByteArray("a,b\r\n1,2") << QStringList{u"a"_s, u"b"_s} << Records{{u"1"_s, u"2"_s}} << Lines{2};
    // A header alone gives a table with no records.
    QTest::newRow("header only") << QByteArray("a,b\r\n") << QStringList{u"a"_s, u"b"_s} << Records{} << Lines{};
    // A doubled quote inside quotes is one quote, so a field of four quotes holds one quote and
    // two quotes hold an empty field.
    QTest::newRow("commas and doubled quotes in quotes")
        << QByteArray("a,b\n\"x,y\",\"say \"\"hi\"\"\"\n\"\"\"\",\"\"\n") << QStringList{u"a"_s, u"b"_s}
        << Records{{u"x,y"_s, u"say \"hi\""_s}, {u"\""_s, QString()}} << Lines{2, 3};
    QTest::newRow("line breaks in quotes move the lines")
        << QByteArray("a,b\r\n\"one\r\ntwo\",\"3\n4\"\r\nnext,x\r\n") << QStringList{u"a"_s, u"b"_s}
        << Records{{u"one\r\ntwo"_s, u"3\n4"_s}, {u"next"_s, u"x"_s}} << Lines{2, 5};
    QTest::newRow("quoted last field without a line break")
        << QByteArray("a,b\n1,\"x\"") << QStringList{u"a"_s, u"b"_s} << Records{{u"1"_s, u"x"_s}} << Lines{2};
    QTest::newRow("empty fields") << QByteArray("a,b,c\n,,\n1,,3\n,2,\n") << QStringList{u"a"_s, u"b"_s, u"c"_s}
                                  << Records{{u""_s, u""_s, u""_s}, {u"1"_s, u""_s, u"3"_s}, {u""_s, u"2"_s, u""_s}}
                                  << Lines{2, 3, 4};
    // Spaces around fields are kept, and a quote is special only as a field's first character.
    QTest::newRow("spaces kept, a quote after a space is a character")
        << QByteArray("a , b\n  x , \"y\" \n") << QStringList{u"a "_s, u" b"_s} << Records{{u"  x "_s, u" \"y\" "_s}}
        << Lines{2};
    // A quote inside an unquoted field is kept as it stands, and doubled quotes there are not
    // collapsed.
    QTest::newRow("stray quote in an unquoted field")
        << QByteArray("a,b\nab\"c,d\"\"e\n") << QStringList{u"a"_s, u"b"_s} << Records{{u"ab\"c"_s, u"d\"\"e"_s}}
        << Lines{2};
    // Records with fewer fields than the header are padded with empty fields; LF and CR LF may be
    // mixed.
    QTest::newRow("fewer fields padded") << QByteArray("a,b,c\n1\n1,2\r\n") << QStringList{u"a"_s, u"b"_s, u"c"_s}
                                         << Records{{u"1"_s, u""_s, u""_s}, {u"1"_s, u"2"_s, u""_s}} << Lines{2, 3};
    // An empty line between records is a record of empty fields.
    QTest::newRow("empty line inside is a record")
        << QByteArray("a,b\n1,2\n\r\n3,4\n") << QStringList{u"a"_s, u"b"_s}
        << Records{{u"1"_s, u"2"_s}, {u""_s, u""_s}, {u"3"_s, u"4"_s}} << Lines{2, 3, 4};
    QTest::newRow("empty lines at the end are no records") << QByteArray("a\nx\n\n\"\"\n\r\n\n") << QStringList{u"a"_s}
                                                           << Records{{u"x"_s}, {u""_s}, {u""_s}} << Lines{2, 3, 4};
    // Once read as a single header of every line, with no record.
    QTest::newRow("CR alone ends a line") << QByteArray("a,b\r1,2\r3,4\r") << QStringList{u"a"_s, u"b"_s}
                                          << Records{{u"1"_s, u"2"_s}, {u"3"_s, u"4"_s}} << Lines{2, 3};
    QTest::newRow("CR alone in quotes is a character and a line")
        << QByteArray("a,b\nx,\"z\ry\"\n5,6\n") << QStringList{u"a"_s, u"b"_s}
        << Records{{u"x"_s, u"z\ry"_s}, {u"5"_s, u"6"_s}} << Lines{2, 4};
    // decodeCsv drops the BOM, so the header's first field still starts with a quote and is read
    // as quoted.
    QTest::newRow("BOM dropped") << QByteArray("\xEF\xBB\xBF\"a\",b\n1,2\n") << QStringList{u"a"_s, u"b"_s}
                                 << Records{{u"1"_s, u"2"_s}} << Lines{2};
    QTest::newRow("UTF-8 Japanese") << QByteArray("業種,コード\r\nラーメン屋,5611\r\n")
                                    << QStringList{u"業種"_s, u"コード"_s} << Records{{u"ラーメン屋"_s, u"5611"_s}}
                                    << Lines{2};
    // Second bytes 5C ("ソ", "表") once ended fields early for readers that took them as escapes.
    QTest::newRow("CP932 with 5C as second bytes")
        << QByteArray(
               "\x96\xBC\x8F\xCC,\x94\xF5\x8D\x6C\r\n\x83\x89\x81\x5B\x83\x81\x83\x93,\"\x83\x5C\x81\x5B\x83\x58,"
               "\x95\x5C\"\r\n")
        << QStringList{u"名称"_s, u"備考"_s} << Records{{u"ラーメン"_s, u"ソース,表"_s}} << Lines{2};
}

void TestCsvFile::readsFields()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, header);
    QFETCH(Records, records);
    QFETCH(Lines, lines);

    // Each row goes through Auto decoding before parsing, as a file would.
    const auto decoded = jsic::decodeCsv(bytes, jsic::CsvEncoding::Auto);
    QVERIFY2(std::holds_alternative<jsic::CsvText>(decoded), qPrintable(describe(decoded)));
    const auto result = jsic::parseCsv(std::get<jsic::CsvText>(decoded).text);
    QVERIFY2(std::holds_alternative<jsic::CsvTable>(result), qPrintable(describe(result)));
    const jsic::CsvTable &table = std::get<jsic::CsvTable>(result);
    QCOMPARE(table.header, header);
    // The records and lines are copied into QLists so QCOMPARE can compare them with the row's
    // values.
    QCOMPARE(Records(table.records.begin(), table.records.end()), records);
    QCOMPARE(Lines(table.lines.begin(), table.lines.end()), lines);
}

void TestCsvFile::refusesText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");

    const QString nul(QChar(0));
    QTest::newRow("nothing") << QString() << 1 << u"empty file"_s;
    QTest::newRow("empty lines only") << u"\r\n\n"_s << 1 << u"empty file"_s;
    // An unterminated quote is reported at the line where the quote opens, here 3 of 5.
    QTest::newRow("unterminated quote on line 3 of 5")
        << u"a,b\n1,2\n3,\"open\n4,5\n6,7\n"_s << 3 << u"unterminated quote"_s;
    QTest::newRow("unterminated quote in the header") << u"a,\"b\n"_s << 1 << u"unterminated quote"_s;
    QTest::newRow("quote at the very end") << u"a\n\""_s << 2 << u"unterminated quote"_s;
    // More fields than the header is an error, while fewer are padded.
    QTest::newRow("too many fields") << u"a,b\r\n1,2\r\n1,2,3\r\n"_s << 3 << u"3 fields, the header has 2"_s;
    // The error names the line the record begins on, even when its fields span several lines.
    QTest::newRow("too many fields, named by the line the record begins on")
        << u"a,b\n\"x\ny\",2,3\n"_s << 2 << u"3 fields, the header has 2"_s;
    // A trailing comma starts one more empty field.
    QTest::newRow("a trailing comma is one field more") << u"a\nx,\n"_s << 2 << u"2 fields, the header has 1"_s;
    QTest::newRow("text after a closing quote") << u"a,b\n\"a\"b,c\n"_s << 2 << u"text after a closing quote"_s;
    // Even a space after a closing quote is an error, though unquoted fields keep their spaces.
    QTest::newRow("space after a closing quote") << u"a\n\"x\" \n"_s << 2 << u"text after a closing quote"_s;
    QTest::newRow("text after a closing quote, on the field's second line")
        << u"a\n\"x\ny\"z\n"_s << 3 << u"text after a closing quote"_s;
    QTest::newRow("text after a closing quote, after CR alone")
        << u"a\r\"x\ry\"z\r"_s << 3 << u"text after a closing quote"_s;
    // A NUL anywhere rejects the text, reported on the line where it sits.
    QTest::newRow("NUL") << u"a\nb"_s + nul + u"c\n"_s << 2 << u"not CSV text (a NUL character)"_s;
    QTest::newRow("NUL in quotes") << u"a\n\"\n"_s + nul + u"\"\n"_s << 3 << u"not CSV text (a NUL character)"_s;
    QTest::newRow("NUL after a closing quote") << u"a\n\"x\""_s + nul << 2 << u"not CSV text (a NUL character)"_s;
    // What a spreadsheet's "Unicode text" (UTF-16) looks like when taken for UTF-8.
    QTest::newRow("UTF-16 read as UTF-8")
        << QString::fromUtf8(QByteArrayView("a\0,\0b\0\n\0", 8)) << 1 << u"not CSV text (a NUL character)"_s;
}

void TestCsvFile::refusesText()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, message);

    const auto result = jsic::parseCsv(text);
    QVERIFY2(std::holds_alternative<jsic::CsvError>(result), "parsed");
    const jsic::CsvError &error = std::get<jsic::CsvError>(result);
    QCOMPARE(error.line, line);
    QCOMPARE(error.message, message);
}

void TestCsvFile::writesRecords_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("line");

    // Fields without commas, quotes, line breaks or edge spaces are written bare; every record
    // ends in CR LF.
    QTest::newRow("plain") << QStringList{u"a"_s, u"b c"_s, u"ラーメン屋"_s} << u"a,b c,ラーメン屋\r\n"_s;
    QTest::newRow("comma") << QStringList{u"x,y"_s, u"z"_s} << u"\"x,y\",z\r\n"_s;
    QTest::newRow("quotes doubled") << QStringList{u"say \"hi\""_s, u"\""_s} << u"\"say \"\"hi\"\"\",\"\"\"\"\r\n"_s;
    // LF, CR LF and a lone CR each make a field quoted, and the break is written as it stands.
    QTest::newRow("LF") << QStringList{u"one\ntwo"_s} << u"\"one\ntwo\"\r\n"_s;
    QTest::newRow("CR LF") << QStringList{u"one\r\ntwo"_s} << u"\"one\r\ntwo\"\r\n"_s;
    QTest::newRow("CR alone") << QStringList{u"x\r"_s} << u"\"x\r\"\r\n"_s;
    // A field that begins or ends with a space is quoted, though this reader keeps unquoted spaces
    // too.
    QTest::newRow("leading and trailing spaces")
        << QStringList{u" x"_s, u"y "_s, u" "_s} << u"\" x\",\"y \",\" \"\r\n"_s;
    // Empty fields are written bare between commas.
    QTest::newRow("empty fields") << QStringList{QString(), QString(), QString()} << u",,\r\n"_s;
    // A lone empty field must be quoted, since bare it would be an empty last line, which parseCsv
    // drops.
    QTest::newRow("one empty field is not an empty line") << QStringList{QString()} << u"\"\"\r\n"_s;
}

void TestCsvFile::writesRecords()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, line);

    QCOMPARE(jsic::csvRecord(fields), line);

    // Read back as the one record of a file, after a header of as many fields.
    const QStringList header(fields.size(), u"h"_s);
    const auto result = jsic::parseCsv(jsic::csvRecord(header) + line);
    QVERIFY2(std::holds_alternative<jsic::CsvTable>(result), qPrintable(describe(result)));
    const jsic::CsvTable &table = std::get<jsic::CsvTable>(result);
    // The record must come back as one record, equal field for field to what was written.
    QCOMPARE(table.records.size(), size_t(1));
    QCOMPARE(table.records.front(), fields);
}

void TestCsvFile::readsWrittenTable()
{
    const QStringList header{u"名称"_s, u" note"_s};
    // The records mix commas, quotes, CR LF, LF, trailing spaces and all-empty fields, and the
    // header has a leading space.
    const Records records{
        {u"ラーメン屋"_s, u"a, \"b\"\r\nc"_s}, {QString(), QString()}, {u"x\ny\nz"_s, u"end "_s}, {QString(), u"\""_s}};
    const auto result = jsic::parseCsv(tableText(header, records));
    QVERIFY2(std::holds_alternative<jsic::CsvTable>(result), qPrintable(describe(result)));
    const jsic::CsvTable &table = std::get<jsic::CsvTable>(result);
    QCOMPARE(table.header, header);
    QCOMPARE(Records(table.records.begin(), table.records.end()), records);
    QCOMPARE(Lines(table.lines.begin(), table.lines.end()), (Lines{2, 4, 5, 8}));
}

QTEST_GUILESS_MAIN(TestCsvFile)
#include "tst_csvfile.moc"
