/*
 * Colours matches in a text document: the jsic helpers find the spans, and each span gets a merged
 * character format, red text for a searched term or a yellow background for matched words.
 */
#include "textmarks.h"

#include "occurrences.h"
#include "suggester.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QColor clRed(0xFF, 0x00, 0x00);
const QColor markColour(0xFF, 0xF0, 0x80);

} // namespace

void markSpans(QTextDocument *document, const std::vector<std::pair<qsizetype, qsizetype>> &spans,
               const QTextCharFormat &format)
{
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (const auto &[position, length] : spans) {
        // Setting the anchor at the start and then extending with KeepAnchor selects just this
        // span, so mergeCharFormat touches nothing else.
        cursor.setPosition(static_cast<int>(position));
        cursor.setPosition(static_cast<int>(position + length), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
}

void markTermRed(QTextDocument *document, const QString &term)
{
    const QString needle = jsic::toDocumentForm(term);
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    for (qsizetype position : jsic::findOccurrences(document->toRawText(), needle))
        spans.emplace_back(position, needle.size());
    QTextCharFormat red;
    red.setForeground(clRed);
    markSpans(document, spans, red);
}

void markMatchedWords(QTextDocument *document, const QStringList &terms)
{
    QTextCharFormat mark;
    mark.setBackground(markColour);
    markSpans(document, jsic::markedSpans(document->toRawText(), terms), mark);
}
