#pragma once

#include "relation.h"

#include <QString>
#include <QStringView>

#include <span>
#include <vector>

namespace jsic {

// The previous revision's list as the build compiles it in: every item's code and name back to
// back with offsets (size + 1 of each), and each item's relation to the current revision.
struct PreviousRevisionContent
{
    QStringView codes;
    QStringView names;
    std::span<const int> codeOffsets;
    std::span<const int> nameOffsets;
    std::span<const unsigned char> relations;
};

// The codes and names of the previous revision (13th, 平成25年10月改定, used until March 2024),
// each with what became of its code in the current revision. The relation is inferred by comparing
// the two lists by code and name, not taken from an official table of correspondence.
class PreviousRevision final
{
public:
    struct Item
    {
        QStringView code;
        QStringView name;
        Relation relation = Relation::Gone;
        int level = 0;
    };

    // Views `content`, which must outlive this.
    explicit PreviousRevision(const PreviousRevisionContent &content);

    int size() const { return static_cast<int>(m_relations.size()); }
    Item item(int index) const;
    // The item whose code is `code` ("1024", "A"), or -1. Full-width digits are read as digits.
    int indexOfCode(QStringView code) const;

private:
    QStringView m_codes;
    QStringView m_names;
    std::span<const int> m_codeOffsets;
    std::span<const int> m_nameOffsets;
    std::span<const unsigned char> m_relations;
    std::vector<int> m_byCode; // the items in order of their codes, for lookups
};

// The relation in words, as the window and the command line show it: "同じ", "名称変更",
// "別の産業に再使用", "廃止".
QString relationName(Relation relation);

} // namespace jsic
