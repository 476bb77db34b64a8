/*
 * Keeps many texts back to back in one buffer with a start and end per entry, so search can scan
 * the whole buffer once and map each match back to the entry holding it.
 */
#include "textcolumn.h"

#include "findtext.h"

namespace jsic {

TextColumn::TextColumn(QStringView buffer, std::vector<Range> ranges) : m_buffer(buffer), m_ranges(std::move(ranges)) {}

std::vector<int> TextColumn::search(QStringView term, int limit) const
{
    std::vector<int> hits;
    if (term.isEmpty() || m_ranges.empty())
        return hits;

    const qsizetype count = static_cast<qsizetype>(m_ranges.size());
    qsizetype entry = 0;
    qsizetype from = m_ranges.front().begin;
    while (static_cast<int>(hits.size()) < limit) {
        const qsizetype match = findText(m_buffer, term, from);
        if (match < 0)
            break;
        const qsizetype matchEnd = match + term.size();
        // Skips entries that end before the match does; with ranges [0,3) and [3,6) in "abcabc",
        // the term "ca" matches at 2, ends at 4, and lands on entry 1.
        while (entry < count && m_ranges[entry].end < matchEnd)
            ++entry;
        if (entry == count)
            break;
        // In that example entry 1 begins at 3, after the match at 2, so nothing is recorded and
        // the scan resumes at 3.
        if (m_ranges[entry].begin > match) {
            // The match starts in an earlier entry and runs into this one (or into a gap).
            from = m_ranges[entry].begin;
            continue;
        }
        hits.push_back(static_cast<int>(entry));
        // Resuming at this entry's end and moving past it records each entry once, however often
        // it matches.
        from = m_ranges[entry].end;
        ++entry;
        if (entry == count)
            break;
    }
    return hits;
}

} // namespace jsic
