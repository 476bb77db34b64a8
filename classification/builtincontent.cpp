#include "builtincontent.h"

namespace jsic {

const ClassificationTable &ClassificationTable::builtIn()
{
    static const ClassificationTable table(builtInContent());
    return table;
}

} // namespace jsic
