#pragma once

#include <QTreeView>

// A tree view that keeps one branch open: selecting a node expands it, and the branch of the
// previously selected node collapses unless it contains the new selection.
class SingleExpandTreeView final : public QTreeView
{
    Q_OBJECT

public:
    using QTreeView::QTreeView;

protected:
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
};
