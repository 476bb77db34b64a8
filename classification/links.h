#pragma once

#include <QStringView>

#include <vector>

namespace jsic {

class ClassificationTable;

// A code in a description that names an item: `length` characters at `position`.
struct Link
{
    qsizetype position = 0;
    qsizetype length = 0;
    int entry = -1;

    friend bool operator==(const Link &, const Link &) = default;
};

// The codes in square brackets of `text` that name items of `table`, left to right. A bracket is
// "[" or "［" up to the next "]" or "］" on the same line; every run of ASCII letters and digits
// in it is a code, so "[0113,0114]", "［2812、2813］" and "[0761又は0794]" hold two each. A run
// that names no item ("[Clear]", "[8359]") is no link, nor is a code outside brackets or in
// full-width digits.
std::vector<Link> findLinks(QStringView text, const ClassificationTable &table);

} // namespace jsic
