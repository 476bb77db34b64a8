#include "builtin.h"
#include "filecoding.h"
#include "surveyfiles.h"
#include "workbookreading.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString faultOf(const std::variant<jsic::FileCodingSummary, jsic::FileFault> &result)
{
    const jsic::FileFault *fault = std::get_if<jsic::FileFault>(&result);
    return fault ? fault->english : QString();
}

struct Workbook
{
    QMap<QString, QByteArray> entries;
    workbook::Worksheet sheet;
};

Workbook readWorkbook(const QString &path)
{
    Workbook book;
    book.entries = workbook::unzip(readFile(path));
    book.sheet = workbook::worksheet(book.entries.value(u"xl/worksheets/sheet1.xml"_s),
                                     workbook::sharedStrings(book.entries.value(u"xl/sharedStrings.xml"_s)));
    return book;
}

} // namespace

// Coded files written as Excel workbooks, read back from the zip file: the rows of the CSV output,
// every cell text, the header bold, frozen and filtered.
class TestWorkbook final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void writesTheRowsOfTheCsv_data();
    void writesTheRowsOfTheCsv();
    void marksTheHeader();
    void refusesAFieldTooLongForACell();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestWorkbook::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The same input coded to CSV and to a workbook: row for row and field for field the same, each
// field a text cell, so that codes keep their leading zeros.
void TestWorkbook::writesTheRowsOfTheCsv_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("codes"); // of the first records
    QTest::newRow("leading zeros") << QByteArray("番号,事業の内容\n007,米作農業\n008,ラーメン屋\n") << u"out.xlsx"_s
                                   << QStringList{u"0111"_s, u"7624"_s};
    QTest::newRow("quotes, line breaks, spaces, empty fields, a formula; .XLSX")
        << QByteArray("a,事業,c\n\" x, y \",\"うちは\n\"\"居酒屋\"\"\",=SUM(A1:A2)\n,,\n") << u"OUT.XLSX"_s
        << QStringList{u"7651"_s, u"9999"_s}; // an empty answer is offered 9999
    QByteArray many("番号,事業\n");
    for (int k = 0; k < 600; ++k) // more than two batches
        many += "0" + QByteArray::number(k) + (k % 2 ? ",ラーメン屋\n" : ",米作農業\n");
    QTest::newRow("600 records") << many << u"out.xlsx"_s << QStringList{u"0111"_s, u"7624"_s, u"0111"_s};
}

void TestWorkbook::writesTheRowsOfTheCsv()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, output);
    QFETCH(QStringList, codes);
    writeFile(path(u"in.csv"_s), input);
    jsic::FileCodingOptions options;
    options.column = u"2"_s;
    options.output = path(u"out.csv"_s);
    QCOMPARE(faultOf(codeFile(path(u"in.csv"_s), options)), QString());
    options.output = path(output);
    const auto result = codeFile(path(u"in.csv"_s), options);
    QCOMPARE(faultOf(result), QString());
    QCOMPARE(std::get<jsic::FileCodingSummary>(result).output, path(output));

    const auto csv = jsic::parseCsv(QString::fromUtf8(readFile(path(u"out.csv"_s)).sliced(3)));
    const jsic::CsvTable &table = std::get<jsic::CsvTable>(csv);
    const Workbook book = readWorkbook(path(output));
    QVERIFY(!book.entries.isEmpty());
    const QList<QList<workbook::Cell>> &rows = book.sheet.rows;
    QCOMPARE(rows.size(), static_cast<qsizetype>(table.records.size() + 1));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList &expected = r == 0 ? table.header : table.records[static_cast<size_t>(r - 1)];
        QStringList fields;
        for (const workbook::Cell &cell : rows[r]) {
            if (!cell.text.isEmpty())
                QVERIFY2(cell.type == u"inlineStr" || cell.type == u"s", qPrintable(cell.text));
            fields.append(cell.text);
        }
        while (fields.size() < expected.size())
            fields.append(QString());
        QCOMPARE(fields, expected);
    }
    const qsizetype code = table.header.indexOf(u"産業分類コード"_s);
    for (qsizetype k = 0; k < codes.size(); ++k)
        QCOMPARE(rows[k + 1].value(code).text, codes[k]);
}

void TestWorkbook::marksTheHeader()
{
    writeFile(path(u"in.csv"_s),
              "番号,事業の内容\n1,駅前でラーメン屋を営んでいます。昼は定食も出します\n2,歯医者\n3,米作農業\n");
    jsic::FileCodingOptions options;
    options.column = u"事業の内容"_s;
    options.output = path(u"out.xlsx"_s);
    QCOMPARE(faultOf(codeFile(path(u"in.csv"_s), options)), QString());
    const Workbook book = readWorkbook(path(u"out.xlsx"_s));
    const workbook::Worksheet &sheet = book.sheet;
    const QByteArray styles = book.entries.value(u"xl/styles.xml"_s);
    QCOMPARE(sheet.rows.size(), 4);
    const qsizetype columns = 2 + jsic::codedColumns(3).size();
    QCOMPARE(sheet.rows[0].size(), columns);
    for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
        for (const workbook::Cell &cell : sheet.rows[r]) {
            if (!cell.text.isEmpty())
                QVERIFY2(workbook::isBold(styles, cell.style) == (r == 0), qPrintable(cell.text));
        }
    }

    QCOMPARE(sheet.pane.value("state"_L1), u"frozen");
    QCOMPARE(sheet.pane.value("ySplit"_L1), u"1");
    QCOMPARE(sheet.pane.value("topLeftCell"_L1), u"A2");
    QVERIFY(!sheet.pane.hasAttribute("xSplit"_L1));
    // Over every column and record, so that 要確認 filters the whole file.
    QCOMPARE(sheet.autoFilter, u"A1:%1%2"_s.arg(QChar(char16_t(u'A' + columns - 1))).arg(sheet.rows.size()));
    QVERIFY(book.entries.value(u"xl/workbook.xml"_s).contains("_xlnm._FilterDatabase"));

    // Every column wide enough for its header, the answers wider than the numbers, none without
    // bounds.
    QCOMPARE(sheet.widths.size(), columns);
    for (double width : sheet.widths)
        QVERIFY2(width >= 6 && width <= 60, qPrintable(QString::number(width)));
    QVERIFY(sheet.widths[1] > sheet.widths[0] + 20);
    QVERIFY(sheet.widths[2] >= 14); // 産業分類コード: seven ideographs and kana
}

// A cell holds at most 32767 characters: a longer field stops the run, and nothing is written.
void TestWorkbook::refusesAFieldTooLongForACell()
{
    writeFile(path(u"in.csv"_s), "事業,メモ\nラーメン屋,x\n歯医者," + QByteArray(40000, 'y') + "\n");
    jsic::FileCodingOptions options;
    options.column = u"事業"_s;
    options.output = path(u"out.xlsx"_s);
    QVERIFY(faultOf(codeFile(path(u"in.csv"_s), options)).contains(u"record 2 has a field of 40000 characters"_s));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"in.csv"_s});
}

QTEST_GUILESS_MAIN(TestWorkbook)
#include "tst_workbook.moc"
