/*
 * Replaces an item's tool tip with its full label where the view cuts it off, followed by its own
 * tool tip.
 */
#include "cutofftipdelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

bool CutOffTipDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStringList lines;
    if (index.isValid()) {
        // right() is the last pixel inside, so one is added to get the edge, clipped to the
        // viewport.
        const int visibleRight = std::min(option.rect.right() + 1, view->viewport()->width());
        if (option.rect.left() + sizeHint(option, index).width() > visibleRight)
            lines.append(index.data(Qt::DisplayRole).toString());
        if (const QString tip = index.data(Qt::ToolTipRole).toString(); !tip.isEmpty())
            lines.append(tip);
    }
    // With nothing to show, a tip left from another item is hidden; returning true either way
    // keeps the base class from showing its own.
    if (lines.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), lines.join(u'\n'), view->viewport(), option.rect);
    return true;
}
