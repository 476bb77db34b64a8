// The content parser on any bytes. A rejected file gets a message and a line within the file; an
// accepted one holds well-formed UTF-8 only, builds a table whose tree agrees with pre-order, whose
// codes find their items, and whose description search and links agree with plain scans.

#include "check.h"
#include "classificationtable.h"
#include "contentparser.h"
#include "links.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

bool isWellFormedUtf8(const std::string &text)
{
    return QString::fromStdString(text).toStdString() == text; // ill-formed bytes do not survive
}

void checkTable(const std::vector<jsic::ParsedEntry> &entries)
{
    const jsic::ClassificationTable table(entries);
    FUZZ_CHECK(table.EntryCount == static_cast<int>(entries.size()));
    int children = 0;
    for (int i = 0; i < table.EntryCount; ++i) {
        FUZZ_CHECK(table.level(i) == entries[static_cast<size_t>(i)].level);
        FUZZ_CHECK(table.child(table.parent(i), table.row(i)) == i);
        FUZZ_CHECK(table.parent(i) < i);
        children += table.childCount(i);
        if (i >= table.principleCount()) {
            const int found = table.entryOfCode(table.code(i));
            FUZZ_CHECK(found >= table.principleCount() && table.code(found) == table.code(i));
        } else {
            FUZZ_CHECK(table.code(i).isEmpty() && table.ItemNames[i].isEmpty());
        }
    }
    FUZZ_CHECK(children + table.childCount(-1) == table.EntryCount);

    // A term taken from the content itself, so that it is found somewhere.
    const QStringView last = table.Descriptions[table.EntryCount - 1];
    const QStringView term = last.sliced(last.size() / 2, std::min<qsizetype>(2, last.size() - last.size() / 2));
    std::vector<int> expected;
    for (int i = 0; i < table.EntryCount && static_cast<int>(expected.size()) < 201; ++i) {
        if (!term.isEmpty() && table.Descriptions[i].contains(term))
            expected.push_back(i);
    }
    FUZZ_CHECK(table.Descriptions.search(term, 201) == expected);

    for (int i = 0; i < table.EntryCount; ++i) {
        const QStringView description = table.Descriptions[i];
        for (const jsic::Link &link : jsic::findLinks(description, table))
            FUZZ_CHECK(description.sliced(link.position, link.length) == table.code(link.entry));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const jsic::ParseResult result = jsic::parseContent(text);
    if (const auto *error = std::get_if<jsic::ParseError>(&result)) {
        FUZZ_CHECK(!error->message.empty());
        FUZZ_CHECK(error->line >= 0 && error->line <= static_cast<int>(std::count(text.begin(), text.end(), '\n')));
        return 0;
    }
    const auto &entries = std::get<std::vector<jsic::ParsedEntry>>(result);
    FUZZ_CHECK(!entries.empty());
    for (const jsic::ParsedEntry &entry : entries)
        FUZZ_CHECK(isWellFormedUtf8(entry.nodeText) && isWellFormedUtf8(entry.description));
    checkTable(entries);
    return 0;
}
