/*
 * Drives the main window, TForm1, on the offscreen platform as a user would: clicks and keys on
 * the tree, the two search boxes, the hit list, the description pane and the font-size box. The
 * controls named in WindowControls are used directly, and open requires find to accept each new
 * form before any test touches them. init opens the small fixture table before each test and
 * cleanup destroys the form; tests needing the built-in or a generated table reset the form and
 * open their own. Helpers turn entry numbers into tree indexes, codes into points over links, and
 * character formats into red ranges for comparison.
 */
#include "Unit1.h"

#include "builtin.h"
#include "classificationtable.h"
#include "contentparser.h"
#include "windowcontrols.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace {

// The exact colour hits are drawn in; redRanges keeps only text whose foreground has this colour,
// so any other shade would go unseen.
const QColor red(0xFF, 0x00, 0x00);

QByteArray fixture(const char *name)
{
    // The folder is fixed when the tests are built; a file that cannot be read stops the whole run
    // rather than one test.
    QFile file(QStringLiteral(JSIC_FIXTURES_DIR "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the fixture %s", name);
    return file.readAll();
}

// The table of `text`, with the English names of `english` if that is not empty.
std::unique_ptr<jsic::ClassificationTable> tableFrom(const QByteArray &text, const QByteArray &english = {})
{
    // parseContent yields either the entries or a ParseError, told apart by get_if; a fixture that
    // fails to parse aborts, since every test depends on the table.
    jsic::ParseResult result = jsic::parseContent(std::string_view(text.constData(), text.size()));
    auto *entries = std::get_if<std::vector<jsic::ParsedEntry>>(&result);
    if (!entries)
        qFatal("fixture: %s", std::get<jsic::ParseError>(result).message.c_str());
    if (!english.isEmpty()) {
        // The English names are written into the same entries before the table is built from them,
        // so they must be added first.
        if (const auto error = jsic::addEnglishNames(std::string_view(english.constData(), english.size()), *entries))
            qFatal("English fixture: %s", error->message.c_str());
    }
    return std::make_unique<jsic::ClassificationTable>(*entries);
}

std::unique_ptr<jsic::ClassificationTable> smallTable()
{
    // Built once in initTestCase and kept for the whole run, so each form opened in init shows the
    // same table.
    return tableFrom(fixture("small.tsv"), fixture("small-en.tsv"));
}

// One division whose `count` industries are named "作物X0", "作物X1", ...; the major groups and
// groups they need contain no "X".
std::unique_ptr<jsic::ClassificationTable> tableWithMatches(int count)
{
    // Each line is a level, a tab, the node's caption, a tab and its description, whose breaks are
    // written as literal backslash-n. These two level-0 lines give the principles root and
    // division A.
    QByteArray text = "0\t一般原則\t●\\n\n0\tA 農業\t大分類 A 農業\\n\\n\n";
    // Appends one node: the caption is the code, a space and the name, and the description repeats
    // it after the level word.
    const auto entry = [&text](int level, const char *word, int code, const QByteArray &name) {
        const QByteArray node = QByteArray::number(code) + ' ' + name;
        text += QByteArray::number(level) + '\t' + node + '\t' + word + ' ' + node + "\\n\\n\n";
    };
    // Codes come from the index: i = 123 gives major group 10 + 1 = 11, group 110 + 2 = 112 and
    // industry 1120 + 3 = 1123. A new major group opens every 100 industries and a new group every
    // 10, so codes stay unique and in tree order.
    for (int i = 0; i < count; ++i) {
        const int majorGroup = 10 + i / 100;
        const int group = majorGroup * 10 + i / 10 % 10;
        // Emitted before the industry that needs it, so each industry follows its parents in the
        // text.
        if (i % 100 == 0)
            entry(1, "中分類", majorGroup, "農業");
        if (i % 10 == 0)
            entry(2, "小分類", group, "耕種農業");
        entry(3, "細分類", group * 10 + i % 10, "作物X" + QByteArray::number(i));
    }
    // No English names: tables built here have none.
    return tableFrom(text);
}

// Ranges [start, end) of the pane's text that are drawn red.
QList<QPair<int, int>> redRanges(const QTextDocument *document)
{
    // Fragments are runs of one character format; their positions index the same raw text that
    // occurrenceRanges searches.
    QList<QPair<int, int>> ranges;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QBrush brush = fragment.charFormat().foreground();
            // NoBrush means the default text colour, so such fragments are skipped along with any
            // other colour.
            if (brush.style() == Qt::NoBrush || brush.color() != red)
                continue;
            const int start = fragment.position();
            const int end = start + fragment.length();
            // Adjacent red fragments are merged, so a hit that spans a link and plain text counts
            // once: red [10, 12) then red [12, 15) gives [10, 15).
            if (!ranges.isEmpty() && ranges.last().second == start)
                ranges.last().second = end;
            else
                ranges.append({start, end});
        }
    }
    return ranges;
}

// The same ranges found the plain way: every non-overlapping occurrence, left to right. An
// occurrence across a line break shows as two ranges, as the break itself is drawn in no colour.
QList<QPair<int, int>> occurrenceRanges(const QTextDocument *document, QString term)
{
    // toRawText marks block breaks with the paragraph separator, so a CR LF in the term becomes
    // one separator to match.
    term.replace(u"\r\n"_s, QString(QChar::ParagraphSeparator));
    const QString text = document->toRawText();
    QList<QPair<int, int>> ranges;
    // The next search starts past the whole occurrence, so occurrences never overlap: "ああ" is
    // found once in "あああ", at its start.
    for (qsizetype p = text.indexOf(term); p >= 0; p = text.indexOf(term, p + term.size())) {
        int start = static_cast<int>(p);
        // A separator inside an occurrence ends one range and starts the next after it.
        // "事業所\r\nをい" found at s gives [s, s+3) and [s+4, s+6).
        for (int k = start; k < p + term.size(); ++k) {
            if (text[k] == QChar::ParagraphSeparator) {
                ranges.append({start, k});
                start = k + 1;
            }
        }
        ranges.append({start, static_cast<int>(p + term.size())});
    }
    return ranges;
}

double pointSizeAt(const QTextDocument *document, int position)
{
    // QTextCursor takes a non-const document; the cursor only reads the format here.
    QTextCursor cursor(const_cast<QTextDocument *>(document));
    // charFormat gives the format of the character before the cursor, so the cursor goes one past
    // the position read.
    cursor.setPosition(position + 1);
    const QTextCharFormat format = cursor.charFormat();
    // Text with no explicit size is drawn at the document's default font size.
    return format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                          : document->defaultFont().pointSizeF();
}

QString paneText(const QTextEdit *pane)
{
    // toPlainText writes each block break as a single LF.
    return pane->toPlainText();
}

QString asShown(QStringView description)
{
    // Descriptions hold CR LF where the pane's plain text holds LF, so they are converted before
    // comparing.
    return description.toString().replace(u"\r\n"_s, u"\n"_s);
}

// Answers the next modal box, recording what it said.
struct BoxWatcher
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool seen = false;

    void arm()
    {
        // The timer fires at the next pass of the event loop. The box's own event loop gives that
        // pass, so arm must be called before the action that opens the box. Each call answers at
        // most one box.
        QTimer::singleShot(0, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // If no modal box is up when the timer fires, the watcher does nothing and seen stays
            // false, which the tests check.
            if (!box)
                return;
            seen = true;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            // accept closes the box, so the test goes on from the call that opened it.
            box->accept();
        });
    }
};

} // namespace

class TestMainWindow : public QObject, private WindowControls
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // Window and browsing
    void startsUp();
    void activatesOnce();
    void keepsBarsAndSelectorInPlace();
    void keepsBottomBarClear_data();
    void keepsBottomBarClear();
    void sharesWidthBetweenPanes_data();
    void sharesWidthBetweenPanes();
    void showsSelectedEntry_data();
    void showsSelectedEntry();
    void expandsOneBranch();
    void editsLabelsOnly();
    void tipsCutOffLabels();
    void setsFontSize();
    void rejectsNonIntegerFontSize_data();
    void rejectsNonIntegerFontSize();
    void boundsFontSize_data();
    void boundsFontSize();

    // Searching
    void searches_data();
    void searches();
    void stopsAfterTheLimit_data();
    void stopsAfterTheLimit();
    void searchesRealContent();
    void followsTheBoxes();
    void clears();
    void searchesRightClickSelection();

    // Showing hits
    void coloursHits_data();
    void coloursHits();
    void reloadsHitDescriptions();
    void stepsThroughHits();

    // Following the classification
    void followsLinks();
    void selectsOverLinks();
    void coloursHitsOverLinks();
    void stepsBackAndForward();
    void copies();
    void copiesFromTheMenu_data();
    void copiesFromTheMenu();
    void leadsFromBoxesToTree();
    void clearsWithEscape();
    void goesToBoxesAndHelp();
    void keepsCoveredTreeOutOfFocus();
    void tipsCutOffHitRows();
    void tipsHeaderBarsInEnglish();
    void searchesNoEnglish();

    // Accessibility
    void namesFocusableControls();
    void tiesLabelsToBoxes();
    void readsPaneAndTreeAsShown();
    void tellsHitCountInBox();
    void followsLinksFromKeyboard();

private:
    void open(const jsic::ClassificationTable &table);
    void select(int entry);
    QModelIndex nodeOf(int entry) const;
    QPoint linkPoint(const QString &code) const;
    QString currentPane() const;
    void typeInto(QLineEdit *box, const QString &text);
    QStringList rows() const;

    std::unique_ptr<jsic::ClassificationTable> m_small;
    const jsic::ClassificationTable *m_table = nullptr; // the one the window shows
    std::unique_ptr<TForm1> m_form;
};

void TestMainWindow::initTestCase()
{
    // rejectsNonIntegerFontSize expects this name as the title of the error box.
    QCoreApplication::setApplicationName(u"産業分類"_s);
    m_small = smallTable();
}

void TestMainWindow::init()
{
    // Every test starts on the small fixture table in a freshly opened window.
    open(*m_small);
}

void TestMainWindow::cleanup()
{
    // Destroying the form here also covers forms a test opened itself after resetting the one from
    // init.
    m_form.reset();
}

void TestMainWindow::open(const jsic::ClassificationTable &table)
{
    // Set first, so nodeOf walks the same table the new form shows.
    m_table = &table;
    m_form = std::make_unique<TForm1>(table);
    m_form->show();
    // Waits for the window to become active, not only shown, since the focus and key checks need
    // it.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QVERIFY(find(m_form.get()));
}

QModelIndex TestMainWindow::nodeOf(int entry) const
{
    // Walks parent links up to the root, where parent is negative, then descends by rows. Entry 5,
    // 0111 in the small table, gives rows 1, 0, 0, 0: division A is the second top row.
    std::vector<int> path; // rows from the root down
    for (int e = entry; e >= 0; e = m_table->parent(e))
        path.insert(path.begin(), m_table->row(e));
    QModelIndex index;
    for (int row : path)
        index = TreeView1->model()->index(row, 0, index);
    return index;
}

// Selects the tree node of `entry` with the mouse.
void TestMainWindow::select(int entry)
{
    const QModelIndex index = nodeOf(entry);
    // The parents are expanded and the node scrolled into view, so the click lands on the node's
    // own visible rectangle.
    for (QModelIndex branch = index.parent(); branch.isValid(); branch = branch.parent())
        TreeView1->expand(branch);
    TreeView1->scrollTo(index);
    QTest::mouseClick(TreeView1->viewport(), Qt::LeftButton, {}, TreeView1->visualRect(index).center());
    // A click that missed the node shows here rather than as a wrong pane later.
    QCOMPARE(TreeView1->currentIndex(), index);
}

void TestMainWindow::typeInto(QLineEdit *box, const QString &text)
{
    // Focus first, so the typed keys reach the box and not the control that had the focus.
    box->setFocus();
    typeText(box, text);
}

QStringList TestMainWindow::rows() const
{
    QStringList captions;
    // Column 0 holds the caption; principle hits have an empty caption.
    for (int r = 0; r < ListView1->rowCount(); ++r)
        captions.append(ListView1->item(r, 0)->text());
    return captions;
}

void TestMainWindow::startsUp()
{
    // The small table from init is dropped for the built-in one, whose first description is the
    // start-up text.
    m_form.reset();
    open(jsic::builtInTable());
    const jsic::ClassificationTable &table = jsic::builtInTable();

    QCOMPARE(m_form->windowTitle(), u"ミルカノ（Q.Orvane　2007.9.19改）"_s);
    // The laid-out 829 x 453, and the bar of the business search between the panes and the bottom bar.
    auto *businessBar = m_form->findChild<QWidget *>(u"BusinessBar"_s);
    // The laid-out window plus the business bar, which sits between the panes and the bottom bar
    // and pushes the bottom bar down by its own height.
    QCOMPARE(m_form->size(), QSize(829, 453 + businessBar->height()));
    QCOMPARE(m_form->findChild<QWidget *>(u"panel2"_s)->geometry(), QRect(0, 425 + businessBar->height(), 829, 28));
    QCOMPARE(m_form->findChild<QWidget *>(u"Panel1"_s)->geometry(), QRect(0, 0, 305, 425));
    QCOMPARE(QApplication::focusWidget(), Button1);
    QCOMPARE(Label3->text(), u"ヒット件数"_s);
    QVERIFY(ListView1->isHidden());
    QCOMPARE(ListView1->rowCount(), 0);
    QCOMPARE(ListView1->horizontalHeaderItem(0)->text(), u"該当する産業名"_s);
    QVERIFY(Edit1->text().isEmpty() && Edit2->text().isEmpty());
    QCOMPARE(ComboBox1->currentText(), u"10"_s);
    QCOMPARE(Panel4->text(), u"大分類"_s);
    QCOMPARE(Panel5->text(), u"中分類"_s);
    QCOMPARE(Panel6->text(), u"小分類"_s);

    // The tree starts with every top node closed and nothing selected, yet the pane already shows
    // the first description.
    QCOMPARE(TreeView1->model()->rowCount(), table.childCount(-1));
    for (int row = 0; row < table.childCount(-1); ++row)
        QVERIFY(!TreeView1->isExpanded(TreeView1->model()->index(row, 0)));
    QVERIFY(!TreeView1->selectionModel()->hasSelection());

    QCOMPARE(paneText(RichEdit1), asShown(table.Descriptions[0]));
    QVERIFY(paneText(RichEdit1).startsWith(u"●ミルカノ\n"_s));

    const QList<QPair<QWidget *, QString>> tips{{Button1, u"検索語欄をクリアします。"_s},
                                                {Edit1, u"産業分類名を検索します。"_s},
                                                {Edit2, u"産業分類の説明と内容例示を検索します。"_s},
                                                {ComboBox1, u"文字の大きさを変えます。"_s}};
    for (const auto &[control, tip] : tips)
        QCOMPARE(control->toolTip(), tip);

    // Tab order: the bottom bar, the business search box, then the tree, then the pane (the
    // hidden lists are skipped).
    QList<QWidget *> order{Button1,
                           Edit1,
                           Edit2,
                           ComboBox1,
                           m_form->findChild<QLineEdit *>(u"BusinessEdit"_s),
                           m_form->findChild<QPushButton *>(u"CodeFileButton"_s),
                           m_form->findChild<QPushButton *>(u"ReviewButton"_s),
                           TreeView1,
                           RichEdit1};
    // Tab is pressed from Button1, which holds the focus at start, and each press must land on the
    // next control in the list.
    for (qsizetype k = 1; k < order.size(); ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[k]);
    }
}

void TestMainWindow::activatesOnce()
{
    select(5);
    // The events are sent directly, as the window sees a return to it from another window.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(m_form.get(), &deactivate);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(m_form.get(), &activate);
    // The second activation must leave the selected entry's description in the pane.
    QCOMPARE(paneText(RichEdit1), asShown(m_small->Descriptions[5]));
}

void TestMainWindow::keepsBarsAndSelectorInPlace()
{
    auto *panel2 = m_form->findChild<QWidget *>(u"panel2"_s);
    auto *Panel1 = m_form->findChild<QWidget *>(u"Panel1"_s);
    m_form->resize(1000, 600);
    // The bottom bar keeps its 28-pixel height and stays flush with the window's bottom edge.
    QTRY_COMPARE(panel2->height(), 28);
    QCOMPARE(panel2->geometry().bottom(), m_form->height() - 1);
    // The font-size box stays 3 pixels from the bar's right edge.
    QCOMPARE(ComboBox1->geometry().right(), panel2->width() - 3);
    QVERIFY(Panel1->width() > 305); // the panes share the width (see sharesWidthBetweenPanes)

    m_form->resize(200, 300); // neither pane drops below 30
    QTRY_VERIFY(Panel1->width() >= 30);
    QVERIFY(m_form->findChild<QWidget *>(u"Panel3"_s)->width() >= 30);
}

void TestMainWindow::keepsBottomBarClear_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("term"); // typed into the description box, for the hit count's caption

    // At 500 pixels the box covered the hit count, and narrower 説明文検索 and its box too.
    for (int width : {100, 500, 829, 1600}) {
        // Every width runs twice: with no search, and with the over-limit caption, the longest
        // text the hit count shows.
        const QByteArray size = QByteArray::number(width);
        QTest::newRow(size + " wide") << width << QString();
        // "の" in the built-in descriptions gives more than 200 hits, as checked below.
        QTest::newRow(size + " wide, over the limit") << width << u"の"_s;
    }
}

// However narrow the window is made, the font-size box at the bottom bar's right edge covers none of
// the bar's other controls, the hit count at its longest included.
void TestMainWindow::keepsBottomBarClear()
{
    QFETCH(int, width);
    QFETCH(QString, term);
    m_form.reset();
    open(jsic::builtInTable());
    if (!term.isEmpty()) {
        typeInto(Edit2, term);
        QVERIFY(Label3->text().contains(u"200を超える"_s));
    }
    auto *panel2 = m_form->findChild<QWidget *>(u"panel2"_s);
    m_form->resize(width, 600);
    QTRY_COMPARE(panel2->width(), m_form->width());
    // The window may refuse to shrink below its minimum width, so either the width asked or the
    // minimum is accepted.
    QVERIFY(m_form->width() >= width || m_form->width() == m_form->minimumWidth());
    QCOMPARE(ComboBox1->geometry().right(), panel2->width() - 3);

    QList<QWidget *> controls;
    // Only the bar's own visible children count; hidden ones take no space.
    for (QWidget *child : panel2->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible())
            controls.append(child);
    }
    // Clear, three labels, two boxes and the font-size box.
    QCOMPARE(controls.size(), 7); // Clear, three labels, two boxes, the font-size box
    // Each pair is checked for overlap, and each control must lie wholly inside the bar.
    for (qsizetype i = 0; i < controls.size(); ++i) {
        QVERIFY(controls[i]->x() >= 0 && controls[i]->geometry().right() < panel2->width());
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                     qPrintable(controls[i]->objectName() + u" and "_s + controls[j]->objectName()));
        }
    }
}

void TestMainWindow::sharesWidthBetweenPanes_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("as laid out") << 829;
    QTest::newRow("wider") << 1280;
    QTest::newRow("a wide screen") << 1920;
    // Asking for 0 leaves the window at its minimum width, which the checks below then use.
    QTest::newRow("narrow") << 0; // the narrowest the window can be
}

// The tree and the description share the window's width in proportion, 305 to 521 as laid out, so
// that the tree's labels gain room as the window widens; the green handle between them shows.
void TestMainWindow::sharesWidthBetweenPanes()
{
    QFETCH(int, width);
    auto *splitter = m_form->findChild<QSplitter *>(u"Splitter2"_s);
    auto *Panel1 = m_form->findChild<QWidget *>(u"Panel1"_s);
    auto *Panel3 = m_form->findChild<QWidget *>(u"Panel3"_s);
    m_form->resize(width, 600);
    // The layout settles after the resize, hence the wait.
    QTRY_COMPARE(splitter->width(), m_form->width());
    // The handle's width is not part of either pane.
    const int panes = splitter->width() - splitter->handleWidth();
    if (width == 829) {
        QCOMPARE(Panel1->width(), 305);
        QCOMPARE(Panel3->width(), 521);
    }
    // 826 is 305 + 521, the panes as laid out. At 1280 wide the panes share 1277 pixels, so Panel1
    // must be within one pixel of 1277 × 305 / 826 ≈ 471.5.
    QVERIFY(qAbs(Panel1->width() - panes * 305.0 / 826.0) <= 1.0);
    QCOMPARE(Panel1->width() + Panel3->width(), panes);

    QWidget *handle = splitter->handle(1);
    QVERIFY(handle->isVisible());
    QCOMPARE(splitter->handleWidth(), 3);
    const QImage shown = splitter->grab().toImage();
    // Every pixel column of the handle, sampled a third of the way down the splitter, must show
    // the handle's colour.
    for (int x = Panel1->geometry().right() + 1; x < Panel3->x(); ++x)
        QCOMPARE(shown.pixelColor(x, shown.height() / 3), QColor(0x66, 0x99, 0x66));
}

void TestMainWindow::showsSelectedEntry_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("division");
    QTest::addColumn<QString>("majorGroup");
    QTest::addColumn<QString>("group");

    // Small-table entries: 0 the principles root, 1 a principle section, 2 to 5 division A down to
    // 0111, 10 an industry of division B. Principle entries leave the three bars empty.
    QTest::newRow("principles root") << 0 << QString() << QString() << QString();
    QTest::newRow("principle section") << 1 << QString() << QString() << QString();
    QTest::newRow("division") << 2 << u"A 農業、林業"_s << QString() << QString();
    QTest::newRow("major group") << 3 << u"A 農業、林業"_s << u"01 農業"_s << QString();
    QTest::newRow("group without body") << 4 << u"A 農業、林業"_s << u"01 農業"_s << u"011 耕種農業"_s;
    QTest::newRow("industry") << 5 << u"A 農業、林業"_s << u"01 農業"_s << u"011 耕種農業"_s;
    QTest::newRow("other division's industry") << 10 << u"B 漁業"_s << u"03 漁業"_s << u"031 海面漁業"_s;
}

void TestMainWindow::showsSelectedEntry()
{
    QFETCH(int, entry);
    QFETCH(QString, division);
    QFETCH(QString, majorGroup);
    QFETCH(QString, group);

    // Coming from another entry makes the bars change; entry 0 comes from 5, since entry 0 is the
    // other's start.
    select(entry == 0 ? 5 : 0); // come from elsewhere, so the bars change
    select(entry);
    QCOMPARE(paneText(RichEdit1), asShown(m_small->Descriptions[entry]));
    QCOMPARE(Panel4->text(), division);
    QCOMPARE(Panel5->text(), majorGroup);
    QCOMPARE(Panel6->text(), group);
    // Browsing colours nothing; only hits are drawn red.
    QVERIFY(redRanges(RichEdit1->document()).isEmpty());
}

void TestMainWindow::expandsOneBranch()
{
    QAbstractItemModel *model = TreeView1->model();
    // Row 0 of the top level is the principles root, so A is row 1 and B row 2.
    const QModelIndex a = model->index(1, 0);
    const QModelIndex b = model->index(2, 0);
    const QModelIndex majorGroup = model->index(0, 0, a);
    const QModelIndex group = model->index(0, 0, majorGroup);

    select(2); // A
    QVERIFY(TreeView1->isExpanded(a));
    // Each press moves one node down, and the branch around the current node stays open.
    for (int step = 0; step < 3; ++step) // down to 01, 011, 0111: the branch stays open
        QTest::keyClick(TreeView1, Qt::Key_Down);
    QCOMPARE(TreeView1->currentIndex().data().toString(), u"0111 米作農業"_s);
    QVERIFY(TreeView1->isExpanded(a) && TreeView1->isExpanded(majorGroup) && TreeView1->isExpanded(group));
    QCOMPARE(paneText(RichEdit1), asShown(m_small->Descriptions[5]));

    QTest::keyClick(TreeView1, Qt::Key_Down); // 0112, a sibling: still inside the branch
    QVERIFY(TreeView1->isExpanded(group));
    // Moving out of A's branch closes all of it, down to the group.
    QTest::keyClick(TreeView1, Qt::Key_Down); // B: the whole A branch closes
    QCOMPARE(TreeView1->currentIndex(), b);
    QVERIFY(TreeView1->isExpanded(b));
    QVERIFY(!TreeView1->isExpanded(a) && !TreeView1->isExpanded(majorGroup) && !TreeView1->isExpanded(group));

    QTest::keyClick(TreeView1, Qt::Key_Left); // collapses B
    QVERIFY(!TreeView1->isExpanded(b));
    QTest::keyClick(TreeView1, Qt::Key_Right); // and the right arrow opens it again
    QVERIFY(TreeView1->isExpanded(b));
    QCOMPARE(TreeView1->currentIndex(), b);
}

void TestMainWindow::editsLabelsOnly()
{
    select(5);
    const QModelIndex node = TreeView1->currentIndex();
    // F2 opens the label editor, which takes the focus.
    QTest::keyClick(TreeView1, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    typeText(editor, u"お米"_s);
    QTest::keyClick(editor, Qt::Key_Return);

    // Only the tree's label changes. The pane, the group bar and the name search below still use
    // the table's own name.
    QTRY_COMPARE(node.data().toString(), u"お米"_s);
    QCOMPARE(paneText(RichEdit1), asShown(m_small->Descriptions[5]));
    QCOMPARE(Panel6->text(), u"011 耕種農業"_s);
    typeInto(Edit1, u"米作"_s);
    QCOMPARE(rows(), QStringList{u"0111 米作農業"_s});
}

void TestMainWindow::tipsCutOffLabels()
{
    select(5); // opens the branch down to "0111 米作農業", four levels deep
    auto *splitter = m_form->findChild<QSplitter *>(u"Splitter2"_s);
    // Narrowed to 150 pixels, so that labels four levels deep are cut off.
    splitter->setSizes({150, splitter->width() - splitter->handleWidth() - 150});
    QTRY_COMPARE(TreeView1->width(), 150);

    const auto tipAt = [this](const QModelIndex &index) {
        const QPoint pos = TreeView1->visualRect(index).center();
        // The tool tip event is sent straight to the viewport, and what QToolTip then shows is the
        // result.
        QHelpEvent help(QEvent::ToolTip, pos, TreeView1->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(TreeView1->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QCOMPARE(tipAt(TreeView1->model()->index(0, 0)), QString()); // "一般原則" fits, and has no English name
    QCOMPARE(tipAt(nodeOf(2)), u"AGRICULTURE AND FORESTRY"_s);   // fits: the English name alone
    QCOMPARE(tipAt(TreeView1->currentIndex()), u"0111 米作農業\nRice farming"_s);
    // Asking over a node that fits hides the tip still showing.
    tipAt(TreeView1->model()->index(0, 0));
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestMainWindow::setsFontSize()
{
    select(5);
    QTextDocument *document = RichEdit1->document();
    // The new size applies to the whole text at once.
    ComboBox1->setCurrentIndex(ComboBox1->findText(u"20"_s));
    // characterCount counts the final paragraph separator, and pointSizeAt reads one past its
    // position, so minus 2 reads the last real character.
    for (int position : {0, 10, static_cast<int>(document->characterCount()) - 2})
        QCOMPARE(pointSizeAt(document, position), 20.0);
    // Applying the size leaves no selection and puts the cursor at the start.
    QVERIFY(!RichEdit1->textCursor().hasSelection());
    QCOMPARE(RichEdit1->textCursor().position(), 0);

    select(10); // text loaded later comes at the new size too
    QCOMPARE(pointSizeAt(document, 5), 20.0);

    // Typing "1" then "4" applies 1 point, then 14.
    ComboBox1->lineEdit()->selectAll();
    // Each keystroke applies at once: "1" is an integer on its own and sets 1 point before "4"
    // makes 14.
    QTest::keyClick(ComboBox1->lineEdit(), Qt::Key_1);
    QCOMPARE(pointSizeAt(document, 5), 1.0);
    QTest::keyClick(ComboBox1->lineEdit(), Qt::Key_4);
    QCOMPARE(ComboBox1->currentText(), u"14"_s);
    QCOMPARE(pointSizeAt(document, 5), 14.0);
    // The widget's own font follows too, not only the text's formats.
    QCOMPARE(RichEdit1->font().pointSize(), 14);
}

void TestMainWindow::rejectsNonIntegerFontSize_data()
{
    QTest::addColumn<QString>("valid"); // typed first, an integer
    // A null string here means the field is emptied with Delete instead of typed into.
    QTest::addColumn<QString>("wrong"); // then this, which makes it none; empty: delete the text
    QTest::addColumn<QString>("shown");
    QTest::newRow("emptied") << QString() << QString() << QString();
    QTest::newRow("letters") << QString() << u"a"_s << u"a"_s;
    QTest::newRow("decimal point") << u"1"_s << u"."_s << u"1."_s;
    QTest::newRow("trailing blank") << u"12"_s << u" "_s << u"12 "_s;
}

void TestMainWindow::rejectsNonIntegerFontSize()
{
    QFETCH(QString, valid);
    QFETCH(QString, wrong);
    QFETCH(QString, shown);
    select(5);
    QLineEdit *field = ComboBox1->lineEdit();
    field->setFocus();
    field->selectAll();
    typeText(field, valid);
    // Noted before the wrong key, to show that the size is kept.
    const double size = pointSizeAt(RichEdit1->document(), 5);

    BoxWatcher box;
    // Armed before the key that opens the box.
    box.arm();
    if (wrong.isEmpty()) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
    } else {
        typeText(field, wrong);
    }
    QVERIFY(box.seen);
    QCOMPARE(box.title, u"産業分類"_s);
    QCOMPARE(box.icon, QMessageBox::Critical);
    // The message quotes the field's whole text: "1" then "." gives '1.'.
    QCOMPARE(box.text, u"'"_s + shown + u"' は整数ではありません."_s);

    // The pane keeps its size and has its whole text selected.
    const QTextCursor cursor = RichEdit1->textCursor();
    QCOMPARE(cursor.selectionStart(), 0);
    // characterCount minus 1 leaves out the final separator, so the selection covers all the text.
    QCOMPARE(cursor.selectionEnd(), RichEdit1->document()->characterCount() - 1);
    QCOMPARE(pointSizeAt(RichEdit1->document(), 5), size);
}

void TestMainWindow::boundsFontSize_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("applied");
    // Out-of-range sizes are clamped to 1 to 200 points, and "$10" is read as hexadecimal: 0x10 =
    // 16.
    QTest::newRow("zero") << u"0"_s << 1.0;
    QTest::newRow("negative") << u"-5"_s << 1.0;
    QTest::newRow("huge") << u"99999999"_s << 200.0;
    QTest::newRow("hexadecimal") << u"$10"_s << 16.0;
}

void TestMainWindow::boundsFontSize()
{
    QFETCH(QString, typed);
    QFETCH(double, applied);
    select(5);
    ComboBox1->lineEdit()->setFocus();
    ComboBox1->lineEdit()->selectAll();
    BoxWatcher box;
    // One character at a time, so every prefix is applied: "-5" passes through "-", which opens
    // the box, then clamps to 1.
    for (QChar c : typed) {
        if (c == u'-' || c == u'$')
            box.arm(); // "-" and "$" alone are not integers yet
        typeText(ComboBox1->lineEdit(), QString(c));
    }
    // The field keeps the text as typed even where the size applied was clamped.
    QCOMPARE(ComboBox1->currentText(), typed);
    QCOMPARE(pointSizeAt(RichEdit1->document(), 5), applied);
    QVERIFY(RichEdit1->isVisible());
    QApplication::processEvents(); // the pane lays out and paints at that size
}

void TestMainWindow::searches_data()
{
    QTest::addColumn<bool>("names");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QStringList>("captions");

    // Name search matches captions in tree order, the division's own caption included.
    QTest::newRow("names") << true << u"農業"_s
                           << QStringList{u"A 農業、林業"_s, u"01 農業"_s, u"011 耕種農業"_s, u"0111 米作農業"_s,
                                          u"0112 野菜作農業"_s};
    // Name search never lists principle entries, though their captions contain the term.
    QTest::newRow("names never hit principles") << true << u"産業"_s << QStringList{};
    QTest::newRow("half-width code") << true << u"0111"_s << QStringList{u"0111 米作農業"_s};
    // Full-width digits do not find half-width codes in name search.
    QTest::newRow("full-width code") << true << u"０１１１"_s << QStringList{};
    QTest::newRow("descriptions") << false << u"水稲"_s << QStringList{u"0111 米作農業"_s};
    // A hit on a principle's description shows as a row with an empty caption.
    QTest::newRow("description of a principle") << false << u"産業"_s << QStringList{QString()};
    // The description search folds case and width, so "ABC" finds the entry whose text has the
    // full-width letters.
    QTest::newRow("case and width") << false << u"ABC"_s << QStringList{u"0112 野菜作農業"_s};
    QTest::newRow("two-byte beside one-byte")
        << false << u"トマト"_s << QStringList{u"0112 野菜作農業"_s, u"0311 底びき網漁業"_s};
    QTest::newRow("nothing") << false << u"漁船"_s << QStringList{};
}

void TestMainWindow::searches()
{
    QFETCH(bool, names);
    QFETCH(QString, term);
    QFETCH(QStringList, captions);

    typeInto(names ? Edit1 : Edit2, term);
    QVERIFY(ListView1->isVisible());
    // The hit list takes the tree's place exactly.
    QCOMPARE(ListView1->geometry(), TreeView1->geometry());
    QCOMPARE(rows(), captions);
    // The count follows a full-width equals sign with spaces.
    QCOMPARE(Label3->text(), u"ヒット件数 ＝ "_s + QString::number(captions.size()));
}

void TestMainWindow::stopsAfterTheLimit_data()
{
    QTest::addColumn<int>("matches");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QString>("label");

    // 200 hits still show the count; from 201 the search stops with 201 rows shown, however many
    // more match.
    QTest::newRow("200") << 200 << 200 << u"ヒット件数 ＝ 200"_s;
    QTest::newRow("201") << 201 << 201 << u"ヒット件数が200を超えるので全てを表示できません。"_s;
    QTest::newRow("250") << 250 << 201 << u"ヒット件数が200を超えるので全てを表示できません。"_s;
}

void TestMainWindow::stopsAfterTheLimit()
{
    QFETCH(int, matches);
    QFETCH(int, rowCount);
    QFETCH(QString, label);

    const auto table = tableWithMatches(matches);
    m_form.reset();
    open(*table);
    // Only industries contain "X" in a table from tableWithMatches.
    typeInto(Edit1, u"X"_s);
    QCOMPARE(ListView1->rowCount(), rowCount);
    QCOMPARE(Label3->text(), label);
    // The rows are the first ones in tree order: with 250 matches the last shown is 作物X200.
    QVERIFY(rows().constLast().endsWith(u"作物X"_s + QString::number(rowCount - 1))); // the last in tree order
    // The box's accessible description carries the same caption as the label.
    QCOMPARE(QAccessible::queryAccessibleInterface(Edit1)->text(QAccessible::Description), label);
}

void TestMainWindow::searchesRealContent()
{
    m_form.reset();
    open(jsic::builtInTable());
    const jsic::ClassificationTable &table = jsic::builtInTable();

    // The rows are the names that contain the term, in tree order.
    QStringList expected;
    // Entry order is tree order, so the expected rows come straight from the names.
    for (int i = 0; i < table.EntryCount; ++i) {
        if (table.ItemNames[i].contains(u"農業"))
            expected.append(table.ItemNames[i].toString());
    }
    // Guards the premise: several rows, and not so many that the limit cuts the list.
    QVERIFY(expected.size() > 1 && expected.size() <= TForm1::HitLimit);
    typeInto(Edit1, u"農業"_s);
    QCOMPARE(rows(), expected);
    QCOMPARE(Label3->text(), u"ヒット件数 ＝ "_s + QString::number(expected.size()));
    QCOMPARE(rows().constFirst(), u"A 農業、林業"_s);

    Edit1->clear();
    // "業" is in well over 200 names.
    typeInto(Edit1, u"業"_s);
    QCOMPARE(ListView1->rowCount(), 201);
    QCOMPARE(Label3->text(), u"ヒット件数が200を超えるので全てを表示できません。"_s);
}

void TestMainWindow::followsTheBoxes()
{
    typeInto(Edit1, u"農業"_s);
    QCOMPARE(ListView1->rowCount(), 5);
    QTest::keyClick(Edit1, Qt::Key_Backspace);
    // Deleting a character searches again at once.
    QCOMPARE(rows().size(), 5); // "農" matches the same items
    QTest::keyClick(Edit1, Qt::Key_Backspace);
    // An empty box hides the list, shows the tree again and clears the count.
    QVERIFY(ListView1->isHidden());
    QVERIFY(TreeView1->isVisible());
    QCOMPARE(Label3->text(), QString());

    typeInto(Edit1, u"漁業"_s);
    // Typing into one box empties the other, so only one search runs at a time.
    typeInto(Edit2, u"水"_s);
    QVERIFY(Edit1->text().isEmpty());
    QVERIFY(ListView1->isVisible());
    QCOMPARE(rows(), QStringList{u"0111 米作農業"_s});
    QCOMPARE(Label3->text(), u"ヒット件数 ＝ 1"_s);

    typeInto(Edit1, u"漁"_s); // and the other way round
    QVERIFY(Edit2->text().isEmpty());
    QCOMPARE(rows(), (QStringList{u"B 漁業"_s, u"03 漁業"_s, u"031 海面漁業"_s, u"0311 底びき網漁業"_s}));
}

void TestMainWindow::clears()
{
    select(5);
    typeInto(Edit2, u"水稲"_s);
    QTest::mouseClick(Button1, Qt::LeftButton);
    QVERIFY(Edit1->text().isEmpty() && Edit2->text().isEmpty());
    QVERIFY(ListView1->isHidden());
    QCOMPARE(QApplication::focusWidget(), Edit1);
    QCOMPARE(TreeView1->currentIndex().data().toString(), u"0111 米作農業"_s);
    QVERIFY(TreeView1->isExpanded(TreeView1->currentIndex().parent()));
    QCOMPARE(Label3->text(), QString());
}

void TestMainWindow::searchesRightClickSelection()
{
    select(7); // "◇漁業を行う事業所" CR LF "をいう。"
    const QString shown = RichEdit1->document()->toRawText();
    QTextCursor cursor = RichEdit1->textCursor();
    const int start = static_cast<int>(shown.indexOf(u"事業所"_s));
    cursor.setPosition(start);
    cursor.setPosition(start + 6, QTextCursor::KeepAnchor); // "事業所", the break, "をい"
    RichEdit1->setTextCursor(cursor);

    const QPoint inside = RichEdit1->viewport()->rect().center();
    // A right click with text selected searches the description box for the selection, the break
    // coming back as CR LF.
    QTest::mouseClick(RichEdit1->viewport(), Qt::RightButton, {}, inside);
    QCOMPARE(Edit2->text(), u"事業所\r\nをい"_s);
    QCOMPARE(rows(), QStringList{u"B 漁業"_s});
    QCOMPARE(RichEdit1->textCursor().selectionStart(), start); // the selection is kept
    QCOMPARE(RichEdit1->textCursor().selectionEnd(), start + 6);
    QVERIFY(!QApplication::activePopupWidget()); // and no menu opened

    // Selecting the hit colours the selected words, across the break.
    ListView1->setFocus();
    ListView1->selectRow(0);
    // The break between the words is drawn in no colour, so the hit shows as two ranges, as
    // occurrenceRanges gives them.
    QCOMPARE(redRanges(RichEdit1->document()), (QList<QPair<int, int>>{{start, start + 3}, {start + 4, start + 6}}));

    // Other buttons do nothing; an empty selection empties the box.
    RichEdit1->setTextCursor(QTextCursor(RichEdit1->document()));
    // A left click with nothing selected leaves the box as it was.
    QTest::mouseClick(RichEdit1->viewport(), Qt::LeftButton, {}, inside);
    QCOMPARE(Edit2->text(), u"事業所\r\nをい"_s);
    RichEdit1->setTextCursor(QTextCursor(RichEdit1->document()));
    // A right click with nothing selected empties the box, which hides the list.
    QTest::mouseClick(RichEdit1->viewport(), Qt::RightButton, {}, inside);
    QVERIFY(Edit2->text().isEmpty());
    QVERIFY(ListView1->isHidden());
}

void TestMainWindow::coloursHits_data()
{
    QTest::addColumn<bool>("names");
    QTest::addColumn<QString>("term");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("entry");

    // Each row names the hit row to click and the small-table entry it leads to.
    QTest::newRow("name in the header line") << true << u"農業"_s << 1 << 3;
    QTest::newRow("header and body") << false << u"水稲"_s << 0 << 5;
    // Entry 6 contains "あああ", so "ああ" is coloured once, not twice.
    QTest::newRow("no overlap") << false << u"ああ"_s << 0 << 6;
    QTest::newRow("case and width") << false << u"ABC"_s << 0 << 6;
    QTest::newRow("principle entry") << false << u"産業"_s << 0 << 1;
}

void TestMainWindow::coloursHits()
{
    QFETCH(bool, names);
    QFETCH(QString, term);
    QFETCH(int, row);
    QFETCH(int, entry);

    typeInto(names ? Edit1 : Edit2, term);
    // The click on the row loads that entry's description with the term coloured.
    QTest::mouseClick(ListView1->viewport(), Qt::LeftButton, {},
                      ListView1->visualRect(ListView1->model()->index(row, 0)).center());

    QCOMPARE(paneText(RichEdit1), asShown(m_small->Descriptions[entry]));
    // The red text must be exactly the plain occurrences of the term.
    const QList<QPair<int, int>> expected = occurrenceRanges(RichEdit1->document(), term);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(redRanges(RichEdit1->document()), expected);
    // The three bars follow the hit's entry, taken from the table by entry number.
    QCOMPARE(Panel4->text(), m_small->DivisionNames[static_cast<size_t>(entry)].toString());
    QCOMPARE(Panel5->text(), m_small->MajorGroupNames[static_cast<size_t>(entry)].toString());
    QCOMPARE(Panel6->text(), m_small->GroupNames[static_cast<size_t>(entry)].toString());
    // The focus stays in the list and the pane shows no selection, so arrow keys keep stepping
    // through hits.
    QCOMPARE(QApplication::focusWidget(), ListView1);
    QVERIFY(!RichEdit1->textCursor().hasSelection());
}

void TestMainWindow::reloadsHitDescriptions()
{
    typeInto(Edit2, u"水稲"_s);
    ListView1->selectRow(0);
    // Three occurrences of 水稲 in entry 5.
    QCOMPARE(redRanges(RichEdit1->document()).size(), 3);

    // A new search hitting the entry shown: its description is loaded afresh, so only the new term
    // is red.
    Edit2->clear();
    typeInto(Edit2, u"陸稲"_s);
    ListView1->selectRow(0);
    QCOMPARE(redRanges(RichEdit1->document()), occurrenceRanges(RichEdit1->document(), u"陸稲"_s));

    // Browsing the tree afterwards shows no colour.
    QTest::mouseClick(Button1, Qt::LeftButton);
    select(6);
    // A description loaded by browsing carries no colour from the last search.
    QVERIFY(redRanges(RichEdit1->document()).isEmpty());
}

void TestMainWindow::stepsThroughHits()
{
    m_form.reset();
    open(jsic::builtInTable());
    typeInto(Edit1, u"農業"_s);
    ListView1->setFocus();
    ListView1->selectRow(0);
    // Each hit is stepped to with Down, the focus staying in the list.
    for (int row = 0; row < ListView1->rowCount(); ++row) {
        if (row > 0)
            QTest::keyClick(ListView1, Qt::Key_Down);
        QCOMPARE(ListView1->currentRow(), row);
        QCOMPARE(QApplication::focusWidget(), ListView1);
        const QList<QPair<int, int>> red = redRanges(RichEdit1->document());
        // Even a hit found by its name has red text, since the header line names the entry.
        QVERIFY2(!red.isEmpty(), qPrintable(ListView1->item(row, 0)->text()));
        QCOMPARE(red, occurrenceRanges(RichEdit1->document(), u"農業"_s));
        // The header line names the entry of the row.
        QVERIFY(RichEdit1->toPlainText().section(u'\n', 0, 0).endsWith(u' ' + ListView1->item(row, 0)->text()));
    }
}

// The middle of the first occurrence of `code` in the pane, in the pane's viewport.
QPoint TestMainWindow::linkPoint(const QString &code) const
{
    // The first occurrence in the raw text; a point of (0, 0) is returned where the code is
    // absent.
    const qsizetype position = RichEdit1->document()->toRawText().indexOf(code);
    if (position < 0)
        return {};
    QTextCursor cursor(RichEdit1->document());
    // The cursor goes to the middle character. For "0112" the caret falls between "01" and "12";
    // for odd lengths such as "0111," it falls before the middle character, and 3 pixels right
    // moves the point onto it.
    cursor.setPosition(static_cast<int>(position + code.size() / 2));
    const QRect caret = RichEdit1->cursorRect(cursor);
    return {caret.left() + (code.size() % 2 ? 3 : 0), caret.center().y()};
}

// The description the pane shows, as the content holds it.
QString TestMainWindow::currentPane() const
{
    // Back to CR LF, so the pane compares directly with the table's descriptions.
    return RichEdit1->toPlainText().replace(u'\n', u"\r\n"_s);
}

void TestMainWindow::followsLinks()
{
    select(10); // "0311 底びき網漁業": "…トマト栽培[0112]；わら工品製造[0111,9999]"
    const QPoint onLink = linkPoint(u"0112"_s);
    // A link's anchor is the number of the entry it leads to: 0112 is entry 6.
    QCOMPARE(RichEdit1->anchorAt(onLink), u"6"_s);
    QCOMPARE(RichEdit1->anchorAt(linkPoint(u"0111,"_s)), u"5"_s);
    QCOMPARE(RichEdit1->anchorAt(linkPoint(u"9999"_s)), QString());    // names no item
    QCOMPARE(RichEdit1->anchorAt(linkPoint(u"0311 底"_s)), QString()); // not in brackets

    // Following a link selects the target node, opens its branch, and updates the bars.
    QTest::mouseClick(RichEdit1->viewport(), Qt::LeftButton, {}, onLink);
    QCOMPARE(currentPane(), m_small->Descriptions[6]);
    QCOMPARE(Panel4->text(), u"A 農業、林業"_s);
    QCOMPARE(Panel5->text(), u"01 農業"_s);
    QCOMPARE(Panel6->text(), u"011 耕種農業"_s);
    QCOMPARE(TreeView1->currentIndex(), nodeOf(6));
    QVERIFY(TreeView1->selectionModel()->isSelected(nodeOf(6)));
    for (int branch : {2, 3, 4})
        QVERIFY(TreeView1->isExpanded(nodeOf(branch)));
    // Entries 7 to 9 are the branch down to the entry that was shown, which closes.
    for (int closed : {7, 8, 9}) // the branch that was open closes
        QVERIFY(!TreeView1->isExpanded(nodeOf(closed)));
}

void TestMainWindow::selectsOverLinks()
{
    select(10);
    // The press starts on a link; dragging from it must select text, not follow the link.
    const QPoint from = linkPoint(u"0112"_s); // from the middle of the link

    const QPoint to = linkPoint(u"；わら"_s);
    QTest::mousePress(RichEdit1->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(RichEdit1->viewport(), to);
    QTest::mouseRelease(RichEdit1->viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(currentPane(), m_small->Descriptions[10]);
    // The selection runs from the middle of the link onward, so it starts at its second half.
    QVERIFY(RichEdit1->textCursor().selectedText().startsWith(u"12]"_s));

    // The selection still searches on a right click.
    QTest::mouseClick(RichEdit1->viewport(), Qt::RightButton, {}, to);
    QVERIFY(Edit2->text().startsWith(u"12]"_s));
    QCOMPARE(rows(), QStringList{u"0311 底びき網漁業"_s});
}

void TestMainWindow::coloursHitsOverLinks()
{
    typeInto(Edit2, u"0112]"_s);
    ListView1->selectRow(0);
    QCOMPARE(currentPane(), m_small->Descriptions[10]);
    QCOMPARE(redRanges(RichEdit1->document()), occurrenceRanges(RichEdit1->document(), u"0112]"_s));
    // Colouring keeps the anchor on the link's text.
    QCOMPARE(RichEdit1->anchorAt(linkPoint(u"0112"_s)), u"6"_s); // red, and still a link

    // A link followed from a hit leaves the search as it is.
    QTest::mouseClick(RichEdit1->viewport(), Qt::LeftButton, {}, linkPoint(u"0112"_s));
    // The link leads away from the hit, yet the search box, the list and the count remain.
    QCOMPARE(currentPane(), m_small->Descriptions[6]);
    QVERIFY(ListView1->isVisible());
    QCOMPARE(Edit2->text(), u"0112]"_s);
    QCOMPARE(Label3->text(), u"ヒット件数 ＝ 1"_s);
}

void TestMainWindow::stepsBackAndForward()
{
    // Both the pane and the tree's current node must agree with the entry.
    const auto shows = [this](int entry) {
        return currentPane() == m_small->Descriptions[entry] && TreeView1->currentIndex() == nodeOf(entry);
    };
    select(10);
    QTest::mouseClick(RichEdit1->viewport(), Qt::LeftButton, {}, linkPoint(u"0112"_s));
    QVERIFY(shows(6));
    // Alt+Left steps back through the shown entries, the start-up text included as the first.
    QTest::keyClick(RichEdit1, Qt::Key_Left, Qt::AltModifier);
    QVERIFY(shows(10));
    QCOMPARE(Panel4->text(), u"B 漁業"_s);
    QTest::keyClick(RichEdit1, Qt::Key_Left, Qt::AltModifier);
    QVERIFY(currentPane() == m_small->Descriptions[0]);        // the help text shown at start
    // At the first step, going back again changes nothing.
    QTest::keyClick(RichEdit1, Qt::Key_Left, Qt::AltModifier); // nothing before it
    QCOMPARE(currentPane(), m_small->Descriptions[0]);
    // The tree takes the history keys too, and the mouse's forward and back buttons do the same.
    QTest::keyClick(TreeView1, Qt::Key_Right, Qt::AltModifier);
    QVERIFY(shows(10));
    QTest::mouseClick(TreeView1->viewport(), Qt::ForwardButton);
    QVERIFY(shows(6));
    QTest::mouseClick(RichEdit1->viewport(), Qt::BackButton);
    QVERIFY(shows(10));

    // A new link after going back drops the steps ahead.
    QTest::mouseClick(RichEdit1->viewport(), Qt::LeftButton, {}, linkPoint(u"0111,"_s));
    QVERIFY(shows(5));
    QTest::keyClick(RichEdit1, Qt::Key_Right, Qt::AltModifier);
    QVERIFY(shows(5));
    QTest::keyClick(RichEdit1, Qt::Key_Left, Qt::AltModifier);
    QVERIFY(shows(10));

    // Hits count as shown entries too.
    typeInto(Edit1, u"野菜"_s);
    // Selecting a hit adds its entry to the history like any other shown entry.
    ListView1->selectRow(0);
    QTest::keyClick(ListView1, Qt::Key_Left, Qt::AltModifier);
    QVERIFY(shows(10));
    QTest::keyClick(ListView1, Qt::Key_Right, Qt::AltModifier);
    QVERIFY(shows(6));
}

void TestMainWindow::copies()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    select(5);
    // Ctrl+C on the tree copies the node's caption.
    QTest::keyClick(TreeView1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), u"0111 米作農業"_s);

    // A hit row copies the node text, even where its caption is empty.
    typeInto(Edit2, u"産業"_s);
    // The principle's hit row, whose caption is empty, still copies the node's caption.
    ListView1->selectRow(0);
    QCOMPARE(ListView1->item(0, 0)->text(), QString());
    QTest::keyClick(ListView1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), u"第１項　産業の定義"_s);
}

void TestMainWindow::copiesFromTheMenu_data()
{
    QTest::addColumn<bool>("fromHits");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("copied"); // none: the item is disabled

    // Line breaks as the platform writes them in plain text: CR LF on Windows, LF elsewhere.
    QString description = u"細分類 0112 野菜作農業\n\n○ABCトマト栽培；ＡＢＣキャベツ栽培；あああ\n"_s;
#ifdef Q_OS_WIN
    // The pane's plain text, with line breaks as the platform writes them.
    description.replace(u"\n"_s, u"\r\n"_s);
#endif
    QTest::newRow("code") << false << 6 << u"コードをコピー"_s << u"0112"_s;
    QTest::newRow("node text") << false << 6 << u"項目名をコピー"_s << u"0112 野菜作農業"_s;
    QTest::newRow("description") << false << 6 << u"説明文をコピー"_s << description;
    QTest::newRow("division code") << false << 2 << u"コードをコピー"_s << u"A"_s;
    // A principle has no code, so the item is disabled and the clipboard keeps its old text.
    QTest::newRow("principle: no code") << false << 1 << u"コードをコピー"_s << QString();
    QTest::newRow("principle node text") << false << 1 << u"項目名をコピー"_s << u"第１項　産業の定義"_s;
    QTest::newRow("hit row code") << true << 6 << u"コードをコピー"_s << u"0112"_s;
    QTest::newRow("hit row description") << true << 6 << u"説明文をコピー"_s << description;
    QTest::newRow("English name") << false << 6 << u"英語名をコピー"_s << u"Vegetable farming"_s;
    QTest::newRow("hit row English name") << true << 6 << u"英語名をコピー"_s << u"Vegetable farming"_s;
    QTest::newRow("principle: no English name") << false << 1 << u"英語名をコピー"_s << QString();
}

void TestMainWindow::copiesFromTheMenu()
{
    QFETCH(bool, fromHits);
    QFETCH(int, entry);
    QFETCH(QString, item);
    QFETCH(QString, copied);

    QAbstractItemView *view = TreeView1;
    QModelIndex index;
    if (fromHits) {
        // From the hit list, row 0 is the 0112 hit.
        typeInto(Edit2, u"トマト"_s); // rows: 0112, 0311
        view = ListView1;
        index = ListView1->model()->index(0, 0);
    } else {
        select(entry);
        index = TreeView1->currentIndex();
    }
    // Seeded so that a disabled item can be shown to leave the clipboard alone.
    QGuiApplication::clipboard()->setText(u"before"_s);
    const QPoint at = view->visualRect(index).center();
    // The menu event is sent straight to the viewport; the menu it opens is then the active popup.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &request);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction *action = nullptr;
    for (QAction *candidate : menu->actions()) {
        if (candidate->text() == item)
            action = candidate;
    }
    QVERIFY(action);
    // A null expected value means disabled; an enabled item is triggered and must copy exactly
    // that text.
    QCOMPARE(action->isEnabled(), !copied.isNull());
    if (action->isEnabled())
        action->trigger();
    // Closed so no popup stays open after the check.
    menu->close();
    QCOMPARE(QGuiApplication::clipboard()->text(), copied.isNull() ? u"before"_s : copied);
}

void TestMainWindow::leadsFromBoxesToTree()
{
    typeInto(Edit2, u"トマト"_s);
    // Down moves from the box into the list, with the first row current and its description shown
    // in colour.
    QTest::keyClick(Edit2, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), ListView1);
    QCOMPARE(ListView1->currentRow(), 0);
    QCOMPARE(currentPane(), m_small->Descriptions[6]);
    QVERIFY(!redRanges(RichEdit1->document()).isEmpty());

    QTest::keyClick(ListView1, Qt::Key_Down);
    QCOMPARE(currentPane(), m_small->Descriptions[10]);
    // Return on a hit ends the search and shows the same entry in the tree, with its branch open
    // and the focus there.
    QTest::keyClick(ListView1, Qt::Key_Return);
    QVERIFY(Edit1->text().isEmpty() && Edit2->text().isEmpty());
    QVERIFY(ListView1->isHidden());
    QCOMPARE(TreeView1->currentIndex(), nodeOf(10));
    QVERIFY(TreeView1->isExpanded(nodeOf(9)));
    QCOMPARE(QApplication::focusWidget(), TreeView1);
    QCOMPARE(currentPane(), m_small->Descriptions[10]);
    QCOMPARE(Panel6->text(), u"031 海面漁業"_s);

    // A double click does the same.
    typeInto(Edit1, u"米作"_s);
    QTest::keyClick(Edit1, Qt::Key_Down);
    const QPoint row = ListView1->visualRect(ListView1->model()->index(0, 0)).center();
    QTest::mouseClick(ListView1->viewport(), Qt::LeftButton, {}, row); // as a mouse sends a double click
    QTest::mouseDClick(ListView1->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseRelease(ListView1->viewport(), Qt::LeftButton, {}, row);
    QVERIFY(ListView1->isHidden() && Edit1->text().isEmpty());
    QCOMPARE(TreeView1->currentIndex(), nodeOf(5));
    QCOMPARE(QApplication::focusWidget(), TreeView1);

    // Down with no rows stays in the box.
    typeInto(Edit1, u"該当なし"_s);
    // With no rows, Down leaves the focus in the box.
    QTest::keyClick(Edit1, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), Edit1);
}

void TestMainWindow::clearsWithEscape()
{
    // Escape in either box empties it, hides the list and puts the focus in the name box.
    for (QLineEdit *box : {Edit1, Edit2}) {
        typeInto(box, u"農"_s);
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(box->text().isEmpty());
        QVERIFY(ListView1->isHidden());
        QCOMPARE(QApplication::focusWidget(), Edit1);
    }
    typeInto(Edit2, u"農"_s);
    QTest::keyClick(Edit2, Qt::Key_Down);
    // Escape in the list ends the search the same way.
    QTest::keyClick(ListView1, Qt::Key_Escape);
    QVERIFY(Edit2->text().isEmpty());
    QVERIFY(ListView1->isHidden());
    QCOMPARE(QApplication::focusWidget(), Edit1);
}

void TestMainWindow::goesToBoxesAndHelp()
{
    typeInto(Edit1, u"農業"_s);
    QTest::keyClick(Edit1, Qt::Key_Down);
    // Ctrl+Shift+F reaches the description box and Ctrl+F the name box, whose text is selected for
    // typing over.
    QTest::keyClick(ListView1, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), Edit2);
    QTest::keyClick(Edit2, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), Edit1);
    QCOMPARE(Edit1->selectedText(), u"農業"_s);

    // F1 shows the start-up text and moves the tree to its root.
    QTest::keyClick(Edit1, Qt::Key_F1);
    QCOMPARE(currentPane(), m_small->Descriptions[0]);
    QCOMPARE(TreeView1->currentIndex(), nodeOf(0));
    QCOMPARE(Panel4->text(), QString());
    // Beside it, the help of what the window does beyond the tree and the two boxes, which the
    // classification's help does not tell.
    auto *help = m_form->findChild<QDialog *>(u"HelpWindow"_s);
    QVERIFY(help && help->isVisible());
    const QString text = help->findChild<QPlainTextEdit *>(u"HelpText"_s)->toPlainText();
    // Each feature must be named in the help text.
    for (const QString &feature : {u"事業内容から探す（Ctrl+E）"_s, u"ファイルを一括符号化（Ctrl+O）"_s, u"Alt+←"_s,
                                   u"英語名"_s, u"jsic-browser code"_s})
        QVERIFY2(text.contains(feature), qPrintable(feature));
    QTest::keyClick(Edit1, Qt::Key_F1); // one window, raised again
    QCOMPARE(m_form->findChildren<QDialog *>(u"HelpWindow"_s).size(), 1);
}

void TestMainWindow::keepsCoveredTreeOutOfFocus()
{
    select(5);
    typeInto(Edit1, u"農業"_s);
    // While hits show, the covered tree is never reached by Tab, however many presses.
    for (int step = 0; step < 12; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != TreeView1);
    }
    TreeView1->setFocus(); // not even when asked
    QVERIFY(!TreeView1->hasFocus());

    // Clear uncovers the tree, which the Tab order reaches again after the bottom-bar controls.
    QTest::mouseClick(Button1, Qt::LeftButton);
    QVERIFY(TreeView1->isEnabled());
    QList<QWidget *> order{Edit1,
                           Edit2,
                           ComboBox1,
                           m_form->findChild<QLineEdit *>(u"BusinessEdit"_s),
                           m_form->findChild<QPushButton *>(u"CodeFileButton"_s),
                           m_form->findChild<QPushButton *>(u"ReviewButton"_s),
                           TreeView1};
    for (qsizetype k = 1; k < order.size(); ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[k]);
    }
    // The tree kept its current node while it was covered.
    QCOMPARE(TreeView1->currentIndex(), nodeOf(5));
}

void TestMainWindow::tipsCutOffHitRows()
{
    typeInto(Edit1, u"農業"_s);
    auto *splitter = m_form->findChild<QSplitter *>(u"Splitter2"_s);
    // Narrowed to 90 pixels so that longer captions are cut off.
    splitter->setSizes({90, splitter->width() - splitter->handleWidth() - 90});
    QTRY_COMPARE(ListView1->width(), 90);
    // As with the tree's tips, the help event is sent straight to the viewport.
    const auto tipAt = [this](int row) {
        const QPoint pos = ListView1->visualRect(ListView1->model()->index(row, 0)).center();
        QHelpEvent help(QEvent::ToolTip, pos, ListView1->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(ListView1->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // A caption that fits shows only its English name; one cut off shows the caption followed by
    // the English name.
    QCOMPARE(tipAt(1), u"AGRICULTURE"_s); // "01 農業" fits
    QCOMPARE(tipAt(4), u"0112 野菜作農業\nVegetable farming"_s);
}

void TestMainWindow::tipsHeaderBarsInEnglish()
{
    select(5);
    // Each bar's tip is the English name of its level.
    QCOMPARE(Panel4->toolTip(), u"AGRICULTURE AND FORESTRY"_s);
    QCOMPARE(Panel5->toolTip(), u"AGRICULTURE"_s);
    QCOMPARE(Panel6->toolTip(), u"CROP FARMING"_s);
    select(7); // a division: its own name, nothing below
    QCOMPARE(Panel4->toolTip(), u"FISHERIES"_s);
    QCOMPARE(Panel5->toolTip(), QString());
    QCOMPARE(Panel6->toolTip(), QString());
    select(1); // principle entries have none
    QCOMPARE(Panel4->toolTip(), QString());
}

void TestMainWindow::searchesNoEnglish()
{
    m_form.reset();
    open(jsic::builtInTable());
    const jsic::ClassificationTable &table = jsic::builtInTable();
    // The code finds its entry, whose English name proves the term is present in the table.
    const QString english = table.EnglishNames[table.entryOfCode(u"0111")].toString();
    QCOMPARE(english, u"Rice farming"_s);
    for (QLineEdit *box : {Edit1, Edit2}) {
        // Neither box searches the English names: no rows and a count of 0.
        typeInto(box, english);
        QCOMPARE(ListView1->rowCount(), 0);
        QCOMPARE(Label3->text(), u"ヒット件数 ＝ 0"_s);
        // Escape ends the search before the other box is tried.
        QTest::keyClick(box, Qt::Key_Escape);
    }
    select(table.entryOfCode(u"0111"));
    QVERIFY(!RichEdit1->toPlainText().contains(english)); // nor does the pane show it
}

namespace {

QAccessibleInterface *accessible(QObject *object)
{
    // A control without an accessible interface stops the run with its name.
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(object);
    if (!interface)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return interface;
}

// The name a reader announces: the control's label where one is tied to it (Qt on Linux names a
// combo box by its value and leaves its name to the label), else its accessible name.
QString announcedName(QWidget *control)
{
    // The first label tied to the control names it; otherwise its own accessible name is used.
    const auto labels = accessible(control)->relations(QAccessible::Label);
    return labels.isEmpty() ? accessible(control)->text(QAccessible::Name)
                            : labels.constFirst().first->text(QAccessible::Name);
}

// The controls that can take the focus now, as Tab reaches them or a click does.
QList<QWidget *> focusableControls(const QWidget *form)
{
    QList<QWidget *> controls;
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        // A widget that hands its focus to a proxy is skipped, so each control is counted once.
        if (widget->isVisibleTo(form) && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus &&
            !widget->focusProxy())
            controls.append(widget);
    }
    return controls;
}

} // namespace

void TestMainWindow::namesFocusableControls()
{
    // The name a reader announces and the role for each control; the font-size box and its field
    // share a name.
    const QList<std::tuple<QWidget *, QString, QAccessible::Role>> expected{
        {Button1, u"Clear"_s, QAccessible::Button},
        {Edit1, u"項目名検索"_s, QAccessible::EditableText},
        {Edit2, u"説明文検索"_s, QAccessible::EditableText},
        {ComboBox1, u"文字の大きさ"_s, QAccessible::ComboBox},
        {ComboBox1->lineEdit(), u"文字の大きさ"_s, QAccessible::EditableText},
        {m_form->findChild<QLineEdit *>(u"BusinessEdit"_s), u"事業内容から探す"_s, QAccessible::EditableText},
        {m_form->findChild<QPushButton *>(u"CodeFileButton"_s), u"ファイルを一括符号化"_s, QAccessible::Button},
        {m_form->findChild<QPushButton *>(u"ReviewButton"_s), u"結果の確認"_s, QAccessible::Button},
        {TreeView1, u"産業分類"_s, QAccessible::Tree},
        {ListView1, u"該当する産業名"_s, QAccessible::Table},
        {RichEdit1, u"説明及び内容例示"_s, QAccessible::StaticText},
    };
    for (const auto &[control, name, role] : expected) {
        QCOMPARE(announcedName(control), name);
        QCOMPARE(accessible(control)->role(), role);
    }

    // Every control that can take the focus has a name, at start and with the hit list showing;
    // the tool tips stay the descriptions.
    for (bool hitsShowing : {false, true}) {
        if (hitsShowing)
            typeInto(Edit1, u"農業"_s);
        const QList<QWidget *> controls = focusableControls(m_form.get());
        QCOMPARE(controls.size(), 9); // the list stands in for the tree
        // The cast gives both arms of the choice one pointer type.
        QVERIFY(controls.contains(hitsShowing ? static_cast<QWidget *>(ListView1) : TreeView1));
        for (QWidget *control : controls)
            QVERIFY2(!announcedName(control).isEmpty(), qPrintable(control->objectName()));
    }
    // The descriptions stay the tool tips, while the names come from the labels.
    QCOMPARE(accessible(Button1)->text(QAccessible::Description), u"検索語欄をクリアします。"_s);
    QCOMPARE(accessible(ComboBox1)->text(QAccessible::Description), u"文字の大きさを変えます。"_s);
}

void TestMainWindow::tiesLabelsToBoxes()
{
    for (const auto &[label, box] : {std::pair{u"Label1"_s, Edit1}, std::pair{u"Label2"_s, Edit2}}) {
        auto *caption = m_form->findChild<QLabel *>(label);
        // Each caption's buddy is its box, and the accessible label relation points at that
        // caption and no other.
        QCOMPARE(caption->buddy(), box);
        const auto labelledBy = accessible(box)->relations(QAccessible::Label);
        QCOMPARE(labelledBy.size(), 1);
        QCOMPARE(labelledBy.constFirst().first->object(), caption);
    }
}

// The pane reads as it shows; the tree's hidden header reads as nothing, not as a number.
void TestMainWindow::readsPaneAndTreeAsShown()
{
    select(10);
    QAccessibleTextInterface *text = accessible(RichEdit1)->textInterface();
    QVERIFY(text);
    // What a reader gets is the plain text shown, link codes and brackets included.
    QCOMPARE(text->text(0, text->characterCount()), RichEdit1->toPlainText());
    QVERIFY(text->text(0, text->characterCount()).contains(u"[0112]"_s));

    QAccessibleInterface *tree = accessible(TreeView1);
    QAccessibleTableInterface *table = tree->tableInterface();
    QVERIFY(table);
    // The tree's first child is its hidden header, which must read as nothing and report itself
    // invisible.
    QAccessibleInterface *header = tree->child(0);
    QVERIFY(header);
    QCOMPARE(header->role(), QAccessible::ColumnHeader);
    QCOMPARE(header->text(QAccessible::Name), QString());
    QVERIFY(header->state().invisible);
    // A bar reads as its own caption.
    QCOMPARE(accessible(Panel5)->text(QAccessible::Name), u"03 漁業"_s);
}

// While hits show, the box searched carries the count as its description; without hits the
// description is the tool tip again.
void TestMainWindow::tellsHitCountInBox()
{
    const auto description = [](QWidget *box) { return accessible(box)->text(QAccessible::Description); };
    typeInto(Edit1, u"農業"_s);
    QCOMPARE(Label3->text(), u"ヒット件数 ＝ 5"_s);
    // The name box's description matches the count while its hits show, and follows a new count as
    // the text changes.
    QCOMPARE(description(Edit1), Label3->text());
    typeText(Edit1, u"X"_s);
    QCOMPARE(description(Edit1), u"ヒット件数 ＝ 0"_s);

    typeInto(Edit2, u"トマト"_s);
    QCOMPARE(description(Edit2), u"ヒット件数 ＝ 2"_s);
    // Searching the other box gives the first one its tool tip back.
    QCOMPARE(description(Edit1), u"産業分類名を検索します。"_s);

    QTest::mouseClick(Button1, Qt::LeftButton);
    // After Clear, with no hits, the description box's tool tip returns too.
    QCOMPARE(description(Edit2), u"産業分類の説明と内容例示を検索します。"_s);
}

// With the pane focused, Tab and Shift+Tab go from link to link, the focused link selected, and
// Enter follows it; past the last link, or in a pane without links, Tab moves on.
void TestMainWindow::followsLinksFromKeyboard()
{
    select(10); // "…[0112]；…[0111,9999]"
    const QImage unfocused = RichEdit1->viewport()->grab().toImage();
    RichEdit1->setFocus(Qt::TabFocusReason);
    // The focus changes how the pane is drawn, so the two pictures differ.
    QVERIFY(RichEdit1->viewport()->grab().toImage() != unfocused); // it shows that it has the focus
    const auto focusedLink = [this] { return RichEdit1->textCursor().selectedText(); };
    // Tab selects the next link's text, from 0112 to 0111, and Shift+Tab goes back.
    QTest::keyClick(RichEdit1, Qt::Key_Tab);
    QCOMPARE(focusedLink(), u"0112"_s);
    QTest::keyClick(RichEdit1, Qt::Key_Tab);
    QCOMPARE(focusedLink(), u"0111"_s);
    QTest::keyClick(RichEdit1, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusedLink(), u"0112"_s);
    QVERIFY(RichEdit1->hasFocus());

    // Enter follows the selected link, which enters the history like a click would.
    QTest::keyClick(RichEdit1, Qt::Key_Return);
    QCOMPARE(currentPane(), m_small->Descriptions[6]);
    QCOMPARE(TreeView1->currentIndex(), nodeOf(6));
    QTest::keyClick(RichEdit1, Qt::Key_Left, Qt::AltModifier); // the link was a step in the history
    QCOMPARE(currentPane(), m_small->Descriptions[10]);

    RichEdit1->setFocus(Qt::TabFocusReason);
    // Past the last of the two links, Tab leaves the pane.
    for (int link = 0; link < 2; ++link)
        QTest::keyClick(RichEdit1, Qt::Key_Tab);
    QTest::keyClick(RichEdit1, Qt::Key_Tab);
    // The pane is last in the Tab order, so the focus wraps to Clear.
    QCOMPARE(QApplication::focusWidget(), Button1); // the pane is last in the tab order

    // In a pane without links, Tab and Shift+Tab move on at once, forward to Clear and back to the
    // tree.
    select(5); // no links
    RichEdit1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(RichEdit1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Button1);
    RichEdit1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(RichEdit1, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), TreeView1);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
