#pragma once

#include <QStringView>

#include <vector>

namespace jsic {

class ClassificationTable;
class PreviousRevision;

// A run of code characters in square brackets: `length` characters at `position`.
struct CodeSpan
{
    qsizetype position = 0;
    qsizetype length = 0;
};

// How the classification's text refers to other items: a bracket is "[" or "［" up to the next "]"
// or "］" on the same line, and every run of ASCII letters and digits in it is a code, so
// "[0113,0114]", "［2812、2813］" and "[0761又は0794]" hold two each ("×ラーメン店[7624]" one). Whether
// a run names an item is the caller's question.
std::vector<CodeSpan> bracketedCodes(QStringView text);

// Where the first bracket of `text` opens, or -1: in an × example the thing listed ends there.
qsizetype firstBracket(QStringView text);

// A code in a description that names an item: `length` characters at `position`. A code that
// names no current item but one of the previous revision has `entry` -1 and `previous` set.
struct Link
{
    qsizetype position = 0;
    qsizetype length = 0;
    int entry = -1;
    int previous = -1; // an item of the previous revision

    friend bool operator==(const Link &, const Link &) = default;
};

// The codes in square brackets of `text` (see bracketedCodes) that name items of `table`, left to
// right. A run that names no item ("[Clear]", "[8359]") is no link, nor is a code outside brackets or in
// full-width digits.
//
// With `previous`, a run that names no current item but an item of the previous revision
// ("[8359]") is a link to that item.
std::vector<Link> findLinks(QStringView text, const ClassificationTable &table,
                            const PreviousRevision *previous = nullptr);

} // namespace jsic
