#include "Unit1.h"
#include "builtin.h"
#include "classificationmodel.h"
#include "classificationtable.h"
#include "review.h"
#include "reviewpanel.h"
#include "suggesterindex.h"
#include "windowcontrols.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

// Three records marked 要確認 and one coded automatically, as the coder writes them.
const QByteArray codedFile = "\xEF\xBB\xBF"
                             "番号,事業の内容,産業分類コード,産業分類名,スコア,差,要確認,候補2,候補2名\r\n"
                             "1,ラーメン屋,7624,ラーメン店,1.080,0.328,,5899,他に分類されない飲食料品小売業\r\n"
                             "2,舗装工事,0795,防水工事業,0.651,0.043,1,1741,舗装材料製造業\r\n"
                             "3,,,,,,1,,\r\n"
                             "4,型枠大工,0712,型枠大工工事業,0.977,0.051,1,0711,大工工事業\r\n";

QStringList reviewedLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
}

} // namespace

class TestReviewPanel final : public QObject, private WindowControls
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void showsRecordWithCandidates();
    void decidesByKeyAlone();
    void takesTheIndustryFoundBySearch();
    void resumesWhereItStopped();

private:
    QString text(const char *name) const { return m_form->findChild<QLabel *>(QString::fromLatin1(name))->text(); }
    int treeEntry() const { return ClassificationModel::entryOf(TreeView1->currentIndex()); }
    void openReview();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_coded;
    std::unique_ptr<TForm1> m_form;
    ReviewPanel *m_panel = nullptr;
    QTableWidget *m_candidates = nullptr;
};

void TestReviewPanel::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_coded = m_dir->filePath(u"answers.coded.csv"_s);
    QFile file(m_coded);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(codedFile);
    file.close();
    openReview();
}

void TestReviewPanel::openReview()
{
    m_form = std::make_unique<TForm1>(jsic::builtInTable(), &jsic::builtInSuggester, &jsic::builtInPreviousRevision());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QVERIFY(find(m_form.get()));
    m_panel = m_form->reviewPanel();
    QVERIFY(m_panel->isHidden());
    QVERIFY(m_panel->open(m_coded));
    m_candidates = m_panel->findChild<QTableWidget *>(u"ReviewCandidates"_s);
    QVERIFY(m_panel->isVisible() && m_candidates->hasFocus());
}

void TestReviewPanel::cleanup()
{
    m_form.reset();
    m_dir.reset();
}

// The first marked record: its fields, the answer, the ranking's candidates numbered, the first
// shown in the tree and the pane with its matched words marked.
void TestReviewPanel::showsRecordWithCandidates()
{
    QCOMPARE(text("ReviewAnswer"), u"舗装工事"_s);
    QCOMPARE(text("ReviewLeft"), u"残り 3 件"_s);
    QVERIFY(text("ReviewFields").contains(u"番号: 2"_s));
    QCOMPARE(text("ReviewSettled"), u"未決定"_s);
    QVERIFY(m_candidates->rowCount() >= 2);
    const jsic::ClassificationTable &table = jsic::builtInTable();
    for (int row = 0; row < std::min(5, m_candidates->rowCount()); ++row) {
        QCOMPARE(m_candidates->item(row, 0)->text(), QString::number(row + 1));
        if (m_candidates->item(row, 4)->text() == u"符号化の結果"_s)
            break; // the file's own candidates that the ranking no longer lists follow its own

        const int entry = table.entryOfCode(m_candidates->item(row, 1)->text());
        QVERIFY(entry >= 0 && table.level(entry) == jsic::IndustryLevel);
        QVERIFY(QStringList({u"確実"_s, u"有力"_s, u"低い"_s}).contains(m_candidates->item(row, 3)->text()));
        QVERIFY(!m_candidates->item(row, 4)->text().isEmpty());
    }
    const int first = table.entryOfCode(m_candidates->item(0, 1)->text());
    QCOMPARE(treeEntry(), first);
    QVERIFY(RichEdit1->toPlainText().contains(table.nodeText(first)));
    bool marked = false;
    for (QTextBlock block = RichEdit1->document()->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator part = block.begin(); !part.atEnd(); ++part)
            marked = marked || part.fragment().charFormat().background().style() != Qt::NoBrush;
    }
    QVERIFY2(marked, "the words that matched are marked");

    // Every control of the panel that takes the focus has a name for a screen reader.
    for (QWidget *control : m_panel->findChildren<QWidget *>()) {
        if (control->isVisibleTo(m_panel) && control->focusPolicy() != Qt::NoFocus)
            QVERIFY2(!QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty(),
                     qPrintable(control->objectName()));
    }

    // Another candidate selected: the tree and the pane follow.
    QTest::keyClick(m_candidates, Qt::Key_Down);
    QCOMPARE(treeEntry(), table.entryOfCode(m_candidates->item(1, 1)->text()));
}

// 2 takes the second candidate, 0 leaves a record for later, 1 the first, 9 takes 9999, Page Up
// goes back, Ctrl+Z takes back; every step is in the reviewed file at once.
void TestReviewPanel::decidesByKeyAlone()
{
    const QString reviewed = m_dir->filePath(u"answers.coded.reviewed.csv"_s);
    const QString second = m_candidates->item(1, 1)->text();
    QTest::keyClick(m_candidates, Qt::Key_2);
    QVERIFY(reviewedLines(reviewed).at(2).endsWith(
        u",%1,%2,%3"_s.arg(second, jsic::builtInTable().name(jsic::builtInTable().entryOfCode(second)),
                           second == u"0795"_s ? u"確認"_s : u"修正"_s)));
    QCOMPARE(text("ReviewAnswer"), u"（空欄）"_s);
    QCOMPARE(text("ReviewLeft"), u"残り 2 件"_s);

    QTest::keyClick(m_candidates, Qt::Key_0);
    QVERIFY(reviewedLines(reviewed).at(3).endsWith(u",,,保留"_s));
    QCOMPARE(text("ReviewAnswer"), u"型枠大工"_s);
    QCOMPARE(text("ReviewLeft"), u"残り 2 件"_s); // left for later is still left

    QTest::keyClick(m_candidates, Qt::Key_1);
    QCOMPARE(text("ReviewAnswer"), u"（空欄）"_s); // the one left for later comes back
    // An empty answer is offered 分類不能の産業 alone; 9 takes it as such.
    QCOMPARE(m_candidates->rowCount(), 1);
    QCOMPARE(m_candidates->item(0, 2)->text(), u"分類不能の産業"_s);
    QCOMPARE(text("ReviewLeft"), u"残り 1 件"_s);
    QTest::keyClick(m_candidates, Qt::Key_9);
    QVERIFY(reviewedLines(reviewed).at(3).endsWith(u",9999,分類不能の産業,分類不能"_s));
    QCOMPARE(text("ReviewLeft"), u"残り 0 件"_s);
    QVERIFY(text("ReviewStatus").contains(u"すべて決まりました"_s));

    QTest::keyClick(m_candidates, Qt::Key_PageUp);
    QCOMPARE(text("ReviewAnswer"), u"舗装工事"_s);
    QTest::keyClick(m_candidates, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text("ReviewAnswer"), u"（空欄）"_s);
    QCOMPARE(text("ReviewLeft"), u"残り 1 件"_s);
    QVERIFY(reviewedLines(reviewed).at(3).endsWith(u",,,保留"_s));

    // With 全件, the record coded automatically comes after the marked ones.
    m_panel->findChild<QCheckBox *>(u"ReviewAll"_s)->setChecked(true);
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(m_candidates, Qt::Key_PageDown);
    QCOMPARE(text("ReviewAnswer"), u"ラーメン屋"_s);
    QVERIFY(text("ReviewSettled").contains(u"7624"_s));
    QVERIFY(text("ReviewSettled").contains(u"自動"_s));
}

// An industry that no candidate offers, found with 項目名検索 and taken with Ctrl+Enter from the
// hit list; a division shown is refused.
void TestReviewPanel::takesTheIndustryFoundBySearch()
{
    Edit1->setFocus();
    typeText(Edit1, u"造園工事業"_s);
    QTRY_VERIFY(ListView1->isVisible() && ListView1->rowCount() > 0);
    QTest::keyClick(Edit1, Qt::Key_Down);
    const int shown = jsic::builtInTable().entryOfCode(u"0622"_s);
    QCOMPARE(Panel6->text().left(3), u"062"_s);
    QTest::keyClick(ListView1, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(reviewedLines(m_dir->filePath(u"answers.coded.reviewed.csv"_s))
                .at(2)
                .endsWith(u",0622,%1,修正"_s.arg(jsic::builtInTable().name(shown))));
    QCOMPARE(text("ReviewAnswer"), u"（空欄）"_s);

    QTest::mouseClick(Button1, Qt::LeftButton); // the hits give way to the tree
    TreeView1->setFocus();
    QTest::keyClick(TreeView1, Qt::Key_Home); // the first node, not an industry
    QTest::keyClick(TreeView1, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(text("ReviewAnswer"), u"（空欄）"_s);
    QVERIFY(text("ReviewStatus").contains(u"細分類"_s));
}

void TestReviewPanel::resumesWhereItStopped()
{
    const QString first = m_candidates->item(0, 1)->text();
    QTest::keyClick(m_candidates, Qt::Key_1);
    QCOMPARE(text("ReviewAnswer"), u"（空欄）"_s);
    m_form.reset();
    openReview();
    QCOMPARE(text("ReviewAnswer"), u"（空欄）"_s);
    QCOMPARE(text("ReviewLeft"), u"残り 2 件"_s);
    QCOMPARE(m_panel->review()->code(1), first);

    // Closing the review gives the panes their room back.
    QTest::mouseClick(m_panel->findChild<QPushButton *>(u"ReviewClose"_s), Qt::LeftButton);
    QVERIFY(m_panel->isHidden());
    QVERIFY(!m_panel->review());
}

QTEST_MAIN(TestReviewPanel)
#include "tst_reviewpanel.moc"
