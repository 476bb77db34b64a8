#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace jsic {

// Start positions of `term` in `text`, left to right and never overlapping: each search resumes
// where the previous occurrence ended, so "ああ" in "あああ" is found once, at 0. Matching is
// exact (no case, width or kana folding); an empty term occurs nowhere.
std::vector<qsizetype> findOccurrences(QStringView text, QStringView term);

// A text document holds a line break as one paragraph separator (U+2029) where the content holds
// CR LF. These convert between the two forms, so that a position in the document and a length
// taken from the content count the same characters.
QString toDocumentForm(QStringView text);
QString toContentForm(QStringView documentText);
// The content's CR LF as the platform writes a line break in plain text: LF but on Windows.
QString toPlatformLineBreaks(QStringView text);

} // namespace jsic
