#include "builtincontent.h"

#include "suggester.h"
#include "vocabulary.h"

namespace jsic {

const ClassificationTable &ClassificationTable::builtIn()
{
    static const ClassificationTable table(builtInContent());
    return table;
}

const Suggester &Suggester::builtIn()
{
    static const Suggester suggester(ClassificationTable::builtIn(), parseVocabulary(builtInVocabulary()));
    return suggester;
}

} // namespace jsic
