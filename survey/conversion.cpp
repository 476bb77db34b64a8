#include "conversion.h"

#include "classificationtable.h"
#include "suggester.h"

using namespace Qt::StringLiterals;

namespace jsic {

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
    for (const Candidate &candidate : suggester.suggest(name, limit).candidates)
        conversion.entries.push_back(candidate.entry);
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
