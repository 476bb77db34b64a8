/*
 * Splits a description on CR LF and drops the header line. Each later line is tagged with the
 * block its nearest mark opened; an empty line ends the block, so unmarked lines after it belong
 * to none.
 */
#include "descriptionblocks.h"

#include <QString>

#include <optional>

using namespace Qt::StringLiterals;

namespace jsic {

namespace {

std::optional<Block> blockOf(QChar mark)
{
    if (mark == u'◇')
        return Block::Explanation;
    if (mark == u'○')
        return Block::Examples;
    if (mark == u'×')
        return Block::Exclusions;
    return std::nullopt;
}

} // namespace

std::vector<BlockLine> blockLines(QStringView description)
{
    std::vector<BlockLine> lines;
    std::optional<Block> block;
    bool header = true;
    for (QStringView line : description.tokenize(u"\r\n"_s)) {
        if (header) {
            header = false;
            continue;
        }
        if (line.isEmpty()) {
            block.reset();
            continue;
        }
        bool first = false;
        if (const std::optional<Block> opened = blockOf(line.front())) {
            block = opened;
            // The mark is removed from the stored text, and the line is flagged as the block's
            // first.
            line = line.sliced(1);
            first = true;
        }
        if (block)
            lines.push_back({*block, line, first});
    }
    return lines;
}

} // namespace jsic
