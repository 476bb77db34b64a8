#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTextDocument;
class QWidget;

namespace jsic {
class ClassificationTable;
class PreviousRevision;
class Suggester;
} // namespace jsic

// The box "事業内容から探す" and the list of candidates it fills: a business described in the
// user's own words ("ラーメン屋", "うちは小さな居酒屋をやっています") lists the industries that fit,
// best first, as the user types, in a list that covers the tree. Each row gives the code and name,
// its tool tip why it was chosen. Down in the box moves into the list; Enter on a row (Enter in the
// box for the first row) opens that industry; Escape in either clears the box, which hides the list.
class BusinessSearch final : public QObject
{
    Q_OBJECT

public:
    // The rows the list shows at most.
    static constexpr int CandidateLimit = 20;
    // ... and only those that score at least this share of the first's score.
    static constexpr double ListedShare = 0.3;

    // Makes the bar (label and box) under `window`, with Ctrl+E there for the box, and the list in
    // `listParent`; `suggester` gives the ranking on first use.
    // With `previous`, a code of the previous revision typed into the box ("1024") lists that old
    // item, what became of it and the current items that take its activity.
    BusinessSearch(const jsic::ClassificationTable &table, std::function<const jsic::Suggester &()> suggester,
                   const jsic::PreviousRevision *previous, QWidget *window, QWidget *listParent);

    QWidget *bar() const { return m_bar; }
    QLineEdit *box() const { return m_box; }
    QTableWidget *list() const { return m_list; }
    QPushButton *codeFileButton() const { return m_codeFile; }

    void clear();
    // Looks up `code` of the previous revision, as typing it would, with the list focused.
    void showPreviousCode(const QString &code);
    // Text typed into one of `boxes` empties this box, and text typed into this box empties them
    // (through their own text, so that their handlers run).
    void takeTurnsWith(std::initializer_list<QLineEdit *> boxes);
    // Handles the keys of the box and the list; true if the key was taken.
    bool handlesKey(QObject *watched, const QKeyEvent *key);

Q_SIGNALS:
    // The list came or went (it covers the tree while shown).
    void listShown(bool shown);
    // A row was selected: show `entry`, marking the terms that matched.
    void candidateSelected(int entry, const QStringList &terms);
    // Enter on a row, or a double click: show `entry` in the tree.
    void candidateOpened(int entry);

private:
    void rank();
    bool listPrevious(const QString &text);
    void addRow(const QString &text, int entry, const QString &toolTip, const QStringList &terms = {});
    void selectRow();
    void open(int row);

    const jsic::ClassificationTable &m_table;
    std::function<const jsic::Suggester &()> m_suggester;
    const jsic::PreviousRevision *m_previous = nullptr;
    QWidget *m_bar = nullptr;
    QLabel *m_label = nullptr;
    QLineEdit *m_box = nullptr;
    QTableWidget *m_list = nullptr;
    QPushButton *m_codeFile = nullptr;
    std::vector<int> m_entries;       // of the rows
    std::vector<QStringList> m_terms; // of the rows
};

// Marks the spans of `document`'s text whose words are among `terms` (see jsic::markedSpans) with a
// yellow background, leaving the text's other formats as they are.
void markTerms(QTextDocument *document, const QStringList &terms);
