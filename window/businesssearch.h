#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <vector>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class ResultList;

namespace jsic {
class ClassificationTable;
class PreviousRevision;
class SuggesterIndex;
} // namespace jsic

// The box "事業内容から探す" and the list of candidates it fills: a business described in the
// user's own words ("ラーメン屋", "うちは小さな居酒屋をやっています") lists the industries that fit,
// best first, as the user types. Each row gives the code and name, its tool tip why it was chosen;
// where nothing fits, one row says so.
// Down in the box moves into the list; Enter on a row (Enter in the box for the first row) opens
// that industry; Escape in either clears the box, which hides the list. The box says so while the
// ranking's index is still being built, and ranks what was typed once it is ready.
//
// The window places the bar and the list (over its tree) and keeps the other boxes in turn with
// this one through typed() and clear().
class BusinessSearch final : public QObject
{
    Q_OBJECT

public:
    // The rows the list shows at most.
    static constexpr int CandidateLimit = 20;

    // Makes the bar (label, box and the buttons of the file coding and its review) and the list
    // as children of `window`, with Ctrl+E there for the box. With `previous`, a code of the previous revision
    // typed into the box ("1024") lists that old item, what became of it and the current items
    // that take its activity.
    BusinessSearch(const jsic::ClassificationTable &table, jsic::SuggesterIndex *index,
                   const jsic::PreviousRevision *previous, QWidget *window);

    QWidget *bar() const { return m_bar; }
    QLineEdit *box() const { return m_box; }
    ResultList *list() const { return m_list; }
    QPushButton *codeFileButton() const { return m_codeFile; }
    QPushButton *reviewButton() const { return m_review; }

    void clear();
    // Looks up `code` of the previous revision, as typing it would, with the list focused.
    void showPreviousCode(const QString &code);

Q_SIGNALS:
    // Text was typed into the box: the window's other search boxes give way.
    void typed();
    // The list came or went (it covers the tree while shown).
    void listShown(bool shown);
    // A row was selected: show `entry`, marking the terms that matched.
    void candidateSelected(int entry, const QStringList &terms);
    // The candidate last selected is listed no more, the box emptied or nothing fitting what it
    // holds: show what the tree shows instead. Not after the candidate was opened.
    void candidateWithdrawn();
    // Enter on a row, or a double click: show `entry` in the tree.
    void candidateOpened(int entry);
    // The review of a coded file was asked for: of `path` (with its answers in `column`, and
    // decisions into the coding reference `reference` where not empty), or, with no path, of a
    // file the user chooses.
    void reviewRequested(const QString &path, const QString &column, const QString &reference);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rank();
    void showList(bool shown);
    void withdrawCandidate();
    bool listPrevious(const QString &text);
    void addRow(const QString &text, int entry, const QString &toolTip, const QStringList &terms = {});
    void selectRow(int row);
    void open(int row);
    bool handlesKey(QObject *watched, const QKeyEvent *key);

    const jsic::ClassificationTable &m_table;
    jsic::SuggesterIndex *m_index = nullptr;
    const jsic::PreviousRevision *m_previous = nullptr;
    QWidget *m_bar = nullptr;
    QLabel *m_label = nullptr;
    QLineEdit *m_box = nullptr;
    ResultList *m_list = nullptr;
    QPushButton *m_codeFile = nullptr;
    QPushButton *m_review = nullptr;
    std::vector<int> m_entries;       // of the rows
    std::vector<QStringList> m_terms; // of the rows
    bool m_candidateShown = false;    // one was selected, and neither withdrawn nor opened since
};
