#pragma once

#include "previousrevision.h"

#include <QStringList>

#include <vector>

namespace jsic {

class ClassificationTable;
class Suggester;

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

// The columns `convert` adds for an old code: the old name, the relation, the current codes
// (space-separated, the first the likeliest), their names, and "推定" where the codes are the
// ranking's suggestions rather than the same code.
QStringList conversionColumns();
QStringList conversionFields(const PreviousRevision::Item &item, const ClassificationTable &table,
                             const Suggester &suggester);

} // namespace jsic
