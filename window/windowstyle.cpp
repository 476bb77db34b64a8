/*
 * Sets the looks of the window's controls through palettes and styles: colour roles, the bar
 * green, a selection hidden without focus, and a proxy style that narrows the combo box's arrow
 * and frame so that its edit field stays wide enough.
 */
#include "windowstyle.h"

#include <QProxyStyle>
#include <QStyleOptionComplex>
#include <QWidget>

namespace {

// The selector is 40 pixels wide, as laid out. The style's arrow (16 pixels) and frame (3) would
// leave too little room for "10" in the selector's 16-pixel font; these leave 24.
class CompactComboStyle final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override
    {
        if (control != CC_ComboBox || (part != SC_ComboBoxArrow && part != SC_ComboBoxEditField))
            return QProxyStyle::subControlRect(control, option, part, widget);
        // Example: in a 40-pixel box, a frame of 2 on each side leaves 36, and an arrow of 12
        // leaves an edit field of 24.
        constexpr int arrow = 12;
        constexpr int frame = 2;
        const QRect r = option->rect.adjusted(frame, frame, -frame, -frame);
        // The arrow sits at the right end of the inner rectangle, and visualRect mirrors it to the
        // left for right-to-left layouts.
        const QRect rect = part == SC_ComboBoxArrow ? QRect(r.right() - arrow + 1, r.top(), arrow, r.height())
                                                    : r.adjusted(0, 0, -arrow, 0);
        return visualRect(option->direction, option->rect, rect);
    }
};

} // namespace

void setColours(QWidget *widget, QPalette::ColorRole backgroundRole, const QColor &background,
                QPalette::ColorRole textRole, const QColor &text)
{
    QPalette palette = widget->palette();
    palette.setColor(backgroundRole, background);
    palette.setColor(textRole, text);
    widget->setPalette(palette);
    if (backgroundRole == QPalette::Window)
        widget->setAutoFillBackground(true);
}

QColor barColour()
{
    return QColor(0x66, 0x99, 0x66);
}

void setBarColours(QWidget *bar)
{
    setColours(bar, QPalette::Window, barColour(), QPalette::WindowText, Qt::white);
}

void hideSelectionWithoutFocus(QWidget *widget)
{
    QPalette palette = widget->palette();
    // The Inactive group is what an unfocused widget uses; a NoBrush highlight paints nothing, and
    // the highlighted text keeps the ordinary text colour.
    palette.setBrush(QPalette::Inactive, QPalette::Highlight, QBrush(Qt::NoBrush));
    palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                     QBrush(palette.color(QPalette::Inactive, QPalette::Text), Qt::NoBrush));
    widget->setPalette(palette);
}

void setOwnStyle(QWidget *widget, QStyle *style)
{
    if (!style)
        return;
    // QWidget::setStyle takes no ownership, so the parent ties the style's lifetime to the widget.
    style->setParent(widget);
    widget->setStyle(style);
}

QStyle *compactComboStyle(QStyle *base)
{
    return base ? new CompactComboStyle(base) : nullptr;
}
