/*
 * Keeps only the branch of the selected item expanded. A label is shown as a tool tip only where
 * the item's text runs past the viewport's right edge.
 */
#include "singleexpandtreeview.h"

#include <QHelpEvent>
#include <QToolTip>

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
        // Collapses from the old selection upward until reaching a node that contains the new one:
        // moving from R/A/x to R/B/y collapses x and A and stops at R.
        for (QModelIndex node = deselected.indexes().constFirst(); node.isValid() && !isAncestorOrSelf(node, current);
             node = node.parent())
            collapse(node);
    }
    expand(current);
}

bool SingleExpandTreeView::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QTreeView::viewportEvent(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = indexAt(help->pos());
    const QRect rect = visualRect(index);
    const QString label = index.data().toString();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = rect;
    // The delegate's preferred width, counted from the item's left edge, tells whether the label
    // is cut off.
    const int needed = itemDelegateForIndex(index) ? itemDelegateForIndex(index)->sizeHint(option, index).width() : 0;
    if (index.isValid() && rect.left() + needed > viewport()->width())
        QToolTip::showText(help->globalPos(), label, viewport(), rect);
    else
        QToolTip::hideText();
    // Taking the event in every case keeps the base view from showing its own tool tip.
    return true;
}
