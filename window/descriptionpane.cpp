/*
 * A text browser that draws the style's focus rectangle over its viewport while focused, and loads
 * a description with its codes turned into anchors. Focus changes and scrolling repaint the
 * viewport, so the rectangle appears, disappears and stays at the edge. load() rebuilds the whole
 * document inside one edit block from the text and the link positions.
 */
#include "descriptionpane.h"

#include "links.h"
#include "previousrevision.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QTextCursor>

using namespace Qt::StringLiterals;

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

void DescriptionPane::load(const QString &text, const std::vector<jsic::Link> &links,
                           const jsic::PreviousRevision *previous)
{
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    // Resets the old content's character format, so text inserted without a format of its own
    // starts in the pane's default.
    cursor.setBlockCharFormat(QTextCharFormat());
    const QTextCharFormat plain;
    QTextCharFormat link;
    link.setAnchor(true);
    link.setForeground(palette().color(QPalette::Link));
    link.setFontUnderline(true);
    // A link never holds a line break, so no piece splits a CR LF.
    qsizetype done = 0;
    // Links must come in order of position without overlapping: each plain piece runs from the end
    // of the last link to the start of this one.
    for (const jsic::Link &found : links) {
        cursor.insertText(text.sliced(done, found.position - done), plain);
        if (found.entry >= 0) {
            link.setAnchorHref(QString::number(found.entry));
            // The one link format is reused, so a current item's link must clear the tool tip a
            // previous-revision link left in it.
            link.setToolTip({});
        } else { // a code of the previous revision only: it opens in 事業内容から探す
            const jsic::PreviousRevision::Item old = previous->item(found.previous);
            link.setAnchorHref(u"previous:"_s + old.code.toString());
            link.setToolTip(
                u"前の改定（第13回）のコード: %1 %2（%3）"_s.arg(old.code, old.name, jsic::relationName(old.relation)));
        }
        // The anchor's href is the entry number or "previous:" plus the old code; whoever follows
        // the link must parse one of these two forms.
        cursor.insertText(text.sliced(found.position, found.length), link);
        done = found.position + found.length;
    }
    cursor.insertText(text.sliced(done), plain);
    cursor.endEditBlock();
}
