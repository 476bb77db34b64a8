#pragma once

// Reads the classification content file: UTF-8 lines of "level<TAB>node text<TAB>description" in
// pre-order, '#' lines being comments. Standard library only, so that the build-time generator can
// use it as well as the program's tests.

#include "relation.h"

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

// An item of the previous revision (13th, 2013) and what became of its code in the current one.
struct PreviousItem
{
    std::string code;
    std::string name;
    int level = 0; // 0 division, 1 major group, 2 group, 3 industry, from the code's form
    int line = 0;
    Relation relation = Relation::Gone;
};

using PreviousResult = std::variant<std::vector<PreviousItem>, ParseError>;

// Reads the previous revision's list, "code<TAB>name" lines ('#' lines being comments) in the
// order of that classification. Returns the first fault: a malformed line, a code of the wrong
// form (a capital letter, or two, three or four digits), one that does not begin with its
// parent's code or skips a level, a code repeated, or one out of order.
PreviousResult parsePreviousRevision(std::string_view text);

// Sets each item's relation to the current items of `entries`. Names are compared with commas
// ("，" and "、") and full-width letters, digits and brackets folded; a different name still
// shares its main words when, with bracketed remarks left out, the two names have at least half
// of their character pairs in common or one holds the other ("管理，補助的経済活動を行う事業所
// （01農業）" and "管理、補助的経済活動を行う事業所").
void relatePreviousRevision(std::vector<PreviousItem> &items, const std::vector<ParsedEntry> &entries);

// "file:line: message", the form compilers use, so that editors can jump to the line.
std::string formatError(std::string_view fileName, const ParseError &error);

} // namespace jsic
