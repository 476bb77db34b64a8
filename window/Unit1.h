#pragma once

#include "entryhistory.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class BusinessSearch;
class DescriptionPane;
class HelpWindow;
class QAbstractItemView;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTreeView;
class ResultList;
class ReviewPanel;

namespace jsic {
class ClassificationTable;
class PreviousRevision;
class Suggester;
class SuggesterIndex;
class TextColumn;
} // namespace jsic

// The program's one window: the classification tree (or, after a search, the hit list) on the
// left, the description of the chosen entry under three header bars on the right, and a bottom
// bar with the two search boxes, the hit count and the font-size selector. Every control has the
// object name of its member.
//
// Beyond searching: the codes in brackets in a description are links to their items; Alt+Left and
// Alt+Right (and the mouse's back and forward buttons) step through the entries shown; Ctrl+C and
// a context menu copy an item's code, node text or description; Down, Enter and Escape lead from
// the search boxes through the hits to the tree; Ctrl+F and Ctrl+Shift+F go to the boxes and F1
// shows the help text.
//
// Under the tree and the description, the box "事業内容から探す" ranks the industries for a
// business described in the user's own words (see BusinessSearch). Above them, while a coded file
// is reviewed, its records and their candidates (see ReviewPanel).
//
// For screen readers every control that takes the focus has an accessible name; the search boxes
// take theirs from their labels, and while hits show, the box searched carries the hit count as its
// accessible description. The description pane's links are reached with Tab.
class TForm1 final : public QWidget
{
    Q_OBJECT

public:
    // A search stops after the first hit beyond this many, so the list holds at most 201 rows.
    static constexpr int HitLimit = 200;

    // `suggester` builds the ranking behind "事業内容から探す", on a thread of its own once the
    // window is up; without it the window ranks over `table` with no vocabulary, built when first
    // asked for. With `previous`, codes of the previous revision can be looked up there, and
    // bracketed codes that only it names are links.
    explicit TForm1(const jsic::ClassificationTable &table, std::function<const jsic::Suggester &()> suggester = {},
                    const jsic::PreviousRevision *previous = nullptr, QWidget *parent = nullptr);
    ~TForm1() override;

    // Colours every occurrence of `term` in the description pane red, left to right and never
    // overlapping. A term holding CR LF matches across a line break.
    void Find_clRed(const QString &term);

    // What builds the ranking behind "事業内容から探す" (tests wait for it to be ready).
    jsic::SuggesterIndex *suggesterIndex() const { return m_index.get(); }
    // The review of a coded file, over the panes while one is open (see ReviewPanel).
    ReviewPanel *reviewPanel() const { return m_review; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void createControls();
    void createBottomBar();
    void createLeftPane();
    void createRightPane();
    void createShortcuts();
    void FormActivate();
    void TreeView1Change();
    void ComboBox1Change();
    void Edit1Change();
    void Edit2Change();
    void Button1Click();
    void RichEdit1MouseUp(Qt::MouseButton button);
    void ListView1SelectItem();

    void search(QLineEdit *box, QLineEdit *otherBox, const jsic::TextColumn &column);
    void showHitList(bool shown);
    void coverTree();
    void showHitCount(QLineEdit *box, const QString &count);
    void showHeaderBars(int entry);
    void setPaneText(const QString &text);
    void loadPane(const QString &text);

    void showEntry(int entry);
    void stepBack();
    void stepForward();
    bool stepsThroughHistory(Qt::MouseButton button);
    bool handlesKey(QObject *watched, const QKeyEvent *key);
    void enterHitList();
    void openHit(int row);
    int entryAt(const QAbstractItemView *view, const QModelIndex &index) const;
    int hitEntry(int row) const; // the entry that row `row` of ListView1 stands for
    void showCopyMenu(const QAbstractItemView *view, QPoint position);
    void createBusinessSearch();
    void createReview();
    int shownEntry() const { return m_shownEntry; }
    void showCandidate(int entry, const QStringList &terms);
    void showMarked(int entry, const std::function<void()> &mark);
    void showTreeEntry();

    const jsic::ClassificationTable &m_table;
    bool m_activated = false;
    QString m_paneText; // what RichEdit1 holds, as it was set
    jsic::EntryHistory m_history;
    std::unique_ptr<jsic::Suggester> m_ownSuggester;
    // Builds the ranking behind "事業内容から探す"; after m_ownSuggester, so that it goes first and a
    // build under way ends before the suggester it builds.
    std::unique_ptr<jsic::SuggesterIndex> m_index;
    bool m_buildIndexEarly = false;
    const jsic::PreviousRevision *m_previous = nullptr;
    BusinessSearch *m_business = nullptr;
    ReviewPanel *m_review = nullptr;
    int m_shownEntry = -1;        // the entry the header bars name
    HelpWindow *m_help = nullptr; // made on the first F1

    // Row r of ListView1 stands for entry HitTable[r + 1]; element 0 is not used.
    std::array<int, HitLimit + 2> HitTable{};

    QSplitter *Splitter2 = nullptr;
    QWidget *panel2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *Button1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QWidget *Panel1 = nullptr;
    QTreeView *TreeView1 = nullptr;
    ResultList *ListView1 = nullptr;
    QWidget *Panel3 = nullptr;
    DescriptionPane *RichEdit1 = nullptr;
    QLabel *Panel4 = nullptr;
    QLabel *Panel5 = nullptr;
    QLabel *Panel6 = nullptr;
};
