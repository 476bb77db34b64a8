#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTableWidget;

namespace jsic {
class ClassificationTable;
class Review;
class SuggesterIndex;
} // namespace jsic

// The review of a coded file, over the window's panes: one record at a time, those marked 要確認
// first (all of them with 全件), its survey fields and its answer in large type, and the
// industries the ranking finds for the answer, numbered 1 to 5 with code, name, how sure and why.
// The selected candidate is shown in the window's tree and description pane with its matched
// words marked.
//
// Keys in the panel: 1 to 5 take that candidate, Enter the selected one, 9 takes 9999 分類不能の
// 産業, 0 leaves the record for later (保留), Page Up and Page Down move between records. Anywhere
// in the window: Ctrl+Enter takes the industry the description pane shows (found through any
// search or the tree), Ctrl+Z takes back the last decision. After a decision the next record not
// decided comes. The count of records left is always shown. Every decision is in the reviewed
// file (and the coding reference, where one is chosen) before the next record shows.
class ReviewPanel final : public QWidget
{
    Q_OBJECT

public:
    // `shownEntry` tells the entry the description pane shows (-1 for none).
    ReviewPanel(const jsic::ClassificationTable &table, jsic::SuggesterIndex *index, std::function<int()> shownEntry,
                QWidget *window);
    ~ReviewPanel() override;

    // Starts reviewing `review`, at its first record not decided, with the candidates focused.
    void start(std::unique_ptr<jsic::Review> review);
    // Opens the review of the coded file at `path` (see jsic::Review::open), asking for the column
    // of the answers where it is not sure and for nothing else; a fault is shown in a message box.
    // With `referencePath`, decisions go into that coding reference. Without a path, asks for the
    // file. False where nothing opened.
    bool open(const QString &path, const QString &column = {}, const QString &referencePath = {});
    // Asks for a coded file and opens it.
    void chooseFile();

    const jsic::Review *review() const { return m_review.get(); }
    // The record shown, or -1.
    int record() const;

Q_SIGNALS:
    // A candidate was selected: show `entry`, marking the terms that matched.
    void candidateSelected(int entry, const QStringList &terms);
    // The review was closed; the panel is hidden.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRecord(int position);
    void showCount();
    void take(const QString &code);
    void takeRow(int row);
    void takeShown();
    void defer();
    void undo();
    void moveBy(int step);
    void goOn();
    void chooseReference();
    void close();
    bool handlesKey(const QKeyEvent *key);
    void say(const QString &text);

    const jsic::ClassificationTable &m_table;
    jsic::SuggesterIndex *m_index = nullptr;
    std::function<int()> m_shownEntry;
    std::unique_ptr<jsic::Review> m_review;
    std::vector<int> m_order; // records, in the order gone through
    int m_position = -1;      // in m_order
    std::vector<int> m_entries;
    std::vector<QStringList> m_terms;

    QLabel *m_file = nullptr;
    QLabel *m_left = nullptr;
    QCheckBox *m_all = nullptr;
    QPushButton *m_reference = nullptr;
    QPushButton *m_close = nullptr;
    QLabel *m_fields = nullptr;
    QLabel *m_answer = nullptr;
    QLabel *m_settled = nullptr;
    QTableWidget *m_candidates = nullptr;
    QPushButton *m_takeShown = nullptr;
    QPushButton *m_unclassifiable = nullptr;
    QPushButton *m_defer = nullptr;
    QPushButton *m_undo = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QLabel *m_status = nullptr;
    QAction *m_takeShownAction = nullptr;
    QAction *m_undoAction = nullptr;
};
