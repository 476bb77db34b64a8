/*
 * Tests the parser that turns the classification's tab-separated content file into entries, along
 * with the step that merges English names into them, error formatting, and the comparison with a
 * previous revision. Content lines carry a level, the node text and an escaped description, and
 * English name lines carry a code and a name. smallEntries parses the small.tsv fixture and is the
 * starting point for the English-name and previous-revision tests, since both work on entries
 * already parsed. Faulty inputs are table-driven: each row gives the text, the line the error must
 * name (0 for errors about the whole file) and a fragment the message must contain.
 */
#include "contentparser.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Parses small.tsv and returns its entries. A missing file aborts the run through qFatal, and
// std::get throws bad_variant_access if the fixture fails to parse.
std::vector<jsic::ParsedEntry> smallEntries()
{
    QFile file(QStringLiteral(JSIC_FIXTURES_DIR "/small.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the fixture");
    const QByteArray text = file.readAll();
    return std::get<std::vector<jsic::ParsedEntry>>(jsic::parseContent(std::string_view(text.constData(), text.size())));
}

} // namespace

class TestContentParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsGoodFile();
    void rejectsFaultyContent_data();
    void rejectsFaultyContent();
    void acceptsWellFormedUtf8();
    void formatsErrorsLikeACompiler();
    void addsEnglishNames();
    void rejectsFaultyEnglishNames_data();
    void rejectsFaultyEnglishNames();
    void relatesPreviousRevision();
};

void TestContentParser::readsGoodFile()
{
    QFile file(QStringLiteral(JSIC_FIXTURES_DIR "/small.tsv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const jsic::ParseResult result = jsic::parseContent(std::string_view(text.constData(), text.size()));
    const auto *entries = std::get_if<std::vector<jsic::ParsedEntry>>(&result);
    QVERIFY(entries);
    // The other tests rely on this layout: two principle entries, then A, 01, 011, 0111, 0112, B,
    // 03, 031 and 0311, so index 2 is A, 5 is 0111 and 10 is 0311.
    QCOMPARE(entries->size(), 11u);

    const jsic::ParsedEntry &industry = (*entries)[5];
    QCOMPARE(industry.level, 3);
    QCOMPARE(industry.nodeText, "0111 米作農業");
    QCOMPARE(industry.line, 8); // two comment lines come first
    // \n is held as CR LF, and the description ends with one.
    QVERIFY(industry.description.starts_with("細分類 0111 米作農業\r\n\r\n◇水稲作"));
    QVERIFY(industry.description.ends_with("陸稲作\r\n"));
    // A group's description is only its header line and a blank line, each ended by CR LF.
    QCOMPARE((*entries)[4].description, "小分類 011 耕種農業\r\n\r\n");
}

void TestContentParser::rejectsFaultyContent_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("message");

    // One well-formed line for each level, used to build the faulty rows; in the file a line break
    // in a description is written as a backslash followed by n.
    const QByteArray root = "0\t一般原則\t●ヘルプ\\n\n";
    const QByteArray division = "0\tA 農業\t大分類 A 農業\\n\\n\n";
    const QByteArray majorGroup = "1\t01 農業\t中分類 01 農業\\n\\n\n";
    const QByteArray group = "2\t011 耕種農業\t小分類 011 耕種農業\\n\\n\n";
    const QByteArray industry = "3\t0111 米作農業\t細分類 0111 米作農業\\n\\n\n";

    QTest::newRow("empty file") << QByteArray() << 0 << QByteArray("the file is empty");
    // chopped(1) drops the final LF, so the last entry's line has no line break.
    QTest::newRow("no final line break") << root + division + majorGroup + group + industry.chopped(1) << 0
                                         << QByteArray("the file does not end with a line break");
    QTest::newRow("only comments") << QByteArray("# nothing\n") << 0 << QByteArray("the file holds no entries");
    QTest::newRow("two fields") << root + "0\tA 農業\n" << 2 << QByteArray("expected three fields");
    QTest::newRow("level out of range") << root + "4\tA 農業\t大分類 A 農業\\n\n"
                                        << 2 << QByteArray("the level must be 0, 1, 2 or 3");
    QTest::newRow("first entry below level 0") << majorGroup << 1 << QByteArray("the first entry must be at level 0");
    // A level may rise by at most one from the entry before it; root 0, division 0, major group 1,
    // then industry 3 fails on the fourth line.
    QTest::newRow("level jump") << root + division + majorGroup + industry << 4
                                << QByteArray("the level jumps from 1 to 3");
    QTest::newRow("code not under parent's")
        << root + division + majorGroup + "2\t021 林業\t小分類 021 林業\\n\\n\n" + industry << 4
        << QByteArray("the code 021 does not begin with its parent's code 01");
    // The code shape depends on the level: one capital letter at level 0 and two digits at level
    // 1.
    QTest::newRow("code of wrong shape") << root + "0\tAB 農業\t大分類 AB 農業\\n\n"
                                         << 2 << QByteArray("must begin with a code of one capital letter");
    QTest::newRow("item without code") << root + division + "1\t農業\t中分類 農業\\n\n"
                                       << 3 << QByteArray("must begin with a code of 2 digits");
    // The description must begin with the level word for the entry's own level; a level 0 entry
    // opening with the level 1 word fails.
    QTest::newRow("wrong header line") << root + "0\tA 農業\t中分類 A 農業\\n\\n\n"
                                       << 2 << QByteArray("the description must begin with the line \"大分類 A 農業\"");
    // The raw line break ends the record, so the description lacks the escaped break it must end
    // with.
    QTest::newRow("description without final line break") << root + "0\tA 農業\t大分類 A 農業\n"
                                                          << 2 << QByteArray("does not end with a line break");
    // Of the escapes used here only backslash n is accepted; backslash r is reported as unknown.
    QTest::newRow("unknown escape") << root + "0\tA 農業\t大分類 A 農業\\r\\n\n" << 2 << QByteArray("unknown escape");
    QTest::newRow("division without children")
        << root + division + division << 2 << QByteArray("the item \"A 農業\" has no children");
    QTest::newRow("group without children at the end")
        << root + division + majorGroup + group << 4 << QByteArray("the item \"011 耕種農業\" has no children");
    // Ill-formed UTF-8 fails at its line; the compiler would otherwise reject the generated source.
    const auto withBytes = [&root](const char *bytes) {
        // The header line here does not match the node text, so getting the UTF-8 message shows
        // that the UTF-8 check runs before the header check.
        return root + "0\tA " + QByteArray(bytes) + "\t大分類 A\\n\n";
    };
    QTest::newRow("invalid UTF-8") << withBytes("\xff") << 2 << QByteArray("the line is not valid UTF-8");
    // Overlong forms, encoded surrogates, code points above U+10FFFF and lead bytes past F4 must
    // fail, not only bytes that can never appear in UTF-8.
    QTest::newRow("overlong NUL") << withBytes("\xc0\x80") << 2 << QByteArray("the line is not valid UTF-8");
    QTest::newRow("overlong three bytes") << withBytes("\xe0\x80\xaf") << 2 << QByteArray("not valid UTF-8");
    QTest::newRow("overlong four bytes") << withBytes("\xf0\x8f\xbf\xbf") << 2 << QByteArray("not valid UTF-8");
    QTest::newRow("encoded surrogate") << withBytes("\xed\xa0\x80") << 2 << QByteArray("not valid UTF-8");
    QTest::newRow("above U+10FFFF") << withBytes("\xf4\x90\x80\x80") << 2 << QByteArray("not valid UTF-8");
    QTest::newRow("lead byte past F4") << withBytes("\xf5\x80\x80\x80") << 2 << QByteArray("not valid UTF-8");
    QTest::newRow("truncated sequence") << withBytes("\xe6\x97") << 2 << QByteArray("not valid UTF-8");
    QTest::newRow("stray continuation byte") << withBytes("\x80") << 2 << QByteArray("not valid UTF-8");
}

void TestContentParser::rejectsFaultyContent()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QByteArray, message);

    const jsic::ParseResult result = jsic::parseContent(std::string_view(text.constData(), text.size()));
    const auto *error = std::get_if<jsic::ParseError>(&result);
    QVERIFY(error);
    QCOMPARE(error->line, line);
    // Messages are matched as substrings, so a row need quote only the part that matters; the full
    // message is shown if the match fails.
    QVERIFY2(error->message.find(message.toStdString()) != std::string::npos, error->message.c_str());
}

// The boundaries of each sequence length, just inside the ranges the faulty rows step out of.
void TestContentParser::acceptsWellFormedUtf8()
{
    for (const char *bytes : {"\xc2\x80", "\xdf\xbf", "\xe0\xa0\x80", "\xed\x9f\xbf", "\xee\x80\x80",
                              "\xef\xbf\xbf", "\xf0\x90\x80\x80", "\xf0\x9f\x98\x80", "\xf4\x8f\xbf\xbf"}) {
        // Each sequence goes into both the node text and the description of a lone principles
        // root. A file holding only that root is accepted, so any failure here comes from the
        // bytes.
        const QByteArray text = "0\t一般原則" + QByteArray(bytes) + "\t●" + QByteArray(bytes) + "\\n\n";
        const jsic::ParseResult result = jsic::parseContent(std::string_view(text.constData(), text.size()));
        QVERIFY2(std::holds_alternative<std::vector<jsic::ParsedEntry>>(result), bytes);
    }
}

void TestContentParser::formatsErrorsLikeACompiler()
{
    // Errors are written as file, line and message joined by colons, as compilers write them.
    QCOMPARE(jsic::formatError("content.tsv", {12, "the level jumps from 1 to 3"}),
             "content.tsv:12: the level jumps from 1 to 3");
    // A line number of 0 is left out entirely, not written as 0.
    QCOMPARE(jsic::formatError("content.tsv", {0, "the file is empty"}), "content.tsv: the file is empty");
}

void TestContentParser::addsEnglishNames()
{
    // The English names are merged into entries that are already parsed, and they are written into
    // those entries in place.
    std::vector<jsic::ParsedEntry> entries = smallEntries();
    QFile file(QStringLiteral(JSIC_FIXTURES_DIR "/small-en.tsv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const std::optional<jsic::ParseError> error =
        jsic::addEnglishNames(std::string_view(text.constData(), text.size()), entries);
    QVERIFY2(!error, error ? error->message.c_str() : "");
    QCOMPARE(entries[0].englishName, ""); // the principle entries have none
    QCOMPARE(entries[1].englishName, "");
    QCOMPARE(entries[2].englishName, "AGRICULTURE AND FORESTRY");
    QCOMPARE(entries[5].englishName, "Rice farming");
    QCOMPARE(entries[10].englishName, "Trawl fishing");
}

void TestContentParser::rejectsFaultyEnglishNames_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("message");

    // The items of small.tsv: A 01 011 0111 0112 B 03 031 0311.
    const QByteArray head = "A\tAGRICULTURE\n01\tAGRICULTURE\n011\tCROP FARMING\n";
    // The names of the items after group 011, so rows can insert, drop or reorder lines between
    // head and tail.
    const QByteArray tail = "0111\tRice\n0112\tVegetables\nB\tFISHERIES\n03\tFISHERIES\n031\tMARINE\n0311\tTrawl\n";
    QTest::newRow("no tab") << QByteArray("# names\nA AGRICULTURE\n") << 2 << QByteArray("separated by a tab");
    QTest::newRow("empty name") << QByteArray("A\t\n") << 1 << QByteArray("separated by a tab");
    QTest::newRow("two tabs") << QByteArray("A\tAGRI\tCULTURE\n") << 1 << QByteArray("separated by a tab");
    // A CR inside the name is rejected as a control character rather than taken as a line end.
    QTest::newRow("control character") << QByteArray("A\tAGRI\rCULTURE\n") << 1
                                       << QByteArray("holds a control character");
    QTest::newRow("invalid UTF-8") << QByteArray("A\t\xff\n") << 1 << QByteArray("not valid UTF-8");
    // As in the content file, a missing final line break is a file-wide error.
    QTest::newRow("no final line break") << head + tail.chopped(1) << 0
                                         << QByteArray("the file does not end with a line break");
    QTest::newRow("unknown code") << head + "012\tLIVESTOCK\n" + tail << 4
                                  << QByteArray("the code 012 names no item of the content");
    // Principle entries have no code, so their text matches no item even though it names a content
    // entry.
    QTest::newRow("principle entries have no code") << QByteArray("一般原則\tPRINCIPLES\n") << 1
                                                    << QByteArray("names no item");
    // A repeat is reported at its second line and names the line of the first.
    QTest::newRow("repeated code") << head + "011\tCROP\n" + tail << 4
                                   << QByteArray("the code 011 is repeated (first on line 3)");
    QTest::newRow("missing code") << head + tail.sliced(tail.indexOf("0112")) << 4
                                  << QByteArray("the item 0111 has no English name");
    // Names must follow the content's order, and the message names the code that should have come
    // first.
    QTest::newRow("out of order") << head + "0112\tVegetables\n0111\tRice\n" + tail.sliced(tail.indexOf("B"))
                                  << 4 << QByteArray("the code 0112 is out of order (0111 comes before it)");
    // Running out of lines is a file-wide error naming the first item left without a name; for an
    // empty file that is A.
    QTest::newRow("names end early") << head << 0 << QByteArray("the item 0111 and those after it have no");
    QTest::newRow("empty file") << QByteArray() << 0 << QByteArray("the item A and those after it have no");
}

void TestContentParser::rejectsFaultyEnglishNames()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QByteArray, message);

    // Each row merges into a fresh parse of the fixture, so no row sees names left by another.
    std::vector<jsic::ParsedEntry> entries = smallEntries();
    const std::optional<jsic::ParseError> error =
        jsic::addEnglishNames(std::string_view(text.constData(), text.size()), entries);
    QVERIFY(error);
    QCOMPARE(error->line, line);
    QVERIFY2(error->message.find(message.toStdString()) != std::string::npos, error->message.c_str());
}

// Each old code against the current items of small.tsv: the same name with commas and widths
// folded, a name that lost a remark, another industry under the same code, and a code gone.
void TestContentParser::relatesPreviousRevision()
{
    QFile file(QStringLiteral(JSIC_FIXTURES_DIR "/small-previous.tsv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The old file is parsed first; relatePreviousRevision then sets each old item's relation in
    // place by comparing it with the current entries.
    jsic::PreviousResult result = jsic::parsePreviousRevision(std::string_view(text.constData(), text.size()));
    QVERIFY(std::holds_alternative<std::vector<jsic::PreviousItem>>(result));
    auto &items = std::get<std::vector<jsic::PreviousItem>>(result);
    jsic::relatePreviousRevision(items, smallEntries());
    std::map<std::string, jsic::Relation> relations;
    for (const jsic::PreviousItem &item : items)
        relations[item.code] = item.relation;
    using jsic::Relation;
    // In the terms of the comment above: 011 is the renamed item, 0112 is the code reused for
    // another industry and 0113 is the code gone, while the others are the same after folding.
    const std::map<std::string, Relation> expected{
        {"A", Relation::Same},     {"01", Relation::Same},    {"011", Relation::Renamed}, {"0111", Relation::Same},
        {"0112", Relation::Reused}, {"0113", Relation::Gone}, {"B", Relation::Same},      {"03", Relation::Same},
        {"031", Relation::Same},    {"0311", Relation::Same}};
    QVERIFY(relations == expected);
    // Each old item keeps its level and the fixture line it was read from.
    QCOMPARE(items[3].level, 3);
    QCOMPARE(items[3].line, 6);
}

QTEST_GUILESS_MAIN(TestContentParser)
#include "tst_contentparser.moc"
