// Build-time generator: turns the content file, the English names file and the previous
// revision's list into a C++ source that holds the whole table as UTF-16 literals, with what
// became of each previous code, so that the program reads nothing at run time. A fault in any of
// the files stops the build with "file:line: message".

#include "contentparser.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace {

// Code units of the UTF-16 form of valid UTF-8 text.
int utf16Length(std::string_view utf8)
{
    int length = 0;
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            ++length;
        if (byte >= 0xF0)
            ++length; // a surrogate pair
    }
    return length;
}

void writeLiteral(std::ostream &out, std::string_view utf8)
{
    out << "    u\"";
    for (char c : utf8) {
        switch (c) {
        case '\\':
            out << "\\\\";
            break;
        case '"':
            out << "\\\"";
            break;
        case '\r':
            out << "\\r";
            break;
        case '\n':
            out << "\\n";
            break;
        case '\t':
            out << "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                const auto byte = static_cast<unsigned char>(c);
                out << '\\' << char('0' + (byte >> 6)) << char('0' + ((byte >> 3) & 7)) << char('0' + (byte & 7));
            } else {
                out << c;
            }
        }
    }
    out << "\"\n";
}

template <typename Item, typename Text>
void writeTextArray(std::ostream &out, const char *name, const std::vector<Item> &entries, Text text)
{
    out << "constexpr char16_t " << name << "[] =\n";
    for (const auto &entry : entries)
        writeLiteral(out, text(entry));
    out << "    ;\n\n";
}

template <typename Item, typename Text>
void writeOffsets(std::ostream &out, const char *name, const std::vector<Item> &entries, Text text)
{
    out << "constexpr int " << name << "[] = {0";
    int offset = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        offset += utf16Length(text(entries[i]));
        out << (i % 16 == 15 ? ",\n    " : ", ") << offset;
    }
    out << "};\n\n";
}

// One byte of each item, as small numbers.
template <typename Item, typename Value>
void writeBytes(std::ostream &out, const char *name, const std::vector<Item> &items, Value value)
{
    out << "constexpr unsigned char " << name << "[] = {";
    for (size_t i = 0; i < items.size(); ++i)
        out << (i == 0 ? "" : i % 32 == 0 ? ",\n    " : ", ") << static_cast<int>(value(items[i]));
    out << "};\n\n";
}

std::optional<std::string> readFile(const std::string &name)
{
    std::ifstream input(name, std::ios::binary);
    if (!input)
        return std::nullopt;
    std::stringstream buffer;
    buffer << input.rdbuf();
    return buffer.str();
}

void reportError(std::string_view fileName, const jsic::ParseError &error)
{
    std::cerr << jsic::formatError(fileName, {error.line, "error: " + error.message}) << '\n';
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::cerr << "usage: contentgen CONTENT.tsv ENGLISH.tsv PREVIOUS.tsv OUTPUT.cpp\n";
        return 2;
    }
    const std::string inputName = argv[1];
    const std::string englishName = argv[2];
    const std::string previousName = argv[3];
    const std::string outputName = argv[4];
    const std::optional<std::string> content = readFile(inputName);
    if (!content) {
        std::cerr << inputName << ": error: cannot read the content file\n";
        return 1;
    }
    const std::optional<std::string> english = readFile(englishName);
    if (!english) {
        std::cerr << englishName << ": error: cannot read the English names file\n";
        return 1;
    }

    const std::optional<std::string> previous = readFile(previousName);
    if (!previous) {
        std::cerr << previousName << ": error: cannot read the previous revision's list\n";
        return 1;
    }

    jsic::ParseResult result = jsic::parseContent(*content);
    if (const auto *error = std::get_if<jsic::ParseError>(&result)) {
        reportError(inputName, *error);
        return 1;
    }
    auto &entries = std::get<std::vector<jsic::ParsedEntry>>(result);
    if (const std::optional<jsic::ParseError> error = jsic::addEnglishNames(*english, entries)) {
        reportError(englishName, *error);
        return 1;
    }
    jsic::PreviousResult previousResult = jsic::parsePreviousRevision(*previous);
    if (const auto *error = std::get_if<jsic::ParseError>(&previousResult)) {
        reportError(previousName, *error);
        return 1;
    }
    auto &previousItems = std::get<std::vector<jsic::PreviousItem>>(previousResult);
    jsic::relatePreviousRevision(previousItems, entries);

    const auto nodeText = [](const jsic::ParsedEntry &e) -> std::string_view { return e.nodeText; };
    const auto description = [](const jsic::ParsedEntry &e) -> std::string_view { return e.description; };
    const auto englishText = [](const jsic::ParsedEntry &e) -> std::string_view { return e.englishName; };

    std::ostringstream out;
    out << "// Generated by contentgen from " << inputName << ", " << englishName << " and " << previousName
        << "; do not edit.\n\n"
        << "#include \"builtin.h\"\n\nnamespace jsic {\n\nnamespace {\n\n";
    writeTextArray(out, "nodeTexts", entries, nodeText);
    writeTextArray(out, "descriptions", entries, description);
    writeTextArray(out, "englishNames", entries, englishText);
    writeOffsets(out, "nodeTextOffsets", entries, nodeText);
    writeOffsets(out, "descriptionOffsets", entries, description);
    writeOffsets(out, "englishNameOffsets", entries, englishText);
    writeBytes(out, "levels", entries, [](const jsic::ParsedEntry &e) { return e.level; });
    const auto oldCode = [](const jsic::PreviousItem &item) -> std::string_view { return item.code; };
    const auto oldName = [](const jsic::PreviousItem &item) -> std::string_view { return item.name; };
    writeTextArray(out, "previousCodes", previousItems, oldCode);
    writeTextArray(out, "previousNames", previousItems, oldName);
    writeOffsets(out, "previousCodeOffsets", previousItems, oldCode);
    writeOffsets(out, "previousNameOffsets", previousItems, oldName);
    writeBytes(out, "previousRelations", previousItems, [](const jsic::PreviousItem &item) { return item.relation; });
    out << "} // namespace\n\n"
        << "PreviousRevisionContent builtInPreviousRevisionContent()\n{\n"
        << "    return {QStringView(previousCodes, std::size(previousCodes) - 1),\n"
        << "            QStringView(previousNames, std::size(previousNames) - 1),\n"
        << "            previousCodeOffsets, previousNameOffsets, previousRelations};\n}\n\n"
        << "RawContent builtInContent()\n{\n"
        << "    return {QStringView(nodeTexts, std::size(nodeTexts) - 1),\n"
        << "            QStringView(descriptions, std::size(descriptions) - 1),\n"
        << "            QStringView(englishNames, std::size(englishNames) - 1),\n"
        << "            levels, nodeTextOffsets, descriptionOffsets, englishNameOffsets};\n}\n\n} // namespace jsic\n";

    std::ofstream output(outputName, std::ios::binary);
    output << out.str();
    if (!output) {
        std::cerr << outputName << ": error: cannot write the generated source\n";
        return 1;
    }
    return 0;
}
