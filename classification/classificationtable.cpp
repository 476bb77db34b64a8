/*
 * Builds the tree and search columns of the classification. Both constructors end in build: the
 * vector one first copies its entries into owned buffers with running offsets, and the views point
 * into the table itself. build derives parents, rows and a flat child array from the pre-order
 * levels and counts the principle entries. It then makes the item-name, description, English-name
 * and ancestor-name columns, and sorts the items by code for binary lookup.
 */
#include "classificationtable.h"

#include "contentparser.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace jsic {

ClassificationTable::ClassificationTable(const RawContent &content)
{
    build(content);
}

ClassificationTable::ClassificationTable(const std::vector<ParsedEntry> &entries)
{
    // Each offsets vector starts at 0 and gains one end per entry, giving EntryCount + 1 offsets
    // as RawContent requires.
    m_ownedNodeTextOffsets.push_back(0);
    m_ownedDescriptionOffsets.push_back(0);
    m_ownedEnglishNameOffsets.push_back(0);
    for (const ParsedEntry &entry : entries) {
        m_ownedNodeTexts += QString::fromStdString(entry.nodeText);
        m_ownedDescriptions += QString::fromStdString(entry.description);
        m_ownedEnglishNames += QString::fromStdString(entry.englishName);
        m_ownedLevels.push_back(static_cast<unsigned char>(entry.level));
        m_ownedNodeTextOffsets.push_back(static_cast<int>(m_ownedNodeTexts.size()));
        m_ownedDescriptionOffsets.push_back(static_cast<int>(m_ownedDescriptions.size()));
        m_ownedEnglishNameOffsets.push_back(static_cast<int>(m_ownedEnglishNames.size()));
    }
    // build views these members, so the table itself holds the text that its columns and spans
    // point into.
    build({m_ownedNodeTexts, m_ownedDescriptions, m_ownedEnglishNames, m_ownedLevels, m_ownedNodeTextOffsets,
           m_ownedDescriptionOffsets, m_ownedEnglishNameOffsets});
}

QStringView ClassificationTable::nodeText(int entry) const
{
    const auto e = static_cast<size_t>(entry);
    return m_nodeTexts.sliced(m_nodeTextOffsets[e], m_nodeTextOffsets[e + 1] - m_nodeTextOffsets[e]);
}

QStringView ClassificationTable::code(int entry) const
{
    // Principle entries take the indices below m_principleCount and have no code.
    if (entry < m_principleCount)
        return {};
    const QStringView text = nodeText(entry);
    const qsizetype space = text.indexOf(u' ');
    return space < 0 ? text : text.first(space);
}

QStringView ClassificationTable::name(int entry) const
{
    const QStringView text = nodeText(entry);
    const qsizetype codeSize = code(entry).size();
    // Skips the code and the space after it. The min covers a node text that is the code alone:
    // "0111" has size 4, so the slice starts at 4 and the name is empty.
    return codeSize == 0 ? text : text.sliced(std::min(codeSize + 1, text.size()));
}

QStringView residualPrefix(QStringView name)
{
    for (std::u16string_view prefix : ResidualPrefixes) {
        const QStringView p(prefix.data(), static_cast<qsizetype>(prefix.size()));
        if (name.startsWith(p))
            return p;
    }
    return {};
}

int ClassificationTable::entryOfCode(QStringView code) const
{
    // Binary search over the items sorted by code in build. The comparison is plain UTF-16 order,
    // so full-width digits or a trailing space match nothing.
    const auto found = std::lower_bound(m_itemsByCode.begin(), m_itemsByCode.end(), code,
                                        [this](int entry, QStringView c) { return this->code(entry) < c; });
    return found != m_itemsByCode.end() && this->code(*found) == code ? *found : -1;
}

int ClassificationTable::industryOfCode(QStringView code) const
{
    const int entry = entryOfCode(code);
    return entry >= 0 && level(entry) == IndustryLevel ? entry : -1;
}

int ClassificationTable::ancestor(int entry, int level) const
{
    // Returns -1 for a target level deeper than the entry. Otherwise it climbs parents, and each
    // parent is exactly one level up (see build).
    if (this->level(entry) < level)
        return -1;
    while (this->level(entry) > level)
        entry = parent(entry);
    return entry;
}

int ClassificationTable::childCount(int entry) const
{
    // Slot 0 is the invisible root, so entry e uses slot e + 1 and entry -1 maps to slot 0.
    const auto slot = static_cast<size_t>(entry + 1);
    return m_childBegin[slot + 1] - m_childBegin[slot];
}

int ClassificationTable::child(int entry, int row) const
{
    return m_children[static_cast<size_t>(m_childBegin[static_cast<size_t>(entry + 1)] + row)];
}

void ClassificationTable::build(const RawContent &content)
{
    EntryCount = static_cast<int>(content.levels.size());
    m_nodeTexts = content.nodeTexts;
    m_nodeTextOffsets = content.nodeTextOffsets;
    m_levels = content.levels;

    const auto count = static_cast<size_t>(EntryCount);
    m_parents.assign(count, -1);
    m_rows.assign(count, 0);
    std::vector<int> childCounts(count + 1, 0); // slot 0: the invisible root
    std::array<int, 4> path{-1, -1, -1, -1};    // ancestors-or-self of the current entry by level
    for (size_t i = 0; i < count; ++i) {
        const int level = m_levels[i];
        path[static_cast<size_t>(level)] = static_cast<int>(i);
        // In pre-order, path[level - 1] holds the nearest earlier entry one level up, which is the
        // parent.
        const int parent = level == 0 ? -1 : path[static_cast<size_t>(level) - 1];
        m_parents[i] = parent;
        // The row is the number of siblings already seen under the same parent, counted in the
        // parent's slot.
        m_rows[i] = childCounts[static_cast<size_t>(parent + 1)]++;
    }
    // Prefix sums: slot s's children start at m_childBegin[s], and there are count + 2 values so
    // the last slot has an end. For example, levels 0,1,1,0 give childBegin 0,2,4,4,4,4; the
    // root's children are entries 0 and 3, and entry 0's are entries 1 and 2.
    m_childBegin.assign(count + 2, 0);
    for (size_t slot = 0; slot <= count; ++slot)
        m_childBegin[slot + 1] = m_childBegin[slot] + childCounts[slot];
    m_children.assign(count, 0);
    // Each entry goes to its parent's start plus its row, so siblings keep pre-order.
    for (size_t i = 0; i < count; ++i)
        m_children[static_cast<size_t>(m_childBegin[static_cast<size_t>(m_parents[i] + 1)] + m_rows[i])] =
            static_cast<int>(i);

    // The principle subtree is the first root plus every following entry above level 0. The next
    // level-0 entry is the first division, and empty content gives 0.
    m_principleCount = EntryCount == 0 ? 0 : 1;
    while (m_principleCount < EntryCount && m_levels[static_cast<size_t>(m_principleCount)] > 0)
        ++m_principleCount;

    std::vector<TextColumn::Range> nameRanges(count);
    std::vector<TextColumn::Range> descriptionRanges(count);
    std::vector<TextColumn::Range> englishRanges(count);
    DivisionNames.assign(count, {});
    MajorGroupNames.assign(count, {});
    GroupNames.assign(count, {});
    for (size_t i = 0; i < count; ++i) {
        descriptionRanges[i] = {content.descriptionOffsets[i], content.descriptionOffsets[i + 1]};
        englishRanges[i] = {content.englishNameOffsets[i], content.englishNameOffsets[i + 1]};
        const qsizetype nameBegin = m_nodeTextOffsets[i];
        const bool isItem = static_cast<int>(i) >= m_principleCount;
        // Principle entries get an empty name range, so searches of ItemNames never hit them.
        nameRanges[i] = {nameBegin, isItem ? m_nodeTextOffsets[i + 1] : nameBegin};
        if (!isItem)
            continue;
        const int level = m_levels[i];
        // path is refilled in pre-order as items arrive, so path[0..level] are this item's
        // ancestors-or-self. The first item is a division, so path[0] is never left over from a
        // principle entry.
        path[static_cast<size_t>(level)] = static_cast<int>(i);
        DivisionNames[i] = nodeText(path[0]);
        if (level >= 1)
            MajorGroupNames[i] = nodeText(path[1]);
        if (level >= 2)
            GroupNames[i] = nodeText(path[2]);
    }
    ItemNames = TextColumn(m_nodeTexts, std::move(nameRanges));

    // The items are indices principleCount to EntryCount - 1. They are numbered by iota, then
    // sorted by code for entryOfCode.
    m_itemsByCode.resize(count - static_cast<size_t>(m_principleCount));
    std::iota(m_itemsByCode.begin(), m_itemsByCode.end(), m_principleCount);
    std::sort(m_itemsByCode.begin(), m_itemsByCode.end(), [this](int a, int b) { return code(a) < code(b); });
    Descriptions = TextColumn(content.descriptions, std::move(descriptionRanges));
    EnglishNames = TextColumn(content.englishNames, std::move(englishRanges));
}

} // namespace jsic
