#pragma once

// The looks the window's controls are given as they are made: colours, the selection drawn only
// with the focus, and the compact style of the font-size box.

#include <QPalette>

class QColor;
class QStyle;
class QWidget;

// Sets the two colour roles; a background of the Window role is filled.
void setColours(QWidget *widget, QPalette::ColorRole backgroundRole, const QColor &background,
                QPalette::ColorRole textRole, const QColor &text);

// The green of the bars over the bottom bar and of the splitter between the panes.
QColor barColour();
// A bar in that green, its text white.
void setBarColours(QWidget *bar);

// Draws no selection while the widget lacks the focus; selected text keeps its own colours.
void hideSelectionWithoutFocus(QWidget *widget);

// Gives `widget` a style of its own, owned by it; nothing where `style` is null.
void setOwnStyle(QWidget *widget, QStyle *style);

// A style for the 40-pixel font-size box, leaving room for "10" in its 16-pixel font; built on
// `base`, which it takes.
QStyle *compactComboStyle(QStyle *base);
