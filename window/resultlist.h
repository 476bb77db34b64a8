#pragma once

#include <QTableWidget>

// The list that covers the tree with search results: the hits of the two search boxes, or the
// candidates of "事業内容から探す". One column of rows in the tree's font, one row selected at a time,
// a row cut off at the edge showing its full text as a tool tip; Tab leaves the list rather than
// moving between its cells.
class ResultList final : public QTableWidget
{
    Q_OBJECT

public:
    // `name` is the object name, `caption` the column's header and the list's accessible name.
    ResultList(const QString &name, const QString &caption, QWidget *parent = nullptr);

    // Down in a box: the first row takes the focus and is selected; selectedRow() is emitted even
    // where it was selected already, so that it is shown again. False where the list is hidden
    // or empty.
    bool enterFirstRow();
    // The row selected, or -1.
    int selectedRow() const;

Q_SIGNALS:
    // A row was selected (by the user, or by enterFirstRow).
    void rowSelected(int row);
};
