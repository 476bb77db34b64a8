/*
 * Each built-in object is a function-local static, built from the compiled-in content on first
 * call and kept for the program's life. The suggester is built on the built-in table.
 */
#include "builtincontent.h"

#include "previousrevision.h"
#include "suggester.h"
#include "vocabulary.h"

namespace jsic {

const ClassificationTable &ClassificationTable::builtIn()
{
    static const ClassificationTable table(builtInContent());
    return table;
}

const PreviousRevision &PreviousRevision::builtIn()
{
    static const PreviousRevision previous(builtInPreviousRevision());
    return previous;
}

const Suggester &Suggester::builtIn()
{
    static const Suggester suggester(ClassificationTable::builtIn(), parseVocabulary(builtInVocabulary()));
    return suggester;
}

} // namespace jsic
