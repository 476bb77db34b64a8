#include "builtin.h"

#include "suggester.h"
#include "vocabulary.h"

namespace jsic {

const ClassificationTable &builtInTable()
{
    static const ClassificationTable table(builtInContent());
    return table;
}

const PreviousRevision &builtInPreviousRevision()
{
    static const PreviousRevision previous(builtInPreviousRevisionContent());
    return previous;
}

const Suggester &builtInSuggester()
{
    static const Suggester suggester(builtInTable(), parseVocabulary(builtInVocabulary()), builtInKanjiVariants());
    return suggester;
}

} // namespace jsic
