#pragma once

#include <optional>
#include <vector>

namespace jsic {

// The entries a view has shown, as a web browser keeps its pages: going back and forward moves
// through them, and a new entry shown after going back drops the steps ahead.
class EntryHistory final
{
public:
    // Records that `entry` is shown. Showing the entry that is current again records nothing, so
    // that stepping back and forward, which shows the step's entry, leaves the steps as they are.
    void visit(int entry);

    // The entry before or after the current one, which becomes current; none at either end.
    std::optional<int> back();
    std::optional<int> forward();

private:
    std::vector<int> m_entries;
    size_t m_current = 0; // index into m_entries, when it is not empty
};

} // namespace jsic
