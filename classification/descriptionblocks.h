#pragma once

#include <QStringView>

#include <vector>

namespace jsic {

// The blocks of an item's description: after the header line ("細分類 0111 米作農業") and an empty
// line, blocks separated by an empty line, each opened by its mark: ◇ the explanation, ○ examples
// classified here (separated by "；"), × examples classified elsewhere, each with the codes of
// where it goes in brackets ("×ラーメン店[7624]"). A block's later lines carry no mark.
enum class Block : unsigned char {
    Explanation, // ◇
    Examples,    // ○
    Exclusions,  // ×
};

struct BlockLine
{
    Block block = Block::Explanation;
    QStringView text;   // without its mark
    bool first = false; // the line that opens the block
};

// The lines of `description` that belong to a marked block, in order. Lines before the first mark
// or after an empty line that opens no block (a heading such as "事業所") belong to none.
std::vector<BlockLine> blockLines(QStringView description);

} // namespace jsic
