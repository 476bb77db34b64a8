#include "Unit1.h"

#include "builtin.h"
#include "classificationmodel.h"
#include "classificationtable.h"
#include "previousrevision.h"
#include "suggester.h"
#include "suggesterindex.h"
#include "windowcontrols.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The texts of the pane drawn over the mark's background.
QStringList markedTexts(const QTextDocument *document)
{
    QStringList marked;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().background().style() != Qt::NoBrush)
                marked.append(it.fragment().text());
        }
    }
    return marked;
}

} // namespace

// The box "事業内容から探す" in the real window, over the built-in content, driven by the keyboard.
class TestBusinessSearch final : public QObject, private WindowControls
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void leadsFromBoxToTree();
    void opensFirstRowFromBox();
    void clearsWithEscape();
    void takesTurnsWithSearchBoxes();
    void isReachedByShortcutAndTab();
    void looksUpPreviousCodes();
    void followsLinksToPreviousCodes();
    void saysWhileTheIndexIsBuilt();

private:
    void type(const QString &text);
    int treeEntry() const;

    std::unique_ptr<TForm1> m_form;
    QLineEdit *m_box = nullptr;
    QTableWidget *m_list = nullptr;
};

void TestBusinessSearch::init()
{
    const jsic::ClassificationTable &table = jsic::builtInTable();
    m_form = std::make_unique<TForm1>(table, &jsic::builtInSuggester, &jsic::builtInPreviousRevision());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QVERIFY(find(m_form.get()));
    m_box = m_form->findChild<QLineEdit *>(u"BusinessEdit"_s);
    m_list = m_form->findChild<QTableWidget *>(u"CandidateList"_s);
    QVERIFY(m_box && m_list);
    QVERIFY(m_list->isHidden());
    // The window starts building the index once it is up.
    QTRY_VERIFY(m_form->suggesterIndex()->isReady());
}

void TestBusinessSearch::cleanup()
{
    m_form.reset();
}

void TestBusinessSearch::type(const QString &text)
{
    m_box->setFocus();
    typeText(m_box, text);
}

int TestBusinessSearch::treeEntry() const
{
    return ClassificationModel::entryOf(TreeView1->currentIndex());
}

void TestBusinessSearch::leadsFromBoxToTree()
{
    const jsic::ClassificationTable &table = jsic::builtInTable();
    type(u"ラーメン屋"_s);
    QVERIFY(m_list->isVisible());
    QCOMPARE(m_list->geometry(), TreeView1->geometry());
    QVERIFY(!TreeView1->isEnabled());
    QVERIFY(m_list->rowCount() > 0);
    QCOMPARE(m_list->item(0, 0)->text(), u"7624 ラーメン店"_s);
    QVERIFY(m_list->item(0, 0)->toolTip().contains(u"ラーメン店"_s));
    // The boxes of the name and description searches stay as they were.
    QVERIFY(Edit1->text().isEmpty() && Edit2->text().isEmpty());
    QVERIFY(ListView1->isHidden());
    QCOMPARE(Label3->text(), u"ヒット件数"_s);

    QTest::keyClick(m_box, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), m_list);
    QCOMPARE(m_list->currentRow(), 0);
    QVERIFY(RichEdit1->toPlainText().startsWith(u"細分類 7624 ラーメン店"_s));
    QCOMPARE(Panel6->text(), table.GroupNames[static_cast<size_t>(table.entryOfCode(u"7624"))].toString());
    QVERIFY(markedTexts(RichEdit1->document()).contains(u"ラーメン"_s));

    QTest::keyClick(m_list, Qt::Key_Down);
    QCOMPARE(m_list->currentRow(), 1);
    const QString second = m_list->item(1, 0)->text();
    QTest::keyClick(m_list, Qt::Key_Return);
    QVERIFY(m_list->isHidden());
    QVERIFY(m_box->text().isEmpty());
    QVERIFY(TreeView1->isEnabled());
    QCOMPARE(QApplication::focusWidget(), TreeView1);
    QCOMPARE(table.nodeText(treeEntry()).toString(), second);
    QVERIFY(RichEdit1->toPlainText().contains(second));
}

void TestBusinessSearch::opensFirstRowFromBox()
{
    type(u"ｺﾝﾋﾞﾆ"_s);
    QVERIFY(m_list->rowCount() > 0);
    const QString first = m_list->item(0, 0)->text();
    QTest::keyClick(m_box, Qt::Key_Enter);
    QVERIFY(m_list->isHidden());
    QCOMPARE(jsic::builtInTable().nodeText(treeEntry()).toString(), first);

    // Nothing to open: the box stays as it is.
    type(u"、、"_s);
    QCOMPARE(m_list->rowCount(), 0);
    QTest::keyClick(m_box, Qt::Key_Return);
    QCOMPARE(m_box->text(), u"、、"_s);
}

void TestBusinessSearch::clearsWithEscape()
{
    type(u"歯医者"_s);
    QTest::keyClick(m_box, Qt::Key_Escape);
    QVERIFY(m_box->text().isEmpty());
    QVERIFY(m_list->isHidden());

    type(u"歯医者"_s);
    QTest::keyClick(m_box, Qt::Key_Down);
    QTest::keyClick(m_list, Qt::Key_Escape);
    QVERIFY(m_box->text().isEmpty());
    QVERIFY(m_list->isHidden());
    QCOMPARE(QApplication::focusWidget(), m_box);
}

void TestBusinessSearch::takesTurnsWithSearchBoxes()
{
    type(u"居酒屋"_s);
    Edit1->setFocus();
    typeText(Edit1, u"酒場"_s);
    QVERIFY(m_box->text().isEmpty());
    QVERIFY(m_list->isHidden());
    QVERIFY(ListView1->isVisible());
    QVERIFY(Label3->text().startsWith(u"ヒット件数 ＝ "_s));

    type(u"居酒屋"_s);
    QVERIFY(Edit1->text().isEmpty());
    QVERIFY(ListView1->isHidden());
    QCOMPARE(Label3->text(), QString());
    QVERIFY(m_list->isVisible());

    QTest::mouseClick(Button1, Qt::LeftButton);
    QVERIFY(m_box->text().isEmpty());
    QVERIFY(m_list->isHidden());
    QVERIFY(TreeView1->isEnabled());
    QCOMPARE(QApplication::focusWidget(), Edit1);
}

void TestBusinessSearch::isReachedByShortcutAndTab()
{
    QTest::keyClick(m_form.get(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), m_box);
    ComboBox1->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_box);

    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(m_box);
    const auto labels = box->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.constFirst().first->text(QAccessible::Name), u"事業内容から探す"_s);
    QCOMPARE(box->text(QAccessible::Name), u"事業内容から探す"_s);
    type(u"歯医者"_s);
    QVERIFY(box->text(QAccessible::Description).startsWith(u"候補 "_s));
}

// A code of the previous revision typed into the box: the old item with what became of it, then the
// current items, each opening in the tree; the old item of a reused code opens nothing.
void TestBusinessSearch::looksUpPreviousCodes()
{
    const jsic::ClassificationTable &table = jsic::builtInTable();
    type(u"1024"_s);
    QVERIFY(m_list->isVisible());
    QCOMPARE(m_list->item(0, 0)->text(), u"旧 1024 蒸留酒・混成酒製造業 ［別の産業に再使用］"_s);
    QVERIFY(m_list->item(0, 0)->toolTip().contains(u"公式の対応表ではありません"_s));
    QVERIFY(m_list->item(1, 0)->text().startsWith(u"→ "_s));
    QVERIFY(m_list->item(1, 0)->text().endsWith(u"（候補）"_s));
    const int last = m_list->rowCount() - 1;
    QCOMPARE(m_list->item(last, 0)->text(), u"　1024 醸造酒類製造業（果実酒、清酒を除く）（同じコードの今の分類）"_s);

    QTest::keyClick(m_box, Qt::Key_Down);
    QTest::keyClick(m_list, Qt::Key_Return); // the old item: nothing to open
    QVERIFY(m_list->isVisible());
    QTest::keyClick(m_list, Qt::Key_Down);
    const QString suggested = m_list->item(1, 0)->text().mid(2).chopped(4);
    QTest::keyClick(m_list, Qt::Key_Return);
    QVERIFY(m_list->isHidden());
    QCOMPARE(table.nodeText(treeEntry()).toString(), suggested);

    type(u"0111"_s); // the same code and name: the old item opens the current one
    QCOMPARE(m_list->item(0, 0)->text(), u"旧 0111 米作農業 ［同じ］"_s);
    QCOMPARE(m_list->rowCount(), 2);
    QTest::keyClick(m_box, Qt::Key_Return);
    QCOMPARE(table.code(treeEntry()), u"0111"_s);
}

// "[8359]" names an item of the previous revision only: a link that looks the code up in the box.
void TestBusinessSearch::followsLinksToPreviousCodes()
{
    const jsic::ClassificationTable &table = jsic::builtInTable();
    int entry = -1;
    for (int e = 0; e < table.EntryCount && entry < 0; ++e) {
        if (table.Descriptions[e].contains(u"[8359]"))
            entry = e;
    }
    QVERIFY(entry >= 0);
    type(table.nodeText(entry).toString().section(u' ', 1)); // find it, then open it
    QTest::keyClick(m_box, Qt::Key_Return);
    QCOMPARE(treeEntry(), entry);

    QTextCursor cursor(RichEdit1->document());
    cursor.setPosition(static_cast<int>(RichEdit1->document()->toRawText().indexOf(u"[8359]") + 2));
    const QTextCharFormat format = cursor.charFormat();
    QVERIFY(format.isAnchor());
    QCOMPARE(format.anchorHref(), u"previous:8359"_s);
    QVERIFY(format.toolTip().startsWith(u"前の改定（第13回）のコード: 8359 その他の療術業（廃止）"_s));
    QVERIFY(QMetaObject::invokeMethod(RichEdit1, "anchorClicked", Q_ARG(QUrl, QUrl(format.anchorHref()))));
    QCOMPARE(m_box->text(), u"8359"_s);
    QVERIFY(m_list->item(0, 0)->text().startsWith(u"旧 8359 その他の療術業 ［廃止］"_s));
    QCOMPARE(QApplication::focusWidget(), m_list);
}

QTEST_MAIN(TestBusinessSearch)
// While the index is built, the box says so instead of freezing the window, and lists the
// candidates for what was typed once it is ready.
void TestBusinessSearch::saysWhileTheIndexIsBuilt()
{
    m_form.reset();
    std::atomic<bool> release = false;
    const auto slowIndex = [&release]() -> const jsic::Suggester & {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return jsic::builtInSuggester();
    };
    m_form = std::make_unique<TForm1>(jsic::builtInTable(), slowIndex, &jsic::builtInPreviousRevision());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QVERIFY(find(m_form.get()));
    m_box = m_form->findChild<QLineEdit *>(u"BusinessEdit"_s);
    m_list = m_form->findChild<QTableWidget *>(u"CandidateList"_s);

    type(u"ラーメン屋"_s);
    QVERIFY(m_list->isVisible());
    QCOMPARE(m_list->rowCount(), 1);
    QVERIFY(m_list->item(0, 0)->text().contains(u"準備"_s));
    QCOMPARE(QAccessible::queryAccessibleInterface(m_box)->text(QAccessible::Description), u"準備中"_s);
    QTest::keyClick(m_box, Qt::Key_Down); // the row names no industry: nothing opens
    QCOMPARE(m_form->findChild<QWidget *>(u"RichEdit1"_s)->property("plainText").toString().isEmpty(), false);

    release = true;
    QTRY_COMPARE(m_list->item(0, 0)->text(), u"7624 ラーメン店"_s);
    QCOMPARE(m_box->text(), u"ラーメン屋"_s);
}

#include "tst_businesssearch.moc"
