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

// The texts of the pane drawn in red, the searched term of the two search boxes.
QStringList redTexts(const QTextDocument *document)
{
    QStringList red;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QBrush brush = it.fragment().charFormat().foreground();
            if (brush.style() != Qt::NoBrush && brush.color() == QColor(0xFF, 0x00, 0x00))
                red.append(it.fragment().text());
        }
    }
    return red;
}

QString asShown(QStringView description)
{
    return description.toString().replace(u"\r\n"_s, u"\n"_s);
}

const QString nothingFits = u"当てはまる産業が見つかりません"_s;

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
    void saysWhenNothingFits_data();
    void saysWhenNothingFits();
    void showsTreeAgainWhenCandidatesGo_data();
    void showsTreeAgainWhenCandidatesGo();
    void keepsHitMarks();
    void takesTurnsWithSearchBoxes();
    void isReachedByShortcutAndTab();
    void reachesBoxesFromEveryControl_data();
    void reachesBoxesFromEveryControl();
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
    // The window starts building the index once it is up; a quarter of a second here, seconds
    // under the sanitizers.
    QTRY_VERIFY_WITH_TIMEOUT(m_form->suggesterIndex()->isReady(), 60000);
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
    QCOMPARE(m_list->item(0, 0)->text(), u"7624 ラーメン店　［確実］"_s); // how sure, in a word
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

    // A query with more than one candidate: down the list and open the second.
    m_box->clear();
    type(u"すし"_s);
    QVERIFY(m_list->rowCount() > 1);
    QTest::keyClick(m_box, Qt::Key_Down);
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
    QVERIFY(first.startsWith(jsic::builtInTable().nodeText(treeEntry()).toString() + u"　［"_s));

    // Nothing to open: the box stays as it is.
    type(u"、、"_s);
    QCOMPARE(m_list->rowCount(), 1);
    QCOMPARE(m_list->item(0, 0)->text(), nothingFits);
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

void TestBusinessSearch::saysWhenNothingFits_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("full-width letters") << u"ｚｚｚｚ"_s;
    QTest::newRow("punctuation only") << u"、、"_s;
    QTest::newRow("Latin nonsense") << u"qxjv wvq"_s;
}

// One row says that nothing fits; it names no industry, so neither Enter in the box nor the row
// opens or shows anything.
void TestBusinessSearch::saysWhenNothingFits()
{
    QFETCH(QString, query);
    const QString help = RichEdit1->toPlainText();
    type(query);
    QVERIFY(m_list->isVisible());
    QCOMPARE(m_list->rowCount(), 1);
    QCOMPARE(m_list->item(0, 0)->text(), nothingFits);
    QCOMPARE(QAccessible::queryAccessibleInterface(m_box)->text(QAccessible::Description), u"候補なし"_s);

    QTest::keyClick(m_box, Qt::Key_Return);
    QTest::keyClick(m_box, Qt::Key_Down);
    QTest::keyClick(m_list, Qt::Key_Return);
    QVERIFY(m_list->isVisible());
    QCOMPARE(m_box->text(), query);
    QVERIFY(!TreeView1->selectionModel()->hasSelection());
    QCOMPARE(RichEdit1->toPlainText(), help);
}

void TestBusinessSearch::showsTreeAgainWhenCandidatesGo_data()
{
    QTest::addColumn<bool>("treeSelected"); // an entry is selected in the tree beforehand
    QTest::addColumn<QString>("how");       // what takes the candidates away

    QTest::newRow("Esc in the box, nothing selected") << false << u"Esc in the box"_s;
    QTest::newRow("Esc in the box") << true << u"Esc in the box"_s;
    QTest::newRow("Esc in the list") << true << u"Esc in the list"_s;
    QTest::newRow("a query that fits nothing") << true << u"nothing fits"_s;
    QTest::newRow("a query that fits nothing, nothing selected") << false << u"nothing fits"_s;
    QTest::newRow("Clear") << true << u"Clear"_s;
    QTest::newRow("typing in the name box") << true << u"name box"_s;
}

// Once the candidate shown is listed no more, the pane and the header bars show again what the tree
// shows, without the candidate's marks and with no step in the history.
void TestBusinessSearch::showsTreeAgainWhenCandidatesGo()
{
    QFETCH(bool, treeSelected);
    QFETCH(QString, how);
    const jsic::ClassificationTable &table = jsic::builtInTable();
    int shown = 0; // the help text while nothing is selected
    if (treeSelected) {
        type(u"歯医者"_s);
        QTest::keyClick(m_box, Qt::Key_Return);
        shown = treeEntry();
    }
    type(u"ラーメン屋"_s);
    QTest::keyClick(m_box, Qt::Key_Down);
    QVERIFY(RichEdit1->toPlainText().startsWith(u"細分類 7624 "_s));
    QVERIFY(!markedTexts(RichEdit1->document()).isEmpty());

    if (how == u"Esc in the box") {
        m_box->setFocus();
        QTest::keyClick(m_box, Qt::Key_Escape);
    } else if (how == u"Esc in the list") {
        QTest::keyClick(m_list, Qt::Key_Escape);
    } else if (how == u"nothing fits") {
        m_box->setFocus();
        m_box->selectAll();
        typeText(m_box, u"ｚｚｚｚ"_s);
        QCOMPARE(m_list->rowCount(), 1);
        QCOMPARE(m_list->item(0, 0)->text(), nothingFits);
    } else if (how == u"Clear") {
        QTest::mouseClick(Button1, Qt::LeftButton);
    } else {
        Edit1->setFocus();
        typeText(Edit1, u"米"_s);
    }
    QCOMPARE(RichEdit1->toPlainText(), asShown(table.Descriptions[shown]));
    QVERIFY(markedTexts(RichEdit1->document()).isEmpty());
    if (treeSelected) {
        QCOMPARE(Panel6->text(), table.GroupNames[static_cast<size_t>(shown)].toString());
    } else {
        QVERIFY(!TreeView1->selectionModel()->hasSelection());
        QCOMPARE(Panel4->text(), u"大分類"_s);
        QCOMPARE(Panel6->text(), u"小分類"_s);
    }

    // The candidate stays the last step: one step back is the tree's entry again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(treeEntry(), shown);
    QCOMPARE(RichEdit1->toPlainText(), asShown(table.Descriptions[shown]));
}

// A hit of the name box shown with its term in red stays as it is while the business search comes
// and goes.
void TestBusinessSearch::keepsHitMarks()
{
    Edit1->setFocus();
    typeText(Edit1, u"歯科"_s);
    QTest::keyClick(Edit1, Qt::Key_Down);
    const QString hit = RichEdit1->toPlainText();
    const QStringList red = redTexts(RichEdit1->document());
    QVERIFY(!red.isEmpty());

    type(u"ｚｚｚｚ"_s);
    QTest::keyClick(m_box, Qt::Key_Escape);
    type(u"歯医者"_s);
    m_box->clear();
    QCOMPARE(RichEdit1->toPlainText(), hit);
    QCOMPARE(redTexts(RichEdit1->document()), red);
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

void TestBusinessSearch::reachesBoxesFromEveryControl_data()
{
    QTest::addColumn<QString>("start"); // the control with the focus
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("target");

    const QKeyCombination ctrlE(Qt::ControlModifier, Qt::Key_E);
    const QKeyCombination ctrlF(Qt::ControlModifier, Qt::Key_F);
    const QKeyCombination ctrlShiftF(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F);
    // Under X11 a focused line edit takes Ctrl+E as the end of its line, before the window's
    // shortcut: the CTest entry tst_businesssearch_xcb runs these rows there.
    QTest::newRow("Ctrl+E from the name box") << u"Edit1"_s << ctrlE << u"BusinessEdit"_s;
    QTest::newRow("Ctrl+E from the description box") << u"Edit2"_s << ctrlE << u"BusinessEdit"_s;
    QTest::newRow("Ctrl+E from the font-size box") << u"ComboBox1"_s << ctrlE << u"BusinessEdit"_s;
    QTest::newRow("Ctrl+E from the tree") << u"TreeView1"_s << ctrlE << u"BusinessEdit"_s;
    QTest::newRow("Ctrl+E from the pane") << u"RichEdit1"_s << ctrlE << u"BusinessEdit"_s;
    QTest::newRow("Ctrl+F from the business box") << u"BusinessEdit"_s << ctrlF << u"Edit1"_s;
    QTest::newRow("Ctrl+F from the description box") << u"Edit2"_s << ctrlF << u"Edit1"_s;
    QTest::newRow("Ctrl+Shift+F from the business box") << u"BusinessEdit"_s << ctrlShiftF << u"Edit2"_s;
    QTest::newRow("Ctrl+Shift+F from the name box") << u"Edit1"_s << ctrlShiftF << u"Edit2"_s;
}

// The window's shortcuts to the boxes come before the keys that the focused control has for its
// own editing; the box left keeps its text and its cursor.
void TestBusinessSearch::reachesBoxesFromEveryControl()
{
    QFETCH(QString, start);
    QFETCH(QKeyCombination, key);
    QFETCH(QString, target);

    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    auto *control = m_form->findChild<QWidget *>(start);
    auto *targetBox = m_form->findChild<QLineEdit *>(target);
    QVERIFY(control && targetBox);
    auto *box = qobject_cast<QLineEdit *>(control);
    if (box) {
        box->setText(u"農業"_s);
        box->setCursorPosition(0);
    }
    control->setFocus();
    QCOMPARE(QApplication::focusWidget(), control);

    QTest::keyClick(control, key.key(), key.keyboardModifiers());
    QCOMPARE(QApplication::focusWidget(), targetBox);
    if (box) {
        QCOMPARE(box->text(), u"農業"_s);
        QCOMPARE(box->cursorPosition(), 0);
    }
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
    QTRY_COMPARE(m_list->item(0, 0)->text(), u"7624 ラーメン店　［確実］"_s);
    QCOMPARE(m_box->text(), u"ラーメン屋"_s);
}

#include "tst_businesssearch.moc"
