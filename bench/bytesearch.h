#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jsic {
class TextColumn;
}

// The floor of a column search: the same texts as UTF-8 bytes in one buffer, searched with
// memmem, with the same rules (a hit counts once per entry, never across entries, stop at limit).
class ByteColumn final
{
public:
    explicit ByteColumn(const jsic::TextColumn &column);

    int search(std::string_view term, int limit) const;
    size_t bytes() const { return m_text.size(); }

private:
    std::string m_text;
    std::vector<size_t> m_begin;
    std::vector<size_t> m_end;
};
