#pragma once

#include <QObject>

class QLabel;
class QWidget;

// The bottom bar places its controls by hand, as laid out, from its left edge, all but one (the
// font-size box), which keeps its distance from the right edge as the window is resized. This keeps
// that control there, and the bar never so narrow that the control would cover the others: the
// bar's minimum width, and with it the window's, is worked out from where they are and how wide.
class BarPlacement final : public QObject
{
public:
    // Keeps `control` `margin` pixels from the right edge of its parent, the bar, and at least `gap`
    // pixels clear of every other control of the bar. `label`, whose caption changes (a count), is
    // counted as wide as it shows `widestCaption`. The other controls are in their places already.
    BarPlacement(QWidget *control, int margin, int gap, const QLabel *label, const QString &widestCaption);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_control;
    int m_margin;
};
