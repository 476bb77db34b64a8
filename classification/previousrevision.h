#pragma once

#include "contentparser.h"

#include <QString>
#include <QStringView>

#include <span>
#include <vector>

namespace jsic {

class ClassificationTable;
class Suggester;
struct PreviousRevisionContent;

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

    // The list compiled into the program.
    static const PreviousRevision &builtIn();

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

// Where an old code's activity is now: for a code that is the same or renamed, the current item of
// the same code; for one reused for another industry or gone, the industries the suggester ranks
// for its old name, at most `limit`, marked as suggestions.
struct Conversion
{
    std::vector<int> entries; // current entries, the first the likeliest
    bool suggested = false;   // the entries are the suggester's, not the same code
    int sameCode = -1;        // the current item of the same code, if there is one
};
Conversion convertPrevious(const PreviousRevision::Item &item, const ClassificationTable &table,
                           const Suggester &suggester, int limit = 3);

} // namespace jsic
