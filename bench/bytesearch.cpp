/*
 * Concatenates a column's texts as UTF-8 into one buffer and records each entry's begin and end
 * byte offsets. It then counts the entries that contain a term using memmem on that buffer.
 */
#include "bytesearch.h"

#include "textcolumn.h"

#include <cstring>

ByteColumn::ByteColumn(const jsic::TextColumn &column)
{
    for (int e = 0; e < column.size(); ++e) {
        m_begin.push_back(m_text.size());
        m_text += column[e].toUtf8().toStdString();
        m_end.push_back(m_text.size());
    }
}

int ByteColumn::search(std::string_view term, int limit) const
{
    int hits = 0;
    size_t from = 0;
    size_t entry = 0;
    const size_t count = m_begin.size();
    while (hits < limit) {
        const void *found = memmem(m_text.data() + from, m_text.size() - from, term.data(), term.size());
        if (!found)
            break;
        const size_t match = static_cast<size_t>(static_cast<const char *>(found) - m_text.data());
        // Skips to the first entry that ends at or after the match's end. If the match ends past
        // every entry, the search stops.
        while (entry < count && m_end[entry] < match + term.size())
            ++entry;
        if (entry == count)
            break;
        // A match that begins before this entry's start straddles a boundary between entries. The
        // search resumes at this entry's start.
        if (m_begin[entry] > match) {
            from = m_begin[entry];
            continue;
        }
        ++hits;
        from = m_end[entry++];
    }
    return hits;
}
