#pragma once

#include <QTextBrowser>

// The description pane: a read-only text view whose links are reached by the keyboard too (Tab and
// Shift+Tab go from link to link, the focused link selected, and Enter follows it; past the last
// link Tab moves on). It has no caret, so while it has the focus it draws the style's focus
// rectangle inside its edge.
class DescriptionPane final : public QTextBrowser
{
    Q_OBJECT

public:
    using QTextBrowser::QTextBrowser;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
};
