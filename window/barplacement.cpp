/*
 * Keeps one control of a hand-placed bar a fixed margin from the bar's right edge. The constructor
 * works out where the bar's other visible controls end, sets the bar's minimum width from that,
 * and installs itself as the bar's event filter. Each later resize of the bar moves the control
 * sideways and keeps its height on the bar.
 */
#include "barplacement.h"

#include <QEvent>
#include <QLabel>

#include <algorithm>

namespace {

// The width `label` takes with `caption`, as adjustSize() would make it.
int widthWith(const QLabel *label, const QString &caption)
{
    QLabel measure(caption);
    measure.setFont(label->font());
    return measure.sizeHint().width();
}

} // namespace

BarPlacement::BarPlacement(QWidget *control, int margin, int gap, const QLabel *label, const QString &widestCaption)
    : QObject(control), m_control(control), m_margin(margin)
{
    QWidget *bar = control->parentWidget();
    int end = 0; // just past the rightmost other control
    for (const QWidget *child : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child == control || child->isHidden())
            continue;
        // The label counts at the larger of its present width and its width with the widest
        // caption, so a longer caption later still fits. For example, other controls ending at 300
        // with gap 10, control width 80 and margin 8 give a minimum bar width of 398.
        const int width = child == label ? std::max(child->width(), widthWith(label, widestCaption)) : child->width();
        end = std::max(end, child->x() + width);
    }
    bar->setMinimumWidth(end + gap + control->width() + margin);
    bar->installEventFilter(this);
}

bool BarPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == m_control->parentWidget()) {
        const QWidget *bar = m_control->parentWidget();
        m_control->move(bar->width() - m_margin - m_control->width(), m_control->y());
    }
    return QObject::eventFilter(watched, event);
}
