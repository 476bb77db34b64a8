#pragma once

#include <QStringList>

#include <utility>
#include <vector>

class QTextCharFormat;
class QTextDocument;

// Merges `format` into the spans (position, length) of `document`'s text, leaving the text's other
// formats as they are. One edit block, so that the document is laid out once.
void markSpans(QTextDocument *document, const std::vector<std::pair<qsizetype, qsizetype>> &spans,
               const QTextCharFormat &format);

// Every occurrence of `term` in `document` (see jsic::findOccurrences; a term holding CR LF
// matches across a line break) in red: the searched term of the two search boxes.
void markTermRed(QTextDocument *document, const QString &term);

// The spans whose words are among `terms` (see jsic::markedSpans) with a yellow background: the
// words that chose a candidate of "事業内容から探す".
void markMatchedWords(QTextDocument *document, const QStringList &terms);
