#pragma once

// Reads the classification content file: UTF-8 lines of "level<TAB>node text<TAB>description" in
// pre-order, '#' lines being comments. Standard library only, so that the build-time generator can
// use it as well as the program's tests.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace jsic {

struct ParsedEntry
{
    int level = 0;
    std::string nodeText;
    std::string description; // escapes resolved, line breaks as CR LF
    int line = 0;            // line of the content file, counted from 1
    std::string englishName; // empty for the principle entries, and until addEnglishNames
};

struct ParseError
{
    int line = 0; // 0 when the fault is the file as a whole
    std::string message;
};

using ParseResult = std::variant<std::vector<ParsedEntry>, ParseError>;

// Checks the whole file: the tree shape (a first entry at level 0, no level jump of more than one,
// no classification item above level 3 without children), the codes (letter, two, three or four
// digits by level, a group's or industry's code beginning with its parent's), each item's header
// line ("小分類 011 耕種農業"), the escapes, and that every description and the file itself end
// with a line break. The first root is the general-principles root and carries no code.
ParseResult parseContent(std::string_view text);

// Reads the English names file, "code<TAB>name" lines ('#' lines being comments) in the order of
// the classification items of `entries`, one for each, and gives every item its name. Returns the
// first fault: a malformed line, a code that names no item, is repeated or out of order, or an
// item left without a name (at the line where its name was due, or as a fault of the whole file
// when the names end early).
std::optional<ParseError> addEnglishNames(std::string_view text, std::vector<ParsedEntry> &entries);

// "file:line: message", the form compilers use, so that editors can jump to the line.
std::string formatError(std::string_view fileName, const ParseError &error);

} // namespace jsic
