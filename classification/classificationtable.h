#pragma once

#include "textcolumn.h"

#include <QString>
#include <QStringView>

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace jsic {

struct ParsedEntry;

// The levels of the classification items: divisions (大分類, a letter), major groups (中分類, two
// digits), groups (小分類, three) and industries (細分類, four), the items a business is coded to.
constexpr int DivisionLevel = 0;
constexpr int MajorGroupLevel = 1;
constexpr int GroupLevel = 2;
constexpr int IndustryLevel = 3;

// A residual item's name begins with one of these ("その他の療術業", "他に分類されない製造業"): the
// item takes what no other item beside it takes, so it yields to one that fits as well.
constexpr std::array<std::u16string_view, 2> ResidualPrefixes{u"その他の", u"他に分類されない"};

// The prefix of ResidualPrefixes that `name` begins with; empty for the name of a specific item.
QStringView residualPrefix(QStringView name);

// The content as the build compiles it in: every entry's node text, description and English name
// back to back, with offsets (EntryCount + 1 of each) into those buffers.
struct RawContent
{
    QStringView nodeTexts;
    QStringView descriptions;
    QStringView englishNames;
    std::span<const unsigned char> levels;
    std::span<const int> nodeTextOffsets;
    std::span<const int> descriptionOffsets;
    std::span<const int> englishNameOffsets;
};

// The whole classification, constant once built. Entries are addressed by their pre-order
// position (the entry index). The first root is the general-principles root: it and its subtree
// are the principle entries, which have node texts but no item name and no context columns. Every
// other entry is a classification item: division (level 0), major group, group or industry (3).
class ClassificationTable final
{
public:
    // Views `content`, which must outlive the table.
    explicit ClassificationTable(const RawContent &content);
    // Copies the entries.
    explicit ClassificationTable(const std::vector<ParsedEntry> &entries);

    ClassificationTable(const ClassificationTable &) = delete;
    ClassificationTable &operator=(const ClassificationTable &) = delete;

    int EntryCount = 0;

    TextColumn ItemNames;                     // own node text; empty for principle entries
    TextColumn Descriptions;                  // text of the description pane, CR LF line breaks
    TextColumn EnglishNames;                  // "Rice farming"; empty for principle entries
    std::vector<QStringView> DivisionNames;   // node text of the ancestor-or-self at level 0
    std::vector<QStringView> MajorGroupNames; // ... at level 1, empty above it
    std::vector<QStringView> GroupNames;      // ... at level 2, empty above it

    int level(int entry) const { return m_levels[static_cast<size_t>(entry)]; }
    QStringView nodeText(int entry) const;
    int principleCount() const { return m_principleCount; }

    // An item's code, the node text up to its first space ("0111" of "0111 米作農業"); empty for
    // a principle entry.
    QStringView code(int entry) const;
    // An item's name, the node text after its code ("米作農業" of "0111 米作農業"); the whole node
    // text of a principle entry.
    QStringView name(int entry) const;
    // The item whose code is `code`, or -1. Exact: "０１１１" or "0111 " name nothing.
    int entryOfCode(QStringView code) const;
    // The same for an industry's code alone ("0111", "9999"); -1 for any other code ("011").
    int industryOfCode(QStringView code) const;

    // Tree shape. `parent` is -1 for a root; -1 stands for the invisible root in `childCount`
    // and `child`. `row` is an entry's position among its siblings.
    int parent(int entry) const { return m_parents[static_cast<size_t>(entry)]; }
    // The ancestor-or-self of `entry` at `level`, or -1 where the entry is above that level.
    int ancestor(int entry, int level) const;
    int row(int entry) const { return m_rows[static_cast<size_t>(entry)]; }
    int childCount(int entry) const;
    int child(int entry, int row) const;

private:
    void build(const RawContent &content);

    QString m_ownedNodeTexts;
    QString m_ownedDescriptions;
    QString m_ownedEnglishNames;
    std::vector<unsigned char> m_ownedLevels;
    std::vector<int> m_ownedNodeTextOffsets;
    std::vector<int> m_ownedDescriptionOffsets;
    std::vector<int> m_ownedEnglishNameOffsets;

    QStringView m_nodeTexts;
    std::span<const int> m_nodeTextOffsets;
    std::span<const unsigned char> m_levels;
    std::vector<int> m_parents;
    std::vector<int> m_rows;
    std::vector<int> m_childBegin; // children of entry e at m_children[m_childBegin[e + 1] ...]
    std::vector<int> m_children;
    std::vector<int> m_itemsByCode; // the classification items, in order of their codes
    int m_principleCount = 0;
};

} // namespace jsic
