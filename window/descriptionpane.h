#pragma once

#include <QTextBrowser>

#include <vector>

namespace jsic {
struct Link;
class PreviousRevision;
} // namespace jsic

// The description pane: a read-only text view whose links are reached by the keyboard too (Tab and
// Shift+Tab go from link to link, the focused link selected, and Enter follows it; past the last
// link Tab moves on). It has no caret, so while it has the focus it draws the style's focus
// rectangle inside its edge.
class DescriptionPane final : public QTextBrowser
{
    Q_OBJECT

public:
    using QTextBrowser::QTextBrowser;

    // Replaces the text with `text` in the pane's default format (its font and colour), the codes
    // of `links` drawn as links: a current item's to its entry ("17"), one that only `previous`
    // names to "previous:CODE" with the old item in its tool tip. One change to the document, so
    // it is laid out once and the scroll bar does not come and go; the cursor is left to the caller.
    void load(const QString &text, const std::vector<jsic::Link> &links, const jsic::PreviousRevision *previous);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
};
