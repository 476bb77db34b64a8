/*
 * Tests codeFile, which codes one column of a CSV file and writes a coded CSV or workbook. Each
 * test checks one of its guarantees: every record is kept in order, field for field, followed by
 * the added columns. Faults are reported before anything is written, and neither an existing
 * output nor the input is replaced without force. Nothing is left behind when a run is stopped,
 * races another run or meets a write error. initTestCase points the system's temporary folder into
 * the test's own tree so leftInTemp can inspect it, and init gives every test function and data
 * row a fresh working directory.
 */
#include "builtin.h"
#include "classificationtable.h"
#include "filecoding.h"
#include "suggester.h"
#include "surveyfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <filesystem>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// The built-in suggester whose table and codeAnswer results the written outputs are compared with.
const jsic::Suggester &suggester()
{
    return jsic::builtInSuggester();
}

} // namespace

class TestFileCoding final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void keepsEveryRecord_data();
    void keepsEveryRecord();
    void refusesBeforeWriting_data();
    void refusesBeforeWriting();
    void replacesOnlyWhenForced_data();
    void replacesOnlyWhenForced();
    void writesNothingWhenStopped_data();
    void writesNothingWhenStopped();
    void keepsTheOrderOnEveryCore();
    void guardsTheInput();
    void keepsAnOutputMadeMeanwhile_data();
    void keepsAnOutputMadeMeanwhile();
#ifdef Q_OS_UNIX
    void stopsAtAWriteError_data();
    void stopsAtAWriteError();
#endif
    void namesTheOutput_data();
    void namesTheOutput();

private:
    // The outputs that the guarantees hold for: a CSV file, and a workbook, which is first written
    // in the system's temporary folder.
    static void addOutputs()
    {
        QTest::addColumn<QString>("output");
        QTest::newRow("CSV") << u"in.coded.csv"_s;
        QTest::newRow("workbook") << u"in.coded.xlsx"_s;
    }
    // What the runs leave in the system's temporary folder.
    QStringList leftInTemp() const
    {
        // Hidden is included so that dot-named temporary files also count as left behind.
        return QDir(m_base->filePath(u"temp"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // m_base lives for the whole test case and holds both the temp folder and every work
    // directory. m_dir is replaced in init, which destroys the previous QTemporaryDir and so
    // removes its directory.
    std::unique_ptr<QTemporaryDir> m_base;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const
    {
        return m_dir->filePath(name);
    }
};

// The system's temporary folder is one of the test's own, to be checked for what a run leaves.
void TestFileCoding::initTestCase()
{
    m_base = std::make_unique<QTemporaryDir>();
    QVERIFY(m_base->isValid());
    QVERIFY(QDir(m_base->path()).mkdir(u"temp"_s));
    // QDir::tempPath reads TMPDIR on Unix and TMP or TEMP on Windows, so all three are set. The
    // comparison confirms Qt uses the folder before any test runs.
    const QByteArray temp = QFile::encodeName(QDir::toNativeSeparators(m_base->filePath(u"temp"_s)));
    for (const char *name : {"TMPDIR", "TMP", "TEMP"})
        qputenv(name, temp);
    QCOMPARE(QDir(QDir::tempPath()), QDir(m_base->filePath(u"temp"_s)));
}

void TestFileCoding::init()
{
    // XXXXXX is replaced with random characters, giving each test function and row its own
    // directory inside m_base.
    m_dir = std::make_unique<QTemporaryDir>(m_base->filePath(u"work-XXXXXX"_s));
    QVERIFY(m_dir->isValid());
}

// Every record comes back once, in order, field for field, with the added columns after it.
void TestFileCoding::keepsEveryRecord_data()
{
    // column is either a header name or a one-based number, as in "2" for the second field, or
    // empty to let codeFile take the only column. codes holds each record's expected first code.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QList<QStringList>>("records");
    QTest::addColumn<QStringList>("codes");
    const QList<QStringList> plain{{u"1"_s, u"ラーメン屋"_s}, {u"2"_s, u"歯医者"_s}};
    QTest::newRow("LF, by name") << QByteArray("no,事業の内容\n1,ラーメン屋\n2,歯医者\n") << u"事業の内容"_s << plain
                                 << QStringList{u"7624"_s, u"8331"_s};
    QTest::newRow("CR LF, by number, no last line break") << QByteArray("no,事業の内容\r\n1,ラーメン屋\r\n2,歯医者")
                                                          << u"2"_s << plain << QStringList{u"7624"_s, u"8331"_s};
    QTest::newRow("BOM") << QByteArray("\xEF\xBB\xBFno,事業の内容\n1,ラーメン屋\n2,歯医者\n") << u"2"_s << plain
                         << QStringList{u"7624"_s, u"8331"_s};
    QTest::newRow("CP932") << QByteArray("no,\x8E\x96\x8B\xC6\n1,\x83\x89\x81\x5B\x83\x81\x83\x93\x89\xAE\n") << u"2"_s
                           << QList<QStringList>{{u"1"_s, u"ラーメン屋"_s}} << QStringList{u"7624"_s};
    // A doubled quote inside a quoted field must read back as a single quote, and the quoted line
    // break must stay inside its field. The all-empty record is expected to get 9999.
    QTest::newRow("quotes, commas, line breaks, spaces, empty fields")
        << QByteArray("a,事業,c\n\" x, y \",\"うちは\n\"\"居酒屋\"\"\",\n,,\n") << u"事業"_s
        << QList<QStringList>{{u" x, y "_s, u"うちは\n\"居酒屋\""_s, QString()}, {QString(), QString(), QString()}}
        << QStringList{u"7651"_s, u"9999"_s};
    QTest::newRow("one column, taken without naming it")
        << QByteArray("事業\nラーメン屋\n") << QString() << QList<QStringList>{{u"ラーメン屋"_s}}
        << QStringList{u"7624"_s};
    // Once "0 records", every line taken for the header.
    QTest::newRow("CR alone ends the lines") << QByteArray("no,事業の内容\r1,ラーメン屋\r2,歯医者\r") << u"2"_s << plain
                                             << QStringList{u"7624"_s, u"8331"_s};
}

void TestFileCoding::keepsEveryRecord()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, column);
    QFETCH(QList<QStringList>, records);
    QFETCH(QStringList, codes);
    writeFile(path(u"in.csv"_s), input);
    jsic::FileCodingOptions options;
    options.column = column;
    // With no output in the options, the summary must name in.coded.csv beside the input.
    const auto result = codeFile(path(u"in.csv"_s), options);
    QVERIFY2(
        std::holds_alternative<jsic::FileCodingSummary>(result),
        qPrintable(std::get_if<jsic::FileFault>(&result) ? std::get_if<jsic::FileFault>(&result)->english : QString()));
    const jsic::FileCodingSummary &summary = std::get<jsic::FileCodingSummary>(result);
    QCOMPARE(summary.records, records.size());
    QCOMPARE(summary.output, path(u"in.coded.csv"_s));
    // Each record is counted in exactly one of automatic, toCheck and unmatched, so the three must
    // add up to records.
    QCOMPARE(summary.automatic + summary.toCheck + summary.unmatched, summary.records);
    QCOMPARE(summary.unmatched, codes.count(QString()));

    const QByteArray output = readFile(summary.output);
    // The output carries a UTF-8 byte order mark and CR LF line ends. Requiring at least records +
    // 1 CR LF pairs, rather than exactly that many, allows for breaks inside quoted fields, as in
    // the quotes row.
    QVERIFY(output.startsWith("\xEF\xBB\xBF"));
    QVERIFY(!output.contains("\n\n") && output.endsWith("\r\n"));
    QCOMPARE(output.count("\r\n") >= records.size() + 1, true);
    auto decoded = jsic::decodeCsv(output, jsic::CsvEncoding::Utf8);
    auto parsed = jsic::parseCsv(std::get<jsic::CsvText>(decoded).text);
    const jsic::CsvTable &table = std::get<jsic::CsvTable>(parsed);
    // The added columns are taken from the end of each record, so the input's own fields are
    // exactly what precedes them. Within the added columns, offset 0 is the first code, 4 a flag,
    // 5 the certainty, and from 6 on code and name alternate.
    const int added = static_cast<int>(jsic::codedColumns(3).size());
    QCOMPARE(table.header.mid(table.header.size() - added), jsic::codedColumns(3));
    QCOMPARE(table.records.size(), static_cast<size_t>(records.size()));
    const jsic::ClassificationTable &classification = suggester().table();
    for (qsizetype r = 0; r < records.size(); ++r) {
        const QStringList &fields = table.records[static_cast<size_t>(r)];
        QCOMPARE(fields.first(fields.size() - added), records[r]);
        QCOMPARE(fields[fields.size() - added], codes[r]);
        // An empty answer is offered 分類不能の産業, never taken without a look.
        const bool marked = codes[r].isEmpty() || codes[r] == u"9999";
        // When the code is not marked, the field is compared with itself, so only marked records
        // constrain the flag.
        QCOMPARE(fields[fields.size() - added + 4], marked ? u"1"_s : fields[fields.size() - added + 4]);
        // The first's certainty, from 0 to 1, beside a first.
        const double certainty = fields[fields.size() - added + 5].toDouble();
        QVERIFY(codes[r].isEmpty() || (certainty >= 0 && certainty <= 1));
        // Each further candidate with its name beside its code.
        for (qsizetype c = fields.size() - added + 6; c + 1 < fields.size(); c += 2) {
            const int entry = classification.entryOfCode(fields[c]);
            QCOMPARE(fields[c + 1], entry < 0 ? QString() : classification.name(entry).toString());
        }
    }
}

void TestFileCoding::refusesBeforeWriting_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("error");
    QTest::newRow("unterminated quote") << QByteArray("a,b\n1,2\n3,\"x\n4,5\n") << u"a"_s
                                        << u"in.csv:3: unterminated quote"_s;
    QTest::newRow("too many fields") << QByteArray("a,b\n1,2\n3,4,5\n") << u"a"_s
                                     << u"in.csv:3: 3 fields, the header has 2"_s;
    QTest::newRow("unknown column") << QByteArray("a,b\n1,2\n") << u"c"_s
                                    << u"no column c; the columns are 「a」「b」"_s;
    QTest::newRow("column number beyond") << QByteArray("a,b\n1,2\n") << u"3"_s << u"no column 3"_s;
    QTest::newRow("several columns, none named")
        << QByteArray("a,b\n1,2\n") << QString() << u"2 columns; name the one"_s;
    // The explicit length of 8 keeps the NUL bytes, at which a plain string literal would
    // otherwise end.
    QTest::newRow("not CSV (UTF-16)") << QByteArray("a\0,\0b\0\n\0", 8) << u"a"_s << u"in.csv:1: not CSV text"_s;
    QTest::newRow("neither encoding") << QByteArray("a\n\x81\x20\xFF\n") << u"a"_s << u"in.csv:2:"_s;
    // Once coded anyway: "1" became 2311 銅第１次製錬.
    QTest::newRow("a column of numbers") << QByteArray("番号,氏名\n1,山田\n2,\n3,\n") << u"番号"_s
                                         << u"column 1 「番号」 holds no answers"_s;
    QTest::newRow("a column mostly empty")
        << QByteArray("事業\nラーメン屋\n\"\"\n\"\"\n") << QString() << u"holds no answers"_s;
    QTest::newRow("a name two columns have")
        << QByteArray("事業,事業\na,b\n") << u"事業"_s << u"two columns are named 事業 (1 and 2)"_s;
}

void TestFileCoding::refusesBeforeWriting()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, column);
    QFETCH(QString, error);
    writeFile(path(u"in.csv"_s), input);
    jsic::FileCodingOptions options;
    options.column = column;
    const auto result = codeFile(path(u"in.csv"_s), options);
    QVERIFY(std::holds_alternative<jsic::FileFault>(result));
    QVERIFY2(std::get<jsic::FileFault>(result).english.contains(error),
             qPrintable(std::get<jsic::FileFault>(result).english));
    // After any refusal the directory holds only the input, unchanged byte for byte.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{u"in.csv"_s});
    QCOMPARE(readFile(path(u"in.csv"_s)), input);
}

void TestFileCoding::replacesOnlyWhenForced_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QByteArray>("written"); // what the output then holds
    QTest::newRow("CSV") << u"in.coded.csv"_s << QByteArray("7624");
    // A workbook is a zip archive, so it begins with the zip signature. Finding that signature
    // shows "older" was replaced.
    QTest::newRow("workbook") << u"in.coded.xlsx"_s << QByteArray("PK\x03\x04");
}

void TestFileCoding::replacesOnlyWhenForced()
{
    QFETCH(QString, output);
    QFETCH(QByteArray, written);
    const QByteArray input("事業\nラーメン屋\n");
    writeFile(path(u"in.csv"_s), input);
    writeFile(path(output), "older");
    jsic::FileCodingOptions options;
    options.output = path(output);
    // Without force, an existing output is a fault and its content stays as it was.
    auto result = codeFile(path(u"in.csv"_s), options);
    QVERIFY(std::get<jsic::FileFault>(result).english.contains(u"exists; --force replaces it"_s));
    QCOMPARE(readFile(path(output)), QByteArray("older"));

    options.force = true;
    result = codeFile(path(u"in.csv"_s), options);
    QVERIFY(std::holds_alternative<jsic::FileCodingSummary>(result));
    QVERIFY(readFile(path(output)).contains(written));
    // Hidden files are listed too, so a leftover temporary file beside the output fails the
    // comparison.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), (QStringList{output, u"in.csv"_s}));
    QCOMPARE(leftInTemp(), QStringList());

    options.output = path(u"in.csv"_s); // never the input, forced or not
    result = codeFile(path(u"in.csv"_s), options);
    QVERIFY(std::get<jsic::FileFault>(result).english.contains(u"would replace the input"_s));
    QCOMPARE(readFile(path(u"in.csv"_s)), input);
}

void TestFileCoding::writesNothingWhenStopped_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("stop"); // the record after which the run is stopped
    QTest::newRow("CSV") << u"in.coded.csv"_s << 10;
    QTest::newRow("workbook") << u"in.coded.xlsx"_s << 10;
    // Stopping after the 50th record tests the point where coding is complete and only the
    // workbook remains to be written.
    QTest::newRow("workbook, at the last record") << u"in.coded.xlsx"_s << 50;
}

void TestFileCoding::writesNothingWhenStopped()
{
    QFETCH(QString, output);
    QFETCH(int, stop);
    QByteArray input("事業\n");
    for (int k = 0; k < 50; ++k)
        input += "ラーメン屋\n";
    writeFile(path(u"in.csv"_s), input);
    jsic::FileCodingOptions options;
    options.output = path(output);
    int seen = 0;
    // Returning false from the callback stops the run. seen must end equal to stop, so no progress
    // is reported after the callback has said to stop.
    const auto result = codeFile(path(u"in.csv"_s), options, [&seen, stop](int done, int total) {
        seen = done;
        return !(done == stop && total == 50);
    });
    QCOMPARE(seen, stop);
    QVERIFY(std::holds_alternative<jsic::FileFault>(result));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"in.csv"_s});
    QCOMPARE(leftInTemp(), QStringList());
}

// Many records, coded on every core: the output keeps the input's order, each record with the
// codes it gets alone.
void TestFileCoding::keepsTheOrderOnEveryCore()
{
    const QStringList answers{u"ラーメン屋"_s,   u"歯医者"_s, u"居酒屋"_s, u"コンビニ"_s, u"不動産の仲介"_s,
                              u"自動車の修理"_s, u"美容室"_s, u"学習塾"_s, u"タクシー"_s, u"パン屋"_s};
    QByteArray input("番号,事業\n");
    const int count = 700; // more than two batches
    for (int k = 0; k < count; ++k)
        input += QByteArray::number(k) + ',' + answers[k % answers.size()].toUtf8() + '\n';
    writeFile(path(u"in.csv"_s), input);
    jsic::FileCodingOptions options;
    options.column = u"事業"_s;
    const auto result = codeFile(path(u"in.csv"_s), options);
    QVERIFY(std::holds_alternative<jsic::FileCodingSummary>(result));
    // sliced(3) drops the three-byte byte order mark before parsing.
    const auto parsed = jsic::parseCsv(QString::fromUtf8(readFile(path(u"in.coded.csv"_s)).sliced(3)));
    const jsic::CsvTable &table = std::get<jsic::CsvTable>(parsed);
    QCOMPARE(table.records.size(), static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        const QStringList &fields = table.records[static_cast<size_t>(k)];
        QCOMPARE(fields[0], QString::number(k));
        // Fields from index 2 on are the added columns. They must equal codeAnswer for the same
        // answer coded on its own, so parallel coding neither mixes nor reorders results.
        QCOMPARE(fields.sliced(2), jsic::codeAnswer(suggester(), answers[k % answers.size()], options));
    }
}

// The input is never replaced, even through another name for the same file; a new output takes the
// input's permission bits.
void TestFileCoding::guardsTheInput()
{
    const QByteArray input("事業\nラーメン屋\n");
    writeFile(path(u"in.csv"_s), input);
    // Owner-only bits make the later check meaningful: an output with no group or other read
    // access can only have copied them from the input.
    QVERIFY(QFile::setPermissions(path(u"in.csv"_s), QFile::ReadOwner | QFile::WriteOwner));
    // Where a test cannot mount, a hard link is the same file under another name.
    std::error_code error;
    // A hard link shares the input's file under a second name, so refusing alias.csv shows the
    // comparison is by file identity, not by path text.
    std::filesystem::create_hard_link(path(u"in.csv"_s).toStdU16String(), path(u"alias.csv"_s).toStdU16String(), error);
    QVERIFY2(!error, error.message().c_str());
    jsic::FileCodingOptions options;
    options.force = true;
    options.output = path(u"alias.csv"_s);
    const auto refused = codeFile(path(u"in.csv"_s), options);
    QVERIFY(std::get<jsic::FileFault>(refused).english.contains(u"would replace the input"_s));
    QCOMPARE(readFile(path(u"in.csv"_s)), input);

    // Made anew, then replaced.
    options.output.clear();
    // The first pass makes the default output anew; the second, with force, replaces it. Both must
    // carry the input's permissions.
    for (bool force : {false, true}) {
        options.force = force;
        QVERIFY(std::holds_alternative<jsic::FileCodingSummary>(codeFile(path(u"in.csv"_s), options)));
#ifndef Q_OS_WIN
        QCOMPARE(QFile::permissions(path(u"in.coded.csv"_s)), QFile::permissions(path(u"in.csv"_s)));
        QVERIFY(!(QFile::permissions(path(u"in.coded.csv"_s)) & (QFile::ReadGroup | QFile::ReadOther)));
#endif
    }
}

// An output that another run makes while this one codes is kept: this run fails and leaves nothing.
void TestFileCoding::keepsAnOutputMadeMeanwhile_data()
{
    addOutputs();
}

void TestFileCoding::keepsAnOutputMadeMeanwhile()
{
    QFETCH(QString, output);
    QByteArray input("事業\n");
    for (int k = 0; k < 20; ++k)
        input += "ラーメン屋\n";
    writeFile(path(u"in.csv"_s), input);
    jsic::FileCodingOptions options;
    options.output = path(output);
    // At record 5 of 20 the callback creates the output itself, standing in for another run. The
    // refusal then shows that existence is checked again when the output is put in place, not only
    // at the start.
    const auto result = codeFile(path(u"in.csv"_s), options, [this, &output](int done, int) {
        if (done == 5)
            writeFile(path(output), "the other run's");
        return true;
    });
    QVERIFY(std::get<jsic::FileFault>(result).english.contains(u"exists; --force replaces it"_s));
    QCOMPARE(readFile(path(output)), QByteArray("the other run's"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), (QStringList{output, u"in.csv"_s}));
    QCOMPARE(leftInTemp(), QStringList());
}

#ifdef Q_OS_UNIX
// A write that fails (here the file size limit, as a full disk would) stops the run at once and
// leaves nothing behind. A workbook's worksheet is written first in the temporary folder, where
// the library does not check its writes.
void TestFileCoding::stopsAtAWriteError_data()
{
    addOutputs();
}

void TestFileCoding::stopsAtAWriteError()
{
    QFETCH(QString, output);
    QByteArray input("事業\n");
    for (int k = 0; k < 3000; ++k)
        input += "ラーメン屋を営んでいます、お店は駅前にあります\n";
    writeFile(path(u"in.csv"_s), input);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the test
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    // The input is written before the limit is set. At 70 bytes a line it is about 210,000 bytes,
    // so the output passes 64 KiB long before the last record.
    limited.rlim_cur = 64 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    jsic::FileCodingOptions options;
    options.output = path(output);
    int seen = 0;
    const auto result = codeFile(path(u"in.csv"_s), options, [&seen](int done, int) {
        seen = done;
        return true;
    });
    // The limit is restored before any check, so a failing check below cannot leave later tests
    // writing under it.
    setrlimit(RLIMIT_FSIZE, &saved);
    QVERIFY(std::holds_alternative<jsic::FileFault>(result));
    // At 70 bytes a line, 64 KiB holds roughly 936 lines of input text alone. Reaching 1500 of the
    // 3000 records would therefore mean the run carried on well past the failed write.
    QVERIFY2(seen < 1500, qPrintable(QString::number(seen)));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"in.csv"_s});
    QCOMPARE(leftInTemp(), QStringList());
}
#endif

void TestFileCoding::namesTheOutput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    // A .csv suffix in either case becomes .coded.csv, and only the last suffix counts. Any other
    // suffix is kept, with .coded.csv appended after it.
    QTest::newRow("csv") << u"/d/answers.csv"_s << u"/d/answers.coded.csv"_s;
    QTest::newRow("CSV in capitals") << u"/d/answers.CSV"_s << u"/d/answers.coded.csv"_s;
    QTest::newRow("two dots") << u"/d/2024.answers.csv"_s << u"/d/2024.answers.coded.csv"_s;
    QTest::newRow("another suffix") << u"/d/answers.txt"_s << u"/d/answers.txt.coded.csv"_s;
}

void TestFileCoding::namesTheOutput()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QCOMPARE(jsic::defaultOutputPath(input), output);
}

QTEST_GUILESS_MAIN(TestFileCoding)
#include "tst_filecoding.moc"
