#include "Unit1.h"

#include "barplacement.h"
#include "businesssearch.h"
#include "classificationmodel.h"
#include "classificationtable.h"
#include "copymenu.h"
#include "cutofftipdelegate.h"
#include "descriptionpane.h"
#include "fontchoice.h"
#include "helpwindow.h"
#include "integerconversion.h"
#include "links.h"
#include "namedcontrol.h"
#include "occurrences.h"
#include "previousrevision.h"
#include "resultlist.h"
#include "reviewpanel.h"
#include "singleexpandtreeview.h"
#include "suggester.h"
#include "suggesterindex.h"
#include "textmarks.h"
#include "vocabulary.h"
#include "windowshortcuts.h"
#include "windowstyle.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyleFactory>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QColor clWhite(0xFF, 0xFF, 0xFF);
const QColor clBlack(0x00, 0x00, 0x00);
const QColor clGray(0x80, 0x80, 0x80);
const QColor clSilver(0xC0, 0xC0, 0xC0);
const QColor clMaroon(0x80, 0x00, 0x00);
const QColor clBtnFace(0xF0, 0xF0, 0xF0);
const QColor paneBackground(0xF8, 0xF8, 0xF8);

// Font sizes the selector applies, whatever integer is typed: beyond these a size is either
// invisible or so large that laying out a long description would stall the window.
constexpr int minimumPointSize = 1;
constexpr int maximumPointSize = 200;

// The hit count's longest caption.
constexpr QStringView overLimitCaption = u"ヒット件数が200を超えるので全てを表示できません。";

using fontchoice::gothic;
using fontchoice::proportionalGothic;

// Setting a control's text to the value it holds leaves the control alone (a line edit would
// otherwise lose its selection) and runs no change handler.
void setText(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}

void setCaption(QLabel *label, QStringView caption)
{
    if (label->text() != caption)
        label->setText(caption.toString());
}

// A view of the compiled-in (or test-owned) content, which outlives the window.
QString unowned(QStringView text)
{
    return QString::fromRawData(text.data(), text.size());
}

} // namespace

TForm1::TForm1(const jsic::ClassificationTable &table, std::function<const jsic::Suggester &()> suggester,
               const jsic::PreviousRevision *previous, QWidget *parent)
    : QWidget(parent), m_table(table), m_previous(previous)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"ミルカノ（Q.Orvane　2007.9.19改）"_s);
    setColours(this, QPalette::Window, clWhite, QPalette::WindowText, clBlack);
    setFont(proportionalGothic(12));
    createControls();
    // A ranking given by the caller is built beside the window once it is up (see FormActivate);
    // the window's own, over its table with no vocabulary, when it is first asked for.
    m_buildIndexEarly = static_cast<bool>(suggester);
    if (!suggester) {
        suggester = [this]() -> const jsic::Suggester & {
            if (!m_ownSuggester)
                m_ownSuggester = std::make_unique<jsic::Suggester>(m_table, std::vector<jsic::VocabularyEntry>());
            return *m_ownSuggester;
        };
    }
    m_index = std::make_unique<jsic::SuggesterIndex>(std::move(suggester));
    createBusinessSearch();
    createReview();

    // The bar of "事業内容から探す" adds its height to the window's, so that the panes and the
    // bottom bar keep their sizes.
    resize(829, 453 + m_business->bar()->height());
    if (const QScreen *desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
    Button1->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::createControls()
{
    auto *formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(0);

    Splitter2 = named(new QSplitter(Qt::Horizontal, this), u"Splitter2"_s);
    Splitter2->setHandleWidth(3);
    Splitter2->setChildrenCollapsible(false);
    Splitter2->setOpaqueResize(false);
    panel2 = named(new QWidget(this), u"panel2"_s);
    panel2->setFixedHeight(28);
    setColours(panel2, QPalette::Window, clGray, QPalette::WindowText, clWhite);
    formLayout->addWidget(Splitter2, 1);
    formLayout->addWidget(panel2);
    createBottomBar();
    createLeftPane();
    createRightPane();

    // With no stretch factor, the panes share a wider or narrower window in proportion to their widths.
    Splitter2->setSizes({305, 521});
    setColours(Splitter2->handle(1), QPalette::Window, barColour(), QPalette::WindowText, clBlack);

    setTabOrder(Button1, Edit1);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, ComboBox1);
    setTabOrder(ComboBox1, TreeView1);
    setTabOrder(TreeView1, ListView1);
    setTabOrder(ListView1, RichEdit1);

    for (QObject *watched :
         std::initializer_list<QObject *>{panel2, Edit1, Edit2, TreeView1, ListView1, TreeView1->viewport(),
                                          ListView1->viewport(), RichEdit1->viewport()})
        watched->installEventFilter(this);
    connect(TreeView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TForm1::TreeView1Change);
    connect(ListView1, &ResultList::rowSelected, this, &TForm1::ListView1SelectItem);
    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TForm1::Edit2Change);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ComboBox1, &QComboBox::editTextChanged, this, &TForm1::ComboBox1Change);
    connect(RichEdit1, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
        if (link.scheme() == u"previous")
            m_business->showPreviousCode(link.path());
        else
            showEntry(link.path().toInt());
    });
    connect(ListView1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &row) { openHit(row.row()); });
    for (QAbstractItemView *view : std::initializer_list<QAbstractItemView *>{TreeView1, ListView1}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](QPoint position) { showCopyMenu(view, position); });
    }
    createShortcuts();
}

void TForm1::createShortcuts()
{
    const auto add = [this](QList<QKeySequence> keys, auto handler) {
        auto *action = new QAction(this);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
    };
    add({QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back)}, &TForm1::stepBack);
    add({QKeySequence(Qt::ALT | Qt::Key_Right), QKeySequence(Qt::Key_Forward)}, &TForm1::stepForward);
    const auto focusBox = [](QLineEdit *box) {
        box->setFocus(Qt::ShortcutFocusReason);
        box->selectAll();
    };
    add({QKeySequence(Qt::CTRL | Qt::Key_F)}, [this, focusBox] { focusBox(Edit1); });
    add({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)}, [this, focusBox] { focusBox(Edit2); });
    add({QKeySequence(Qt::Key_F1)}, [this] {
        showEntry(0); // the classification's own help, on the tree and the two boxes
        if (!m_help)
            m_help = new HelpWindow(this); // the rest of the window, beside it
        m_help->show();
        m_help->raise();
    });
    giveWindowShortcutsPrecedence(this);
}

// The bottom bar places its controls by hand, as laid out; only the selector follows the right
// edge, never covering the others (see BarPlacement).
void TForm1::createBottomBar()
{
    Label1 = named(new QLabel(u"項目名検索"_s, panel2), u"Label1"_s);
    Label2 = named(new QLabel(u"説明文検索"_s, panel2), u"Label2"_s);
    Label3 = named(new QLabel(u"ヒット件数"_s, panel2), u"Label3"_s);
    const std::array labels{std::tuple{Label1, QPoint(63, 9), 12}, std::tuple{Label2, QPoint(246, 8), 12},
                            std::tuple{Label3, QPoint(430, 6), 13}};
    for (const auto &[label, place, pixelSize] : labels) {
        label->setFont(proportionalGothic(pixelSize));
        setColours(label, QPalette::Window, clGray, QPalette::WindowText, clWhite);
        label->move(place);
        label->adjustSize();
    }

    Button1 = named(new QPushButton(u"Clear"_s, panel2), u"Button1"_s);
    Button1->setGeometry(1, 1, 48, 28);
    Button1->setToolTip(u"検索語欄をクリアします。"_s);
    Button1->setFont(proportionalGothic(13));
    setColours(Button1, QPalette::Button, clBtnFace, QPalette::ButtonText, clMaroon);

    Edit1 = named(new QLineEdit(panel2), u"Edit1"_s);
    Edit1->setGeometry(134, 4, 89, 20);
    Edit1->setToolTip(u"産業分類名を検索します。"_s);
    Edit2 = named(new QLineEdit(panel2), u"Edit2"_s);
    Edit2->setGeometry(311, 4, 96, 20);
    Edit2->setToolTip(u"産業分類の説明と内容例示を検索します。"_s);
    for (QLineEdit *edit : {Edit1, Edit2})
        setColours(edit, QPalette::Base, clWhite, QPalette::Text, clBlack);
    // The labels name the boxes, for screen readers too.
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit2);

    ComboBox1 = named(new QComboBox(panel2), u"ComboBox1"_s);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setCompleter(nullptr); // "1" must stay "1", not complete to "10"
    for (const QString &size : {u"9"_s, u"10"_s, u"12"_s, u"14"_s, u"16"_s, u"18"_s, u"20"_s})
        ComboBox1->addItem(size);
    for (int i = 0; i < ComboBox1->count(); ++i)
        ComboBox1->setItemData(i, QSize(0, 16), Qt::SizeHintRole);
    ComboBox1->setCurrentIndex(1);
    ComboBox1->setToolTip(u"文字の大きさを変えます。"_s);
    // Its name for screen readers. Qt on Linux names a combo box by its value and leaves its name
    // to the label tied to it: the selector has no caption, so a label that never shows carries it.
    const QString sizeName = u"文字の大きさ"_s;
    ComboBox1->setAccessibleName(sizeName);
    ComboBox1->lineEdit()->setAccessibleName(sizeName);
    auto *sizeLabel = named(new QLabel(sizeName, panel2), u"ComboBox1Label"_s);
    sizeLabel->hide();
    sizeLabel->setBuddy(ComboBox1);
    ComboBox1->setFont(proportionalGothic(16));
    setColours(ComboBox1, QPalette::Base, clWhite, QPalette::Text, clBlack);
    ComboBox1->setGeometry(787, 2, 40, 24);
    setOwnStyle(ComboBox1, compactComboStyle(QStyleFactory::create(u"Windows"_s)));
    new BarPlacement(ComboBox1, 2, 8, Label3, overLimitCaption.toString());
}

// The tree, and the hit list that covers it after a search.
void TForm1::createLeftPane()
{
    Panel1 = named(new QWidget(Splitter2), u"Panel1"_s);
    Panel1->setMinimumWidth(30);
    auto *panel1Layout = new QGridLayout(Panel1);
    panel1Layout->setContentsMargins(0, 0, 0, 0);

    TreeView1 = named(new SingleExpandTreeView(Panel1), u"TreeView1"_s);
    TreeView1->setAccessibleName(u"産業分類"_s);
    TreeView1->setItemDelegate(new CutOffTipDelegate(TreeView1));
    setOwnStyle(TreeView1, QStyleFactory::create(u"Windows"_s)); // dotted lines and [+] buttons
    TreeView1->setModel(new ClassificationModel(m_table, TreeView1));
    TreeView1->setHeaderHidden(true);
    TreeView1->setIndentation(19);
    TreeView1->setRootIsDecorated(true);
    TreeView1->setUniformRowHeights(true);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView1->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    TreeView1->setDragDropMode(QAbstractItemView::NoDragDrop);
    TreeView1->setFont(gothic(13));
    setColours(TreeView1, QPalette::Base, paneBackground, QPalette::Text, clBlack);
    hideSelectionWithoutFocus(TreeView1);
    panel1Layout->addWidget(TreeView1, 0, 0);

    ListView1 = new ResultList(u"ListView1"_s, u"該当する産業名"_s, Panel1);
    setColours(ListView1, QPalette::Base, clBtnFace, QPalette::Text, clMaroon);
    hideSelectionWithoutFocus(ListView1);
    panel1Layout->addWidget(ListView1, 0, 0);
    ListView1->raise();
}

// The three header bars and the description pane under them.
void TForm1::createRightPane()
{
    Panel3 = named(new QWidget(Splitter2), u"Panel3"_s);
    Panel3->setMinimumWidth(30);
    setColours(Panel3, QPalette::Window, QColor(0xEE, 0xFF, 0xDD), QPalette::WindowText, clBlack);
    auto *panel3Layout = new QVBoxLayout(Panel3);
    panel3Layout->setContentsMargins(1, 1, 1, 1);
    panel3Layout->setSpacing(0);
    Panel4 = named(new QLabel(u"大分類"_s, Panel3), u"Panel4"_s);
    Panel5 = named(new QLabel(u"中分類"_s, Panel3), u"Panel5"_s);
    Panel6 = named(new QLabel(u"小分類"_s, Panel3), u"Panel6"_s);
    for (const auto &[bar, height] : {std::pair{Panel4, 16}, std::pair{Panel5, 17}, std::pair{Panel6, 17}}) {
        bar->setFixedHeight(height);
        bar->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        bar->setFont(gothic(13));
        setColours(bar, QPalette::Window, clSilver, QPalette::WindowText, clBlack);
        panel3Layout->addWidget(bar);
    }

    RichEdit1 = named(new DescriptionPane(Panel3), u"RichEdit1"_s);
    RichEdit1->setAccessibleName(u"説明及び内容例示"_s);
    RichEdit1->setReadOnly(true);
    RichEdit1->setOpenLinks(false); // a link shows its item: see showEntry
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                       Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    RichEdit1->setUndoRedoEnabled(false);
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setFrameShape(QFrame::NoFrame);
    RichEdit1->document()->setDocumentMargin(4);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    RichEdit1->setContextMenuPolicy(Qt::PreventContextMenu);
    RichEdit1->setFont(gothic(13));
    setColours(RichEdit1, QPalette::Base, paneBackground, QPalette::Text, clBlack);
    hideSelectionWithoutFocus(RichEdit1);
    panel3Layout->addWidget(RichEdit1, 1);
}

bool TForm1::event(QEvent *event)
{
    // The window becomes active as it is first shown; where no window manager activates it,
    // showing it counts.
    const bool activation = event->type() == QEvent::WindowActivate || event->type() == QEvent::Show;
    if (activation && !m_activated) {
        m_activated = true;
        FormActivate();
    }
    return QWidget::event(event);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (watched == RichEdit1->viewport())
            RichEdit1MouseUp(static_cast<QMouseEvent *>(event)->button());
        break;
    case QEvent::MouseButtonPress:
        if (stepsThroughHistory(static_cast<QMouseEvent *>(event)->button()))
            return true;
        break;
    case QEvent::KeyPress:
        if (handlesKey(watched, static_cast<QKeyEvent *>(event)))
            return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Presses that no control takes (on the bars and labels) come here.
void TForm1::mousePressEvent(QMouseEvent *event)
{
    if (!stepsThroughHistory(event->button()))
        QWidget::mousePressEvent(event);
}

void TForm1::FormActivate()
{
    setPaneText(unowned(m_table.Descriptions[0]));
    m_history.visit(0);
    // The index behind "事業内容から探す" is built beside the window once it is up, so that the
    // first query finds it ready.
    if (m_buildIndexEarly)
        QTimer::singleShot(0, m_index.get(), &jsic::SuggesterIndex::start);
}

void TForm1::TreeView1Change()
{
    const QModelIndexList selected = TreeView1->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    const int entry = ClassificationModel::entryOf(selected.constFirst());
    setPaneText(unowned(m_table.Descriptions[entry]));
    showHeaderBars(entry);
    m_history.visit(entry);
}

void TForm1::ComboBox1Change()
{
    // Selecting the text must not scroll the pane to its end.
    const int scrolled = RichEdit1->verticalScrollBar()->value();
    RichEdit1->selectAll();
    RichEdit1->verticalScrollBar()->setValue(scrolled);
    const QString text = ComboBox1->currentText();
    const std::optional<int> size = jsic::toInteger(text);
    if (!size) {
        QMessageBox::critical(this, QCoreApplication::applicationName(), u"'%1' は整数ではありません."_s.arg(text));
        return;
    }
    const int points = std::clamp(*size, minimumPointSize, maximumPointSize);
    QTextCharFormat format;
    format.setFontPointSize(points);
    RichEdit1->mergeCurrentCharFormat(format);
    QFont font = RichEdit1->font();
    font.setPointSize(points);
    RichEdit1->setFont(font);
    QTextCursor cursor = RichEdit1->textCursor();
    cursor.setPosition(0);
    RichEdit1->setTextCursor(cursor);
}

void TForm1::Edit1Change()
{
    search(Edit1, Edit2, m_table.ItemNames);
}

void TForm1::Edit2Change()
{
    search(Edit2, Edit1, m_table.Descriptions);
}

// Both boxes search alike: whichever gets text clears the other, whose own handler then runs
// nested and stops at once, and the list is refilled from entry 0 on every change.
void TForm1::search(QLineEdit *box, QLineEdit *otherBox, const jsic::TextColumn &column)
{
    showHitList(false);
    setCaption(Label3, {});
    showHitCount(box, {});
    const QString term = box->text();
    if (term.isEmpty())
        return;
    ListView1->setRowCount(0);
    setText(otherBox, {});
    showHitList(true);

    const std::vector<int> hits = column.search(term, HitLimit + 1);
    ListView1->setRowCount(static_cast<int>(hits.size()));
    for (size_t k = 0; k < hits.size(); ++k) {
        HitTable[k + 1] = hits[k];
        auto *row = new QTableWidgetItem(unowned(m_table.ItemNames[hits[k]]));
        if (const QStringView english = m_table.EnglishNames[hits[k]]; !english.isEmpty())
            row->setToolTip(unowned(english));
        ListView1->setItem(static_cast<int>(k), 0, row);
    }
    const int count = static_cast<int>(hits.size());
    setCaption(Label3, count <= HitLimit ? u"ヒット件数 ＝ "_s + QString::number(count) : overLimitCaption.toString());
    Label3->adjustSize();
    showHitCount(box, Label3->text());
}

// A screen reader in the box learns the count from the box's accessible description, which Qt
// reports as changed; without a count the description is the tool tip again.
void TForm1::showHitCount(QLineEdit *box, const QString &count)
{
    box->setAccessibleDescription(count);
}

void TForm1::Button1Click()
{
    setText(Edit1, {});
    setText(Edit2, {});
    Edit1->setFocus();
    showHitList(false);
}

void TForm1::RichEdit1MouseUp(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        setText(Edit2, jsic::toContentForm(RichEdit1->textCursor().selectedText()));
}

void TForm1::ListView1SelectItem()
{
    const int row = ListView1->selectedRow();
    if (row < 0)
        return;
    showMarked(hitEntry(row), [this] {
        if (!Edit1->text().isEmpty())
            Find_clRed(Edit1->text());
        if (!Edit2->text().isEmpty())
            Find_clRed(Edit2->text());
    });
    ListView1->setFocus();
}

// Shows `entry` with the marks `mark` puts on the pane's document: the pane is not repainted
// until the description is loaded and marked, and the document is laid out once, for both. The
// description is loaded afresh even when the pane shows it already, so that no mark of an
// earlier term stays.
void TForm1::showMarked(int entry, const std::function<void()> &mark)
{
    RichEdit1->setUpdatesEnabled(false);
    QTextCursor change(RichEdit1->document());
    change.beginEditBlock();
    loadPane(unowned(m_table.Descriptions[entry]));
    showHeaderBars(entry);
    mark();
    change.endEditBlock();
    RichEdit1->setTextCursor(QTextCursor(RichEdit1->document()));
    RichEdit1->setUpdatesEnabled(true);
    m_history.visit(entry);
}

// Works on the document alone, so that it can run inside the caller's edit block; the view stays
// where the caller puts it.
void TForm1::Find_clRed(const QString &term)
{
    markTermRed(RichEdit1->document(), term);
}

// The list covers the tree while it shows. The covered tree is disabled, so that neither Tab, nor a
// click, nor a key meant for the list reaches it; its selection and branches stay as they are.
void TForm1::showHitList(bool shown)
{
    if (ListView1->isHidden() != shown)
        return;
    if (shown && TreeView1->hasFocus())
        ListView1->setFocus();
    ListView1->setVisible(shown);
    coverTree();
}

// While a list covers the tree (the hit list or the business search's candidates), the tree is
// disabled.
void TForm1::coverTree()
{
    TreeView1->setEnabled(ListView1->isHidden() && (!m_business || m_business->list()->isHidden()));
}

// The bars name the entry's division, major group and group, their tool tips the English names of
// the same; with no entry (-1), the levels themselves, as at start.
void TForm1::showHeaderBars(int entry)
{
    m_shownEntry = entry;
    const std::array bars{Panel4, Panel5, Panel6};
    const std::array names{&m_table.DivisionNames, &m_table.MajorGroupNames, &m_table.GroupNames};
    const std::array<QStringView, 3> levels{u"大分類", u"中分類", u"小分類"};
    for (size_t level = 0; level < bars.size(); ++level) {
        setCaption(bars[level], entry < 0 ? levels[level] : (*names[level])[static_cast<size_t>(entry)]);
        const int ancestor = entry < 0 ? -1 : m_table.ancestor(entry, static_cast<int>(level));
        bars[level]->setToolTip(ancestor < 0 ? QString() : unowned(m_table.EnglishNames[ancestor]));
    }
}

// Sets the pane's text as the control-text rule has it: the text the pane holds already is left
// as it is, colouring included.
void TForm1::setPaneText(const QString &text)
{
    if (text == m_paneText)
        return;
    loadPane(text);
    RichEdit1->setTextCursor(QTextCursor(RichEdit1->document()));
}

// Replaces the pane's text with `text`, the codes that name items drawn as links; the caller
// places the view's cursor.
void TForm1::loadPane(const QString &text)
{
    m_paneText = text;
    RichEdit1->load(text, jsic::findLinks(text, m_table, m_previous), m_previous);
}

// Shows `entry` as selecting its tree node does: the branch down to the node opens (the tree
// closing the one that was open), the node is selected and scrolled to, and the pane and the
// header bars show the entry. Links, history steps, F1 and an opened hit come this way.
void TForm1::showEntry(int entry)
{
    const QModelIndex node = static_cast<const ClassificationModel *>(TreeView1->model())->indexOf(entry);
    if (!node.isValid())
        return;
    for (QModelIndex branch = node.parent(); branch.isValid(); branch = branch.parent())
        TreeView1->expand(branch);
    if (TreeView1->selectionModel()->isSelected(node))
        TreeView1Change(); // the pane may show another entry, from the hit list
    else
        TreeView1->setCurrentIndex(node);
    TreeView1->scrollTo(node);
}

void TForm1::stepBack()
{
    if (const std::optional<int> entry = m_history.back())
        showEntry(*entry);
}

void TForm1::stepForward()
{
    if (const std::optional<int> entry = m_history.forward())
        showEntry(*entry);
}

bool TForm1::stepsThroughHistory(Qt::MouseButton button)
{
    if (button == Qt::BackButton)
        stepBack();
    else if (button == Qt::ForwardButton)
        stepForward();
    else
        return false;
    return true;
}

// Keys that lead from the search boxes through the hits to the tree, and Ctrl+C on the views.
bool TForm1::handlesKey(QObject *watched, const QKeyEvent *key)
{
    const bool inBox = watched == Edit1 || watched == Edit2;
    if ((inBox || watched == ListView1) && key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
        Button1Click();
        return true;
    }
    if (inBox && key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier) {
        enterHitList();
        return true;
    }
    if (watched == ListView1 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        ListView1->currentRow() >= 0) {
        openHit(ListView1->currentRow());
        return true;
    }
    if ((watched == TreeView1 || watched == ListView1) && key->matches(QKeySequence::Copy)) {
        auto *view = static_cast<QAbstractItemView *>(watched);
        if (const int entry = entryAt(view, view->currentIndex()); entry >= 0)
            QGuiApplication::clipboard()->setText(m_table.nodeText(entry).toString());
        return true;
    }
    return false;
}

// Down in a search box: the first hit is selected, shown and takes the focus.
void TForm1::enterHitList()
{
    ListView1->enterFirstRow();
}

// Enter or a double click on a hit: the search is cleared as by "Clear" and the tree, with the
// focus, shows the hit's entry.
void TForm1::openHit(int row)
{
    const int entry = hitEntry(row);
    Button1Click();
    showEntry(entry);
    TreeView1->setFocus();
}

// The entry that a tree node or a hit row stands for; -1 for none.
int TForm1::entryAt(const QAbstractItemView *view, const QModelIndex &index) const
{
    if (!index.isValid())
        return -1;
    return view == TreeView1 ? ClassificationModel::entryOf(index) : hitEntry(index.row());
}

int TForm1::hitEntry(int row) const
{
    return HitTable[static_cast<size_t>(row) + 1];
}

void TForm1::showCopyMenu(const QAbstractItemView *view, QPoint position)
{
    const int entry = entryAt(view, view->indexAt(position));
    if (entry < 0)
        return;
    popUpCopyMenu(m_table, entry, this, view->viewport()->mapToGlobal(position));
}

// The business search's bar lies between the panes and the bottom bar, its list over the tree as
// the hit list's; it and the two search boxes take turns, as the boxes do with each other.
void TForm1::createBusinessSearch()
{
    m_business = new BusinessSearch(m_table, m_index.get(), m_previous, this);
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, m_business->bar());
    static_cast<QGridLayout *>(Panel1->layout())->addWidget(m_business->list(), 0, 0);
    QLineEdit *box = m_business->box();
    ResultList *list = m_business->list();
    setTabOrder(ComboBox1, box);
    setTabOrder(box, m_business->codeFileButton());
    setTabOrder(m_business->codeFileButton(), m_business->reviewButton());
    setTabOrder(m_business->reviewButton(), TreeView1);
    setTabOrder(ListView1, list);
    setTabOrder(list, RichEdit1);
    list->viewport()->installEventFilter(this); // the mouse's back and forward buttons

    connect(m_business, &BusinessSearch::typed, this, [this] {
        setText(Edit1, {});
        setText(Edit2, {});
    });
    for (QLineEdit *edit : {Edit1, Edit2}) {
        connect(edit, &QLineEdit::textChanged, m_business, [this](const QString &text) {
            if (!text.isEmpty())
                m_business->clear();
        });
    }
    connect(m_business, &BusinessSearch::listShown, this, [this](bool shown) {
        if (shown && TreeView1->hasFocus())
            m_business->list()->setFocus();
        coverTree();
    });
    connect(Button1, &QPushButton::clicked, m_business, &BusinessSearch::clear);
    connect(m_business, &BusinessSearch::candidateSelected, this, &TForm1::showCandidate);
    connect(m_business, &BusinessSearch::candidateWithdrawn, this, &TForm1::showTreeEntry);
    connect(m_business, &BusinessSearch::candidateOpened, this, [this](int entry) {
        showEntry(entry);
        TreeView1->setFocus();
    });
}

// The review lies over the panes; its candidates show as the business search's, the tree following.
void TForm1::createReview()
{
    m_review = new ReviewPanel(m_table, m_index.get(), std::bind_front(&TForm1::shownEntry, this), this);
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_review);
    connect(m_review, &ReviewPanel::candidateSelected, m_business, &BusinessSearch::clear);
    connect(m_review, &ReviewPanel::candidateSelected, this, [this](int entry, const QStringList &terms) {
        showEntry(entry);
        showCandidate(entry, terms);
    });
    connect(m_business, &BusinessSearch::reviewRequested, m_review, &ReviewPanel::open);
}

// A candidate's description, with the words that chose it marked, as a hit's is shown with its
// term in red.
void TForm1::showCandidate(int entry, const QStringList &terms)
{
    showMarked(entry, [this, &terms] { markMatchedWords(RichEdit1->document(), terms); });
}

// The pane and the header bars as the tree has them, with no marks: its selected entry, or the help
// text as at start while none is selected. No step in the history.
void TForm1::showTreeEntry()
{
    const QModelIndexList selected = TreeView1->selectionModel()->selectedIndexes();
    const int entry = selected.isEmpty() ? -1 : ClassificationModel::entryOf(selected.constFirst());
    loadPane(unowned(m_table.Descriptions[std::max(entry, 0)]));
    RichEdit1->setTextCursor(QTextCursor(RichEdit1->document()));
    showHeaderBars(entry);
}
