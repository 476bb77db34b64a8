#include "conversion.h"

#include "classificationtable.h"
#include "suggester.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace jsic {

namespace {

// The revision kept most industries in their major group ("1022 ビール類製造業" is now 1022
// 発泡性酒類製造業, not an organic chemical's クレゾール類製造業): the candidates of the old item's
// major group weigh this much more. (Weighing the item of the same code more as well put "6097
// 中古品小売業（骨とう品を除く）" before 6096 骨とう品小売業 for the old 6097 骨とう品小売業.)
constexpr double sameMajorGroupFactor = 1.5;
// How many candidates are ranked for the old name before these weigh in.
constexpr int rankedForOldName = 20;

} // namespace

Conversion convertPrevious(const PreviousRevision::Item &item, const ClassificationTable &table,
                           const Suggester &suggester, int limit)
{
    Conversion conversion;
    conversion.sameCode = table.entryOfCode(item.code);
    if (item.relation == Relation::Same || item.relation == Relation::Renamed) {
        conversion.entries.push_back(conversion.sameCode);
        return conversion;
    }
    conversion.suggested = true;
    // "その他の療術業": what a residual item was is in the words after "その他の".
    QStringView name = item.name;
    if (const QStringView prefix = residualPrefix(name); !prefix.isEmpty() && name.size() > prefix.size())
        name = name.sliced(prefix.size());
    std::vector<Candidate> candidates = suggester.suggest(name, std::max(limit, rankedForOldName)).candidates;
    const QStringView majorGroup = QStringView(item.code).first(std::min<qsizetype>(2, item.code.size()));
    for (Candidate &candidate : candidates) {
        if (table.code(candidate.entry).startsWith(majorGroup))
            candidate.score *= sameMajorGroupFactor;
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate &a, const Candidate &b) { return a.score > b.score; });
    for (const Candidate &candidate : candidates) {
        if (static_cast<int>(conversion.entries.size()) == limit)
            break;
        conversion.entries.push_back(candidate.entry);
    }
    return conversion;
}

QStringList conversionColumns()
{
    return {u"旧分類名"_s, u"対応"_s, u"新分類コード"_s, u"新分類名"_s, u"推定"_s};
}

QStringList conversionFields(const PreviousRevision::Item &item, const ClassificationTable &table,
                             const Suggester &suggester)
{
    const Conversion conversion = convertPrevious(item, table, suggester);
    QStringList codes;
    QStringList names;
    for (int entry : conversion.entries) {
        codes.append(table.code(entry).toString());
        names.append(table.name(entry).toString());
    }
    return {item.name.toString(), relationName(item.relation), codes.join(u' '), names.join(u'／'),
            conversion.suggested ? u"推定"_s : QString()};
}

} // namespace jsic
