/*
 * Tests the review of coded survey files and the coding reference that keeps a person's decisions,
 * all against the built-in classification table. QTest calls init before each test, so every test
 * starts in a fresh temporary directory. Each test writes its CSV inputs there with writeFile and
 * drives CodingReference, Review, importCodedFile or codeSurveyFile. It then checks one of three
 * things: the files read back byte for byte, the FileFault message with the directory prefix
 * removed, or the state the objects report. Review::open yields either a Review or a FileFault.
 * Each decision goes at once to the .reviewed.csv beside the coded file and, once a reference is
 * attached, to that reference file too.
 */
#include "builtin.h"
#include "classificationtable.h"
#include "codingreference.h"
#include "filecoding.h"
#include "review.h"
#include "suggester.h"
#include "surveyfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every reader and importer here gets this same table, so codes such as 0712 or 9999 and their
// names agree across all tests.
const jsic::ClassificationTable &table()
{
    return jsic::builtInTable();
}

// A file as the coder writes it: the first record coded automatically, the others marked 要確認
// (the fourth with nothing matched); the fifth repeats the third's answer with a space.
const QByteArray codedFile = "\xEF\xBB\xBF"
                             "番号,事業の内容,産業分類コード,産業分類名,スコア,差,要確認,候補2,候補2名\r\n"
                             "1,ラーメン屋,7624,ラーメン店,1.080,0.328,,5899,他に分類されない飲食料品小売業\r\n"
                             "2,舗装工事,0795,防水工事業,0.651,0.043,1,1741,舗装材料製造業\r\n"
                             "3,型枠大工,0712,型枠大工工事業,0.977,0.051,1,0711,大工工事業\r\n"
                             "4,,,,,,1,,\r\n"
                             "5,型枠　大工,0712,型枠大工工事業,0.977,0.051,1,0711,大工工事業\r\n";

// Used only where the reference is meant to be well formed: a FileFault stops the whole run
// through qFatal, so the std::get below is reached only when the variant holds a CodingReference.
jsic::CodingReference readReference(const QString &path)
{
    auto read = jsic::CodingReference::read(path, table());
    if (const jsic::FileFault *fault = std::get_if<jsic::FileFault>(&read))
        qFatal("%s", qPrintable(fault->english));
    return std::get<jsic::CodingReference>(std::move(read));
}

} // namespace

// Private slots run in declaration order; each _data slot feeds the rows of the slot named after
// it, and init runs before every test slot.
class TestReview final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void comparesAnswersAsTheSearchFolds_data();
    void comparesAnswersAsTheSearchFolds();
    void refusesFaultyReference_data();
    void refusesFaultyReference();
    void savesDecisionsKeepingOtherColumns();
    void codesAnswersOfTheReferenceFirst();
    void importsPersonsDecisions();
    void writesEveryDecisionAtOnce();
    void resumesAndUndoes();
    void asksForAnUnsureColumn();
    void refusesFilesItCannotReview_data();
    void refusesFilesItCannotReview();

private:
    // Replaced in init, so the previous test's QTemporaryDir is destroyed, and its directory
    // removed, before the next test writes anything.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Valid only after init has made m_dir.
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestReview::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestReview::comparesAnswersAsTheSearchFolds_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    // Each row pairs two spellings the search folds alike; only the last keeps two different words
    // apart.
    QTest::newRow("half-width kana and a space") << u"ﾗｰﾒﾝ 屋"_s << u"ラーメン屋"_s << true;
    QTest::newRow("hiragana for katakana") << u"らーめん屋"_s << u"ラーメン屋"_s << true;
    QTest::newRow("full-width Latin, case") << u"ＩＴコンサル"_s << u"itコンサル"_s << true;
    QTest::newRow("ideographic space") << u"型枠　大工"_s << u"型枠大工"_s << true;
    QTest::newRow("another word") << u"ラーメン店"_s << u"ラーメン屋"_s << false;
}

void TestReview::comparesAnswersAsTheSearchFolds()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    // Keys are compared with each other, not with a fixed folded form, so the test holds whatever
    // shape keyOf gives.
    QCOMPARE(jsic::CodingReference::keyOf(a) == jsic::CodingReference::keyOf(b), same);
}

void TestReview::refusesFaultyReference_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // The code column is named only コード, so the whole file is refused and no line is named.
    QTest::newRow("no code column") << QByteArray("事業の内容,コード\nラーメン屋,7624\n")
                                    << u"ref.csv: not a coding reference: it needs the columns 事業の内容 and "
                                       u"産業分類コード"_s;
    QTest::newRow("a group's code") << QByteArray("事業の内容,産業分類コード\nラーメン屋,762\n")
                                    << u"ref.csv:2: 762 is not an industry code (four digits, as 0111 or 9999)"_s;
    QTest::newRow("two codes, both lines named")
        << QByteArray("事業の内容,産業分類コード\nラーメン屋,7624\n歯医者,8331\nﾗｰﾒﾝ屋,7625\n")
        << u"ref.csv:2 and ref.csv:4: the answer 「ﾗｰﾒﾝ屋」 has two codes, 7624 and 7625"_s;
}

void TestReview::refusesFaultyReference()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    writeFile(path(u"ref.csv"_s), bytes);
    const auto read = jsic::CodingReference::read(path(u"ref.csv"_s), table());
    QVERIFY(std::holds_alternative<jsic::FileFault>(read));
    // The directory path and its slash are cut off so the expected messages can name the bare
    // file.
    QCOMPARE(QString(std::get<jsic::FileFault>(read).english).remove(m_dir->path() + u'/'), message);
}

// A reference made elsewhere (CP932, LF, a column of notes) is written back in UTF-8 with a BOM and
// CR LF, its notes kept; a decision for an answer it holds twice changes both lines.
void TestReview::savesDecisionsKeepingOtherColumns()
{
    const QString file = path(u"ref.csv"_s);
    // 事業の内容,産業分類コード,備考 / 歯医者,8331,手入力 / 歯医者,8331, in CP932
    writeFile(file, QByteArray("\x8E\x96\x8B\xC6\x82\xCC\x93\xE0\x97\x65,\x8E\x59\x8B\xC6\x95\xAA\x97\xDE\x83\x52"
                               "\x81\x5B\x83\x68,\x94\xF5\x8D\x6C\n\x8E\x95\x88\xE3\x8E\xD2,8331,\x8E\xE8\x93\xFC"
                               "\x97\xCD\n\x8E\x95\x88\xE3\x8E\xD2,8331,\n"));
    jsic::CodingReference reference = readReference(file);
    // Both 歯医者 lines of the CP932 file carry 8331, so the answer reads back as one code.
    QCOMPARE(reference.codeOf(u"歯医者"_s), u"8331"_s);
    reference.set(u"歯医者"_s, u"8332"_s);
    reference.set(u"ラーメン屋"_s, u"7624"_s);
    reference.set(u"ラーメン屋"_s, u"7625"_s); // a later decision replaces an earlier one
    // Blanks alone give no key, so this call adds nothing and the saved file has no line for it.
    reference.set(u"   "_s, u"7624"_s);        // no answer, not kept
    // save reports nothing on success, so the negation passes only when the write worked.
    QVERIFY(!reference.save());
    // The new answer ラーメン屋 goes after the lines already there, with its note column left empty.
    QCOMPARE(readFile(file), QByteArray("\xEF\xBB\xBF"
                                        "事業の内容,産業分類コード,備考\r\n"
                                        "歯医者,8332,手入力\r\n"
                                        "歯医者,8332,\r\n"
                                        "ラーメン屋,7625,\r\n"));
    // An empty code removes the answer from both of its lines; size counts answers, not lines, so
    // only ラーメン屋 is left.
    reference.set(u"歯医者"_s, {});
    QCOMPARE(reference.size(), 1);
    QVERIFY(reference.codeOf(u"歯医者"_s).isEmpty());
}

void TestReview::codesAnswersOfTheReferenceFirst()
{
    writeFile(path(u"ref.csv"_s), "事業の内容,産業分類コード\nバラ園,0115\n");
    writeFile(path(u"in.csv"_s), "事業の内容\nﾊﾞﾗ園\n歯医者\n");
    const jsic::CodingReference reference = readReference(path(u"ref.csv"_s));
    jsic::FileCodingOptions options;
    // The reference is a local that codeSurveyFile reads through this pointer, so it must outlive
    // the call.
    options.reference = &reference;
    // top = 2 adds one candidate pair, 候補2 and 候補2名, to the output header.
    options.top = 2;
    auto read = jsic::readSurveyFile(path(u"in.csv"_s), options);
    QVERIFY(std::holds_alternative<jsic::SurveyFile>(read));
    const auto coded = jsic::codeSurveyFile(std::get<jsic::SurveyFile>(read), jsic::builtInSuggester(), options);
    QVERIFY(std::holds_alternative<jsic::FileCodingSummary>(coded));
    // Only ﾊﾞﾗ園 is referenced, because it folds to the key of バラ園; 歯医者 is ranked by the suggester.
    QCOMPARE(std::get<jsic::FileCodingSummary>(coded).referenced, 1);
    const QList<QByteArray> lines = readFile(path(u"in.coded.csv"_s)).split('\n');
    QCOMPARE(
        lines[0],
        QByteArray("\xEF\xBB\xBF事業の内容,産業分類コード,産業分類名,スコア,差,要確認,参照,確実度,候補2,候補2名\r"));
    // The referenced record keeps its half-width answer, takes the reference's code and name,
    // leaves score, lead, 要確認 and certainty empty, and marks 参照.
    QCOMPARE(lines[1], QByteArray("ﾊﾞﾗ園,0115,花き作農業,,,,参照,,,\r"));
    QVERIFY(lines[2].startsWith("歯医者,8331,歯科診療所,"));
    QVERIFY(!lines[2].contains("参照"));
}

// From a reviewed file only what a person decided; from any other file every record's code; one
// answer with two codes refuses the whole file.
void TestReview::importsPersonsDecisions()
{
    writeFile(path(u"reviewed.csv"_s), "事業の内容,産業分類コード,要確認,確定コード,確定名,確定方法\n"
                                       "ラーメン屋,7624,,7624,ラーメン店,自動\n"
                                       "舗装工事,0795,1,0711,x,修正\n"
                                       "型枠大工,0712,1,0712,x,確認\n"
                                       "（未記入）,,1,9999,x,分類不能\n"
                                       "歯医者,8331,1,,,保留\n");
    // The reference starts empty at a path not yet written; the import fills it.
    jsic::CodingReference reference(path(u"ref.csv"_s));
    const auto imported = jsic::importCodedFile(reference, path(u"reviewed.csv"_s), {}, {}, table());
    QVERIFY(std::holds_alternative<jsic::ReferenceImport>(imported));
    // Only 修正, 確認 and 分類不能 rows count, which makes 3; the 自動 row and the 保留 row, which has no
    // 確定コード, are left out.
    QCOMPARE(std::get<jsic::ReferenceImport>(imported).answers, 3);
    QCOMPARE(reference.codeOf(u"舗装工事"_s), u"0711"_s);
    QCOMPARE(reference.codeOf(u"（未記入）"_s), u"9999"_s);
    QVERIFY(reference.codeOf(u"ラーメン屋"_s).isEmpty());
    QVERIFY(reference.codeOf(u"歯医者"_s).isEmpty());

    // hand.csv has no 確定コード column, so the code column is named as 分類.
    writeFile(path(u"hand.csv"_s), "番号,事業内容,分類\n1,ラーメン屋,7624\n2,歯医者,8331\n3,ﾗｰﾒﾝ屋,7625\n");
    const auto conflicting = jsic::importCodedFile(reference, path(u"hand.csv"_s), {}, u"分類"_s, table());
    QVERIFY(std::holds_alternative<jsic::FileFault>(conflicting));
    QCOMPARE(std::get<jsic::FileFault>(conflicting).english,
             path(u"hand.csv"_s) + u":2 and "_s + path(u"hand.csv"_s) +
                 u":4: the answer 「ﾗｰﾒﾝ屋」 has two codes, 7624 and 7625"_s);
    QVERIFY(reference.codeOf(u"歯医者"_s).isEmpty()); // nothing taken
}

void TestReview::writesEveryDecisionAtOnce()
{
    writeFile(path(u"a.coded.csv"_s), codedFile);
    auto opened = jsic::Review::open(path(u"a.coded.csv"_s), {}, table());
    QVERIFY(std::holds_alternative<jsic::Review>(opened));
    jsic::Review &review = std::get<jsic::Review>(opened);
    // The reference path does not exist yet; the first decision that keeps an answer creates it.
    review.useReference(jsic::CodingReference(path(u"ref.csv"_s)));
    // Columns count from 0 here, so 番号 is column 0.
    QCOMPARE(review.answerColumn(), 1); // the one column named 事業…
    // Record indices count from 0: records 1 to 4 are marked 要確認, and with true the automatic
    // record 0 follows them.
    QCOMPARE(review.order(false), (std::vector<int>{1, 2, 3, 4}));
    QCOMPARE(review.order(true), (std::vector<int>{1, 2, 3, 4, 0}));
    // The file's own candidates for record 1, its code 0795 and then 候補2.
    QCOMPARE(review.codes(1), (QStringList{u"0795"_s, u"1741"_s}));
    QCOMPARE(review.settlement(0), jsic::Settlement::Automatic);
    // Record 0 was coded automatically and counts as settled; the four marked records are left.
    QCOMPARE(review.left(), 4);

    // decide reports nothing on success; 1741 differs from the file's 0795, so it is recorded as
    // 修正.
    QVERIFY(!review.decide(1, u"1741"_s));
    QVERIFY(!review.decide(2, u"0712"_s));
    QVERIFY(!review.decide(3, u"9999"_s));
    QVERIFY(!review.defer(4));
    // 071 is refused, and record 4 keeps its deferral.
    QVERIFY(review.decide(4, u"071"_s)); // a group, not an industry
    QCOMPARE(review.left(), 1);          // the one left for later

    // No save call is made: every decision is already in the reviewed file, with the three 確定
    // columns added after the coded file's own.
    QCOMPARE(
        readFile(path(u"a.coded.reviewed.csv"_s)),
        QByteArray(
            "\xEF\xBB\xBF"
            "番号,事業の内容,産業分類コード,産業分類名,スコア,差,要確認,候補2,候補2名,確定コード,確定名,確定方法\r\n"
            "1,ラーメン屋,7624,ラーメン店,1.080,0.328,,5899,他に分類されない飲食料品小売業,7624,ラーメン店,自動\r\n"
            "2,舗装工事,0795,防水工事業,0.651,0.043,1,1741,舗装材料製造業,1741,舗装材料製造業,修正\r\n"
            "3,型枠大工,0712,型枠大工工事業,0.977,0.051,1,0711,大工工事業,0712,型枠大工工事業,確認\r\n"
            "4,,,,,,1,,,9999,分類不能の産業,分類不能\r\n"
            "5,型枠　大工,0712,型枠大工工事業,0.977,0.051,1,0711,大工工事業,,,保留\r\n"));
    QCOMPARE(readFile(path(u"a.coded.csv"_s)), codedFile); // never written to
    // The empty answer has no key: a person's decisions, one line each.
    QCOMPARE(readFile(path(u"ref.csv"_s)), QByteArray("\xEF\xBB\xBF"
                                                      "事業の内容,産業分類コード\r\n"
                                                      "舗装工事,1741\r\n"
                                                      "型枠大工,0712\r\n"));
}

void TestReview::resumesAndUndoes()
{
    writeFile(path(u"a.coded.csv"_s), codedFile);
    {
        auto opened = jsic::Review::open(path(u"a.coded.csv"_s), u"事業の内容"_s, table());
        jsic::Review &review = std::get<jsic::Review>(opened);
        QVERIFY(!review.decide(2, u"0712"_s));
        QVERIFY(!review.decide(1, u"0799"_s));
    }
    // The answer column is given by number this time, not by name.
    auto opened = jsic::Review::open(path(u"a.coded.csv"_s), u"2"_s, table());
    QVERIFY(std::holds_alternative<jsic::Review>(opened));
    jsic::Review &review = std::get<jsic::Review>(opened);
    // 0799 differs from the file's 0795, so the decision is Corrected; 0712 matches record 2's
    // code, so it is Confirmed.
    QCOMPARE(review.settlement(1), jsic::Settlement::Corrected);
    QCOMPARE(review.code(1), u"0799"_s);
    QCOMPARE(review.settlement(2), jsic::Settlement::Confirmed);
    QCOMPARE(review.left(), 2);

    // The same answer decided twice: the reference keeps the later code, and an undo the earlier.
    writeFile(path(u"ref.csv"_s), "事業の内容,産業分類コード\n型枠大工,0711\n");
    review.useReference(readReference(path(u"ref.csv"_s)));
    // Record 4's answer keys the same as 型枠大工, so the reference line changes from 0711 to 0712 and
    // is written at once.
    QVERIFY(!review.decide(4, u"0712"_s)); // 型枠　大工
    QCOMPARE(readReference(path(u"ref.csv"_s)).codeOf(u"型枠大工"_s), u"0712"_s);
    // Taken after the decision and before the deferral, so the first undo can be checked to
    // restore these exact bytes.
    const QByteArray before = readFile(path(u"a.coded.reviewed.csv"_s));
    QVERIFY(!review.defer(3));
    // undo returns the index of the record it took back, the most recent first.
    QCOMPARE(std::get<int>(review.undo()), 3);
    QCOMPARE(readFile(path(u"a.coded.reviewed.csv"_s)), before);
    QCOMPARE(std::get<int>(review.undo()), 4);
    QCOMPARE(review.settlement(4), jsic::Settlement::Open);
    // Taking back record 4's decision also puts the reference's earlier code back.
    QCOMPARE(readReference(path(u"ref.csv"_s)).codeOf(u"型枠大工"_s), u"0711"_s);
    QVERIFY(std::holds_alternative<std::monostate>(review.undo())); // decisions of before are kept
    QCOMPARE(review.code(1), u"0799"_s);
}

// Two columns and neither speaks of the business: the one the caller names, or nothing given up.
void TestReview::asksForAnUnsureColumn()
{
    writeFile(path(u"a.coded.csv"_s),
              "名前,業種,産業分類コード,産業分類名,スコア,差,要確認\nA,B,7624,ラーメン店,1,1,\n");
    QStringList offered;
    // The callback receives the columns that might hold the answers and returns the one to use.
    const auto opened = jsic::Review::open(path(u"a.coded.csv"_s), {}, table(), [&](const QStringList &columns) {
        offered = columns;
        return std::optional<QString>(u"業種"_s);
    });
    QCOMPARE(offered, (QStringList{u"名前"_s, u"業種"_s}));
    QVERIFY(std::holds_alternative<jsic::Review>(opened));
    // 業種 is column 1, counted from 0.
    QCOMPARE(std::get<jsic::Review>(opened).answerColumn(), 1);

    const auto givenUp = jsic::Review::open(path(u"a.coded.csv"_s), {}, table(),
                                            [](const QStringList &) { return std::optional<QString>(); });
    QVERIFY(std::holds_alternative<jsic::FileFault>(givenUp));
    // Giving up yields a FileFault whose English message is empty.
    QVERIFY(std::get<jsic::FileFault>(givenUp).english.isEmpty());
}

void TestReview::refusesFilesItCannotReview_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("coded");
    QTest::addColumn<QByteArray>("reviewed");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("message");
    // The bytes begin with the ZIP signature, which every .xlsx workbook starts with.
    QTest::newRow("a workbook") << u"a.coded.xlsx"_s << QByteArray("PK\x03\x04") << QByteArray() << QString()
                                << u"a.coded.xlsx: a workbook; the review reads CSV files (code to a .csv output)"_s;
    QTest::newRow("not coded") << u"a.coded.csv"_s << QByteArray("事業の内容\nラーメン屋\n") << QByteArray()
                               << QString()
                               << u"a.coded.csv: not a coded file (it has no columns 産業分類コード … 要確認)"_s;
    // No callback is passed at the open below, so two columns that don't name the business are
    // refused with both of them listed.
    QTest::newRow("no column of answers named")
        << u"a.coded.csv"_s
        << QByteArray("名前,業種,産業分類コード,産業分類名,スコア,差,要確認\nA,B,7624,ラーメン店,1,1,\n")
        << QByteArray() << QString()
        << u"a.coded.csv: name the column of the answers with --column NAME or NUMBER: 「名前」「業種」"_s;
    // 産業分類名 is the coder's column; the message lists only the columns before the coder's.
    QTest::newRow("a column the coder added")
        << u"a.coded.csv"_s << codedFile << QByteArray() << u"産業分類名"_s
        << u"a.coded.csv: no column 産業分類名; the columns are 「番号」「事業の内容」"_s;
    QByteArray ofAnother = codedFile;
    // The reviewed file is built from the coded one: the three 確定 columns are added to the header
    // here.
    ofAnother.replace("候補2名\r\n", "候補2名,確定コード,確定名,確定方法\r\n");
    // This also added ,,, to the header, which the next replace removes, leaving every record with
    // three empty fields.
    ofAnother.replace("\r\n", ",,,\r\n");
    ofAnother.replace("確定方法,,,", "確定方法");
    ofAnother.replace("3,型枠大工,", "3,型枠大工工事,");
    QTest::newRow("a reviewed file of another") << u"a.coded.csv"_s << codedFile << ofAnother << QString()
                                                << u"a.coded.reviewed.csv is not the review of a.coded.csv (line 4 "
                                                   u"differs); move it away to start again"_s;
    QTest::newRow("a reviewed file of other columns")
        << u"a.coded.csv"_s << codedFile << QByteArray("番号,事業の内容,確定コード\n1,ラーメン屋,7624\n") << QString()
        << u"a.coded.reviewed.csv is not the review of a.coded.csv (other columns); move it away to start again"_s;
}

void TestReview::refusesFilesItCannotReview()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, coded);
    QFETCH(QByteArray, reviewed);
    QFETCH(QString, column);
    QFETCH(QString, message);
    writeFile(path(name), coded);
    // With no bytes given, no reviewed file is written at all.
    if (!reviewed.isEmpty())
        writeFile(path(u"a.coded.reviewed.csv"_s), reviewed);
    const auto opened = jsic::Review::open(path(name), column, table());
    QVERIFY(std::holds_alternative<jsic::FileFault>(opened));
    QCOMPARE(QString(std::get<jsic::FileFault>(opened).english).remove(m_dir->path() + u'/'), message);
    // open must leave the reviewed file exactly as written here.
    QCOMPARE(readFile(path(u"a.coded.reviewed.csv"_s)), reviewed);
}

// QTest builds main here with a QCoreApplication; the moc output is included because Q_OBJECT is
// used in this .cpp file.
QTEST_GUILESS_MAIN(TestReview)
#include "tst_review.moc"
