/*
 * Draws the style's focus rectangle over the viewport after the normal paint while the pane has
 * the focus. It repaints the viewport whenever the focus comes or goes, so the rectangle appears
 * and disappears at once.
 */
#include "descriptionpane.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

void DescriptionPane::paintEvent(QPaintEvent *event)
{
    QTextBrowser::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(viewport());
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = viewport()->rect();
    focus.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

void DescriptionPane::focusInEvent(QFocusEvent *event)
{
    QTextBrowser::focusInEvent(event);
    // Without this repaint the rectangle would wait for some unrelated paint before showing.
    viewport()->update();
}

void DescriptionPane::focusOutEvent(QFocusEvent *event)
{
    QTextBrowser::focusOutEvent(event);
    viewport()->update();
}

// Scrolling moves the pixels drawn, the focus rectangle with them: the pane is drawn afresh instead.
void DescriptionPane::scrollContentsBy(int dx, int dy)
{
    QTextBrowser::scrollContentsBy(dx, dy);
    if (hasFocus())
        viewport()->update();
}
