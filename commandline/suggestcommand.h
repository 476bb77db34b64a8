#pragma once

#include <QString>

class QIODevice;

namespace jsic {

class Suggester;

// `jsic-browser suggest`: reads one text per line from `input` and writes to `output`, tab
// separated, a header line "text code1 name1 score1 ... codeN nameN scoreN", then exactly one line
// per input line, in order: the text and up to `top` candidates, the fields of missing candidates
// left empty. CR LF and LF both end a line. A line that is not UTF-8 gets no candidates; a line
// longer than the suggester reads is ranked from its start. Every line not read whole is named
// with its number on `errors`. Tabs and control characters of a text are written as spaces, so
// that each record stays one line of the right number of fields.
//
// Returns the number of lines read.
int writeSuggestions(QIODevice &input, QIODevice &output, QIODevice &errors, int top, const Suggester &suggester);

// The most candidates a line may ask for.
constexpr int MaxTop = 20;

} // namespace jsic
