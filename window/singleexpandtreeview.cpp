/*
 * Keeps a single branch open: each selection folds the old node's branch back to the nearest
 * ancestor holding the new node, then expands that node.
 */
#include "singleexpandtreeview.h"

namespace {

bool isAncestorOrSelf(const QModelIndex &node, QModelIndex descendant)
{
    for (; descendant.isValid(); descendant = descendant.parent()) {
        if (descendant == node)
            return true;
    }
    return false;
}

} // namespace

void SingleExpandTreeView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    if (selected.isEmpty())
        return;
    const QModelIndex current = selected.indexes().constFirst();
    if (!deselected.isEmpty()) {
        // Example: moving from A/B/C to A/D collapses C and then B, and stops at A because A
        // contains D.
        for (QModelIndex node = deselected.indexes().constFirst(); node.isValid() && !isAncestorOrSelf(node, current);
             node = node.parent())
            collapse(node);
    }
    expand(current);
}
