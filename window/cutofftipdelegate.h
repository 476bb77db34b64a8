#pragma once

#include <QStyledItemDelegate>

// Draws items as usual; the tool tip of an item shows its label in full where the view's edge
// cuts it off, and the item's own tool tip (Qt::ToolTipRole) under it, if it has one.
class CutOffTipDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};
