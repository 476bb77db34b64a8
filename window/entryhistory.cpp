/*
 * Keeps the shown entries in a vector with a cursor into it, cutting off what lies ahead on a new
 * visit.
 */
#include "entryhistory.h"

namespace jsic {

void EntryHistory::visit(int entry)
{
    if (!m_entries.empty()) {
        if (m_entries[m_current] == entry)
            return;
        // Drops the steps ahead: going back from 8 to 5 in [3, 5, 8] and then visiting 9 gives [3,
        // 5, 9].
        m_entries.resize(m_current + 1);
    }
    m_entries.push_back(entry);
    m_current = m_entries.size() - 1;
}

std::optional<int> EntryHistory::back()
{
    if (m_entries.empty() || m_current == 0)
        return std::nullopt;
    return m_entries[--m_current];
}

std::optional<int> EntryHistory::forward()
{
    if (m_current + 1 >= m_entries.size())
        return std::nullopt;
    return m_entries[++m_current];
}

} // namespace jsic
