#pragma once

#include <QStringView>

#include <vector>

namespace jsic {

// One text per entry, all held back to back in one buffer, so that a search runs over the column
// as one string instead of entry by entry.
class TextColumn final
{
public:
    struct Range
    {
        qsizetype begin = 0;
        qsizetype end = 0;
    };

    TextColumn() = default;
    // `ranges` must be in increasing order and must not overlap; an empty range is an empty text.
    TextColumn(QStringView buffer, std::vector<Range> ranges);

    int size() const { return static_cast<int>(m_ranges.size()); }
    QStringView operator[](int entry) const
    {
        const Range &r = m_ranges[static_cast<size_t>(entry)];
        return m_buffer.sliced(r.begin, r.end - r.begin);
    }

    // The entries whose text contains `term`, in increasing order, stopping once `limit` are found.
    // Matching is exact: no case, width or kana folding; a match never spans two entries; an
    // empty term is contained nowhere.
    std::vector<int> search(QStringView term, int limit) const;

private:
    QStringView m_buffer;
    std::vector<Range> m_ranges;
};

} // namespace jsic
