/*
 * Parses the three text inputs of the classification (the content file, the English names and the
 * previous revision's list) and relates the previous codes to the current items. Each parser walks
 * its text through DataLines, which skips blank and '#' lines but counts every line, and stops at
 * the first fault. That fault is a ParseError whose line is 0 when the whole file is at fault.
 * addEnglishNames must run on the entries that parseContent returned, because it matches its lines
 * against their codes in order and writes englishName into them. relatePreviousRevision then
 * compares the old items with those entries through foldedName and shareMainWords.
 */
#include "contentparser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

namespace jsic {

namespace {

// Indexed by level 0 to 3. parseContent uses it to build the header line that each item's
// description must begin with.
constexpr std::array<std::string_view, 4> levelWords = {"大分類", "中分類", "小分類", "細分類"};

bool isDigits(std::string_view s)
{
    for (char c : s) {
        // std::isdigit needs a value an unsigned char can hold. A plain char above 0x7F may be
        // negative, so the byte is cast first.
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    // An empty string passes. hasCodeShape never relies on that, because it checks the length
    // first.
    return true;
}

// Level 0 takes one capital letter ("A"). Levels 1, 2 and 3 take level+1 digits, so a level-2 code
// is three digits ("011") and "11" or "0a1" fails.
bool hasCodeShape(int level, std::string_view code)
{
    if (level == 0)
        return code.size() == 1 && code[0] >= 'A' && code[0] <= 'Z';
    return code.size() == static_cast<size_t>(level) + 1 && isDigits(code);
}

// Well-formed UTF-8 only: no overlong form ("C0 80"), no encoded surrogate ("ED A0 80"), nothing
// above U+10FFFF. The generator writes the text into C++ literals, which a compiler rejects with
// a message that names neither the file nor the line.
bool isValidUtf8(std::string_view s)
{
    // Walks one sequence at a time. The lead byte fixes the length and the allowed range of the
    // second byte, and any further bytes need only the 10xxxxxx continuation form.
    for (size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The length of the sequence and the range of its second byte, which rules out the
        // overlong forms, the surrogates and the values past U+10FFFF.
        size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // C0 and C1 are absent from every branch, so they fall through to the rejection. They
        // could only begin overlong two-byte forms.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // For E0 the second byte starts at A0, which rejects "E0 80 80". For ED it stops at
            // 9F, which rejects "ED A0 80", the start of the surrogates.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // F0 needs a second byte of 90 or above, which rejects overlong four-byte forms. F4
            // stops at 8F, so "F4 90 80 80", past U+10FFFF, fails. Lead bytes above F4 reach the
            // rejection.
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text fails here, before any of its bytes are read.
        if (i + length > s.size())
            return false;
        const auto second = static_cast<unsigned char>(s[i + 1]);
        if (second < low || second > high)
            return false;
        for (size_t k = 2; k < length; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

std::string_view codeOf(std::string_view nodeText)
{
    // When there is no space, find returns npos and the whole text comes back. parseContent
    // detects this by comparing the lengths.
    return nodeText.substr(0, nodeText.find(' '));
}

// Resolves \n (to CR LF), \t and \\; anything else after a backslash is an error.
bool unescape(std::string_view in, std::string &out)
{
    out.clear();
    out.reserve(in.size() + in.size() / 16);
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        // A backslash as the last character has nothing to escape and fails. "a\\" is rejected,
        // while "a\\nb" becomes "a", CR LF, "b".
        if (++i == in.size())
            return false;
        switch (in[i]) {
        case 'n':
            out += "\r\n";
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            return false;
        }
    }
    return true;
}

ParseError errorAt(int line, std::string message)
{
    return ParseError{line, std::move(message)};
}

// Reads a file's lines one by one, skipping empty lines and '#' comments; `number` is the line
// last read, counted from 1.
class DataLines
{
public:
    explicit DataLines(std::string_view text) : m_text(text) {}

    std::optional<std::string_view> next()
    {
        while (m_start < m_text.size()) {
            // The last line may lack a '\n'. Then find gives npos, which is clamped to the size,
            // and m_start moves past the end, which ends the loop.
            const size_t end = std::min(m_text.find('\n', m_start), m_text.size());
            const std::string_view line = m_text.substr(m_start, end - m_start);
            m_start = end + 1;
            // Counted before the skip test, so `number` stays the physical line number even after
            // comment and blank lines.
            ++number;
            if (!line.empty() && line.front() != '#')
                return line;
        }
        return std::nullopt;
    }

    int number = 0;

private:
    std::string_view m_text;
    size_t m_start = 0;
};

} // namespace

ParseResult parseContent(std::string_view text)
{
    if (text.empty())
        return errorAt(0, "the file is empty");
    if (text.back() != '\n')
        return errorAt(0, "the file does not end with a line break");

    std::vector<ParsedEntry> entries;
    // Invariant: after each entry is pushed, openPath.size() equals that entry's level + 1, and
    // openPath.back() is the entry itself.
    std::vector<size_t> openPath; // indices of the current entry's ancestors-or-self

    // Closes the open entries deeper than `depth`. A classification item closed right after it was
    // opened has no children, which only an industry may lack.
    auto closeTo = [&](int depth) -> std::optional<ParseError> {
        // The closed entry is still the last entry pushed exactly when nothing was added under it.
        // The principle tree, whose root is entry 0, is exempt, and so are level-3 industries. For
        // example, a level-2 "011 ..." followed directly by another level-2 entry fails here.
        while (openPath.size() > static_cast<size_t>(depth)) {
            const ParsedEntry &closed = entries[openPath.back()];
            if (closed.level < 3 && openPath.front() != 0 && openPath.back() == entries.size() - 1)
                return errorAt(closed.line, "the item \"" + closed.nodeText + "\" has no children");
            openPath.pop_back();
        }
        return std::nullopt;
    };
    DataLines lines(text);
    while (const std::optional<std::string_view> next = lines.next()) {
        const std::string_view line = *next;
        const int lineNumber = lines.number;
        if (!isValidUtf8(line))
            return errorAt(lineNumber, "the line is not valid UTF-8");

        const size_t tab1 = line.find('\t');
        // The second tab is searched for only when the first exists, so tab2 stays npos for a line
        // with no tab.
        const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        // Exactly two tabs are allowed. A third tab would belong to the description, and it is
        // rejected rather than kept.
        if (tab2 == std::string_view::npos || line.find('\t', tab2 + 1) != std::string_view::npos)
            return errorAt(lineNumber, "expected three fields separated by tabs");

        const std::string_view levelField = line.substr(0, tab1);
        if (levelField.size() != 1 || levelField[0] < '0' || levelField[0] > '3')
            return errorAt(lineNumber, "the level must be 0, 1, 2 or 3");

        ParsedEntry entry;
        entry.level = levelField[0] - '0';
        // The node text is taken raw, with no escape handling. Only the description is unescaped.
        entry.nodeText = std::string(line.substr(tab1 + 1, tab2 - tab1 - 1));
        entry.line = lineNumber;
        if (entry.nodeText.empty())
            return errorAt(lineNumber, "the node text is empty");
        if (!unescape(line.substr(tab2 + 1), entry.description))
            return errorAt(lineNumber, "unknown escape in the description (only \\n, \\t and \\\\ are allowed)");
        // Since "\n" becomes CR LF, this requires the raw description to end with the two
        // characters backslash and n.
        if (entry.description.size() < 2 || entry.description.compare(entry.description.size() - 2, 2, "\r\n") != 0)
            return errorAt(lineNumber, "the description does not end with a line break");

        if (entries.empty() && entry.level != 0)
            return errorAt(lineNumber, "the first entry must be at level 0");
        const int previousLevel = entries.empty() ? 0 : entries.back().level;
        // The level may rise by at most one over the previous entry, while it may drop by any
        // amount. For example, 1 after 3 is allowed, but 3 after 1 is not.
        if (entry.level > previousLevel + 1)
            return errorAt(lineNumber, "the level jumps from " + std::to_string(previousLevel) + " to " +
                                           std::to_string(entry.level));

        // This leaves exactly entry.level ancestors open, so openPath.back() is the new entry's
        // parent. This must run before isPrinciple is computed, since it may pop back to an empty
        // path.
        if (auto error = closeTo(entry.level))
            return *error;

        // An entry is a principle entry when its root is entry 0. An empty path means a new root.
        // Only the first entry ever has both an empty path and an empty vector, so a later level-0
        // entry is a classification item.
        const bool isPrinciple = !openPath.empty() ? openPath.front() == 0 : entries.empty();
        if (!isPrinciple) {
            const std::string_view code = codeOf(entry.nodeText);
            // codeOf returning the whole text means there is no space. That fails as well, because
            // a code must be followed by a name.
            if (code.size() == entry.nodeText.size() || !hasCodeShape(entry.level, code))
                return errorAt(lineNumber,
                               "the node text must begin with a code of " +
                                   std::string(entry.level == 0 ? "one capital letter"
                                                                : std::to_string(entry.level + 1) + " digits") +
                                   " and a space");
            // Level-1 codes carry no part of their letter, so only groups and industries are
            // checked against the parent's code. For example, "0111" must sit under "011".
            if (entry.level >= 2) {
                const std::string_view parentCode = codeOf(entries[openPath.back()].nodeText);
                if (code.substr(0, parentCode.size()) != parentCode)
                    return errorAt(lineNumber, "the code " + std::string(code) +
                                                   " does not begin with its parent's code " + std::string(parentCode));
            }
            // For a level-2 node "011 X", the description must open with the level-2 word, a
            // space, "011 X" and CR LF. The error message quotes this line without its CR LF.
            const std::string header = std::string(levelWords[entry.level]) + ' ' + entry.nodeText + "\r\n";
            if (entry.description.compare(0, header.size(), header) != 0)
                return errorAt(lineNumber, "the description must begin with the line \"" +
                                               header.substr(0, header.size() - 2) + "\"");
        }

        openPath.push_back(entries.size());
        entries.push_back(std::move(entry));
    }

    if (entries.empty())
        return errorAt(0, "the file holds no entries");
    // This closes the last branch, so an item at the end of the file with no children is caught
    // too.
    if (auto error = closeTo(0))
        return *error;
    return entries;
}

// A "code<TAB>name" line of the English names or the previous revision's list: valid UTF-8, one
// tab, neither side empty. `what` names the second field in the fault ("an English name").
std::variant<std::pair<std::string_view, std::string_view>, ParseError> splitCodeLine(std::string_view line,
                                                                                     int lineNumber,
                                                                                     const std::string &what)
{
    if (!isValidUtf8(line))
        return errorAt(lineNumber, "the line is not valid UTF-8");
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab == 0 || tab + 1 == line.size() ||
        line.find('\t', tab + 1) != std::string_view::npos)
        return errorAt(lineNumber, "expected a code and " + what + " separated by a tab");
    return std::pair{line.substr(0, tab), line.substr(tab + 1)};
}

std::optional<ParseError> addEnglishNames(std::string_view text, std::vector<ParsedEntry> &entries)
{
    // Unlike parseContent, an empty text passes this check. It then fails below, unless entries
    // has no classification items.
    if (!text.empty() && text.back() != '\n')
        return errorAt(0, "the file does not end with a line break");

    struct Line
    {
        int number;
        std::string_view code;
        std::string_view name;
    };
    std::vector<Line> lines;
    std::map<std::string_view, int> firstLineOf;
    DataLines dataLines(text);
    while (const std::optional<std::string_view> next = dataLines.next()) {
        const int lineNumber = dataLines.number;
        auto split = splitCodeLine(*next, lineNumber, "an English name");
        if (const auto *error = std::get_if<ParseError>(&split))
            return *error;
        const auto [code, name] = std::get<0>(split);
        const Line parsed{lineNumber, code, name};
        for (char c : parsed.name) {
            // Tab is below 0x20 too, but splitCodeLine has already rejected a second tab, so this
            // catches the other control bytes.
            if (static_cast<unsigned char>(c) < 0x20)
                return errorAt(lineNumber, "the English name holds a control character");
        }
        lines.push_back(parsed);
        // emplace keeps the first line of a repeated code. The order check below relies on this to
        // find where a due code appears.
        firstLineOf.emplace(parsed.code, lineNumber);
    }

    std::map<std::string_view, size_t> itemOf; // code -> index into entries
    size_t next = 0;                           // the item whose name is due
    // This skips entry 0 and everything below it up to the next level-0 entry. For levels
    // [0,1,1,0,1,...], `next` stops at 3.
    while (next < entries.size() && (next == 0 || entries[next].level > 0))
        ++next; // the principle entries have no code and no English name
    // The views point into the entries' nodeText. Only englishName is written below, so the views
    // stay valid.
    for (size_t i = next; i < entries.size(); ++i)
        itemOf.emplace(codeOf(entries[i].nodeText), i);

    std::map<std::string_view, int> named; // code -> line
    for (const Line &line : lines) {
        const auto item = itemOf.find(line.code);
        if (item == itemOf.end())
            return errorAt(line.number, "the code " + std::string(line.code) + " names no item of the content");
        if (const auto earlier = named.find(line.code); earlier != named.end())
            return errorAt(line.number, "the code " + std::string(line.code) + " is repeated (first on line " +
                                            std::to_string(earlier->second) + ")");
        // The line names some item other than the one due. If the due code appears later in the
        // file, this line is out of order; otherwise the due item has no name at all.
        if (item->second != next) {
            const std::string due(codeOf(entries[next].nodeText));
            const auto dueLine = firstLineOf.find(due);
            if (dueLine != firstLineOf.end() && dueLine->second > line.number)
                return errorAt(line.number, "the code " + std::string(line.code) + " is out of order (" + due +
                                                " comes before it)");
            return errorAt(line.number, "the item " + due + " has no English name");
        }
        entries[next].englishName = std::string(line.name);
        named.emplace(line.code, line.number);
        ++next;
    }
    if (next < entries.size())
        return errorAt(0, "the item " + std::string(codeOf(entries[next].nodeText)) + " and those after it have no "
                                                                                      "English name");
    return std::nullopt;
}

std::string formatError(std::string_view fileName, const ParseError &error)
{
    std::string text(fileName);
    if (error.line > 0)
        text += ':' + std::to_string(error.line);
    return text + ": " + error.message;
}

namespace {

int levelOfCode(std::string_view code)
{
    const auto digits = [&code] {
        return std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (code.size() == 1 && code[0] >= 'A' && code[0] <= 'Z')
        return 0;
    // This gives the same shapes as hasCodeShape: two, three or four digits become levels 1, 2 and
    // 3. -1 means no level fits.
    if (code.size() >= 2 && code.size() <= 4 && digits())
        return static_cast<int>(code.size()) - 1;
    return -1;
}

// The name as compared: "，" and "," as "、", full-width ASCII (letters, digits, brackets) as ASCII,
// spaces of either width left out; optionally bracketed remarks left out too.
std::string foldedName(std::string_view name, bool withoutRemarks)
{
    std::string out;
    int depth = 0;
    for (size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // The width comes from the lead byte alone. The names reaching this point have already
        // passed isValidUtf8 in their parser.
        const size_t width = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        std::string_view c = name.substr(i, width);
        i += width;
        std::string folded(c);
        if (c == "，" || c == ",")
            folded = "、";
        else if (c == "　" || c == " ")
            continue;
        else if (width == 3 && c[0] == '\xEF' && (c[1] == '\xBC' || c[1] == '\xBD')) {
            // U+FF01..U+FF5E
            const unsigned code = ((static_cast<unsigned char>(c[1]) & 0x3F) << 6) | (static_cast<unsigned char>(c[2]) & 0x3F);
            // Full-width 'Ａ' is EF BC A1. That gives (0x3C << 6) | 0x21 = 0xF21, the point 0xFF21,
            // and 0xFF21 - 0xFF01 + 0x21 = 0x41, which is 'A'. Full-width brackets fold to '(' and
            // ')' this way, so the remark removal below catches them.
            const unsigned point = 0xF000 | code;
            if (point >= 0xFF01 && point <= 0xFF5E)
                folded = std::string(1, static_cast<char>(point - 0xFF01 + 0x21));
        }
        if (withoutRemarks) {
            if (folded == "(") {
                ++depth;
                continue;
            }
            if (folded == ")") {
                // Brackets nest, and a stray ')' clamps at 0 instead of making the depth negative.
                depth = std::max(0, depth - 1);
                continue;
            }
            if (depth > 0)
                continue;
        }
        out += folded;
    }
    return out;
}

// The pairs of neighbouring characters of UTF-8 text.
std::vector<std::string> characterPairs(std::string_view text)
{
    std::vector<std::string> characters;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const size_t width = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        characters.emplace_back(text.substr(i, width));
        i += width;
    }
    std::vector<std::string> pairs;
    // The pairs form a sorted multiset. A name of n characters gives n-1 pairs, a single character
    // gives itself, and an empty name gives none.
    for (size_t k = 0; k + 1 < characters.size(); ++k)
        pairs.push_back(characters[k] + characters[k + 1]);
    if (characters.size() == 1)
        pairs.push_back(characters.front());
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

bool shareMainWords(std::string_view before, std::string_view now)
{
    // The closing "業" that most names share says nothing of which industry they are.
    const auto main = [](std::string_view name) {
        std::string folded = foldedName(name, true);
        // The size must exceed 3 bytes, so a name that is only this character keeps it and does
        // not fold to empty.
        if (folded.size() > 3 && folded.compare(folded.size() - 3, 3, "業") == 0)
            folded.resize(folded.size() - 3);
        return folded;
    };
    const std::string a = main(before);
    const std::string b = main(now);
    // If either name folds to empty, they share words only if both are empty. Otherwise find would
    // match the empty string everywhere.
    if (a.empty() || b.empty())
        return a == b;
    if (a.find(b) != std::string::npos || b.find(a) != std::string::npos)
        return true;
    const std::vector<std::string> pa = characterPairs(a);
    const std::vector<std::string> pb = characterPairs(b);
    std::vector<std::string> common;
    std::set_intersection(pa.begin(), pa.end(), pb.begin(), pb.end(), std::back_inserter(common));
    // set_intersection counts a repeated pair as many times as both sides hold it. With 5 and 3
    // pairs and 2 in common, 8 >= 8 holds, so Dice 2·2/8 = 0.5 is enough.
    return 4 * common.size() >= pa.size() + pb.size(); // half the pairs or more (Dice)
}

} // namespace

PreviousResult parsePreviousRevision(std::string_view text)
{
    if (text.empty())
        return errorAt(0, "the file is empty");
    if (text.back() != '\n')
        return errorAt(0, "the file does not end with a line break");
    std::vector<PreviousItem> items;
    std::map<std::string, int> firstLineOf;
    // This is kept across the whole file, so codes must rise at each level, not just within one
    // parent. Codes of one level have equal length, so comparing strings orders them as numbers.
    std::array<std::string, 4> last;   // the last code seen at each level
    std::array<std::string, 4> parent; // the code each level's next code must begin with
    DataLines lines(text);
    while (const std::optional<std::string_view> next = lines.next()) {
        const int lineNumber = lines.number;
        auto split = splitCodeLine(*next, lineNumber, "a name");
        if (const auto *error = std::get_if<ParseError>(&split))
            return *error;
        const auto [code, name] = std::get<0>(split);
        PreviousItem item{std::string(code), std::string(name), 0, lineNumber};
        item.level = levelOfCode(item.code);
        if (item.level < 0)
            return errorAt(lineNumber, "the code " + item.code + " is not a letter or two, three or four digits");
        // Checked before the order test, so a repeated code is reported as repeated rather than
        // out of order.
        if (const auto earlier = firstLineOf.find(item.code); earlier != firstLineOf.end())
            return errorAt(lineNumber,
                           "the code " + item.code + " is repeated (first on line " + std::to_string(earlier->second) + ")");
        // Starting at -1 forces the first item to be level 0. After that, as in parseContent, the
        // level may rise by at most one.
        const int previousLevel = items.empty() ? -1 : items.back().level;
        if (item.level > previousLevel + 1)
            return errorAt(lineNumber, "the code " + item.code + " has no parent above it");
        if (item.level >= 2 && item.code.compare(0, parent[static_cast<size_t>(item.level)].size(),
                                                  parent[static_cast<size_t>(item.level)]) != 0)
            return errorAt(lineNumber, "the code " + item.code + " does not begin with its parent's code " +
                                           parent[static_cast<size_t>(item.level)]);
        const std::string &before = last[static_cast<size_t>(item.level)];
        if (!before.empty() && item.code <= before)
            return errorAt(lineNumber, "the code " + item.code + " is out of order (after " + before + ")");
        last[static_cast<size_t>(item.level)] = item.code;
        if (item.level < 3)
            parent[static_cast<size_t>(item.level) + 1] = item.level == 0 ? std::string() : item.code;
        firstLineOf.emplace(item.code, lineNumber);
        items.push_back(std::move(item));
    }
    if (items.empty())
        return errorAt(0, "the file holds no item");
    return items;
}

void relatePreviousRevision(std::vector<PreviousItem> &items, const std::vector<ParsedEntry> &entries)
{
    std::map<std::string_view, std::string_view> nameOf; // current code -> name
    // Entry 0 is skipped. The map keeps only entries whose first word is a code of their own
    // level's form.
    for (size_t i = 1; i < entries.size(); ++i) {
        const std::string_view node = entries[i].nodeText;
        const size_t space = node.find(' ');
        // The views point into `entries`, which must outlive this call.
        if (space != std::string_view::npos && levelOfCode(node.substr(0, space)) == entries[i].level)
            nameOf.emplace(node.substr(0, space), node.substr(space + 1));
    }
    for (PreviousItem &item : items) {
        const auto now = nameOf.find(item.code);
        if (now == nameOf.end())
            item.relation = Relation::Gone;
        else if (foldedName(item.name, false) == foldedName(now->second, false))
            item.relation = Relation::Same;
        else
            item.relation = shareMainWords(item.name, now->second) ? Relation::Renamed : Relation::Reused;
    }
}

} // namespace jsic
