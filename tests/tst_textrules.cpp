/*
 * Qt Test cases for the text helpers: substring search, listing occurrences, searching a column of
 * spans over one shared buffer, line-break conversion, finding bracketed classification codes,
 * back/forward entry history and integer parsing. Each _data slot declares typed columns and adds
 * named rows, and its paired slot is run once per row, reading the row with QFETCH and comparing
 * the helper's result. keepsHistory and convertsLineBreaks run once with no rows. The link table
 * is the only state shared between rows, and it is built on first use.
 */
#include "classificationtable.h"
#include "contentparser.h"
#include "entryhistory.h"
#include "findtext.h"
#include "integerconversion.h"
#include "links.h"
#include "occurrences.h"
#include "textcolumn.h"

#include <QTest>

using namespace Qt::StringLiterals;

using Positions = std::vector<qsizetype>;
using Entries = std::vector<int>;
using Links = std::vector<jsic::Link>;

namespace {

// One item of each level under a principle entry: entries 0 (principles), 1 "A", 2 "01",
// 3 "011", 4 "0111" and 5 "0112".
const jsic::ClassificationTable &linkTable()
{
    // A function-local static, built on the first call and reused by every findsLinks row; the
    // order of these entries fixes the entry indices that the expected links name.
    static const jsic::ClassificationTable table(std::vector<jsic::ParsedEntry>{
        {0, "一般原則", "", 0, ""},
        {0, "A 農業", "", 0, ""},
        {1, "01 農業", "", 0, ""},
        {2, "011 耕種農業", "", 0, ""},
        {3, "0111 米作農業", "", 0, ""},
        {3, "0112 野菜作農業", "", 0, ""},
    });
    return table;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data supplies the rows for the slot
// of the same name, whose QFETCH names must match the column names and types.
class TestTextRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findsText_data();
    void findsText();
    void findsOccurrences_data();
    void findsOccurrences();
    void searchesColumn_data();
    void searchesColumn();
    void convertsLineBreaks();
    void findsLinks_data();
    void findsLinks();
    void keepsHistory();
    void convertsIntegers_data();
    void convertsIntegers();
};

void TestTextRules::findsText_data()
{
    QTest::addColumn<QString>("haystack");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<qsizetype>("from");
    QTest::addColumn<qsizetype>("position");

    // 20 characters, so that the 8-wide steps, their boundaries and the tail are all exercised.
    const QString text = u"あいうえおかきくけこさしすせそたちつてと"_s;
    QTest::newRow("one character") << text << u"こ"_s << qsizetype(0) << qsizetype(9);
    QTest::newRow("first position") << text << u"あい"_s << qsizetype(0) << qsizetype(0);
    // The match occupies positions 7 to 9, so it starts in the first 8-wide step and ends in the
    // second.
    QTest::newRow("across a step boundary") << text << u"くけこ"_s << qsizetype(0) << qsizetype(7);
    // Position 7 is the last index of the first step (0 to 7), so the second unit of the needle
    // lies in the next step.
    QTest::newRow("last start of a step") << text << u"くけ"_s << qsizetype(0) << qsizetype(7);
    // 20 characters fill two 8-wide steps (0 to 15), leaving a tail of 16 to 19 where this match
    // lies.
    QTest::newRow("in the tail") << text << u"てと"_s << qsizetype(0) << qsizetype(18);
    QTest::newRow("whole text") << text << text << qsizetype(0) << qsizetype(0);
    QTest::newRow("longer than the text") << text << text + u"な"_s << qsizetype(0) << qsizetype(-1);
    QTest::newRow("first two match, rest differs") << text << u"かきけ"_s << qsizetype(0) << qsizetype(-1);
    // "かき" first appears at 0 but is followed by X, so the search must go on to the full match at
    // 3.
    QTest::newRow("false candidate before a real one")
        << u"かきXかきく"_s.repeated(3) << u"かきく"_s << qsizetype(0) << qsizetype(3);
    QTest::newRow("from skips an occurrence") << u"ああいああいああい"_s << u"ああい"_s << qsizetype(1) << qsizetype(3);
    QTest::newRow("from past the end") << text << u"と"_s << qsizetype(21) << qsizetype(-1);
    QTest::newRow("empty needle") << text << QString() << qsizetype(0) << qsizetype(-1);
    // あ at 0 and い at 9 both occur, but they are not adjacent; the only adjacent pair starts at
    // 10.
    QTest::newRow("second unit must follow the first")
        << u"あXXXXXXXXいあい"_s << u"あい"_s << qsizetype(0) << qsizetype(10);
}

void TestTextRules::findsText()
{
    QFETCH(QString, haystack);
    QFETCH(QString, needle);
    QFETCH(qsizetype, from);
    QFETCH(qsizetype, position);
    QCOMPARE(jsic::findText(haystack, needle, from), position);
}

void TestTextRules::findsOccurrences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("term");
    QTest::addColumn<Positions>("positions");

    QTest::newRow("exact") << u"水稲作、陸稲作"_s << u"稲作"_s << Positions{1, 5};
    QTest::newRow("twice in a line") << u"◇水稲作、水稲の育苗"_s << u"水稲"_s << Positions{1, 5};
    QTest::newRow("upper and lower case differ") << u"abc ABC"_s << u"ABC"_s << Positions{4};
    QTest::newRow("full and half width differ") << u"ＡＢＣキャベツ"_s << u"ABC"_s << Positions{};
    QTest::newRow("half-width digits differ") << u"0111 米作"_s << u"０１１１"_s << Positions{};
    QTest::newRow("hiragana and katakana differ") << u"トマト"_s << u"とまと"_s << Positions{};
    QTest::newRow("two-byte term beside one-byte text") << u"ABCトマト栽培"_s << u"トマト"_s << Positions{3};
    // After the match at 0, the search resumes at 2, so the overlapping candidate at 1 is not
    // reported.
    QTest::newRow("no overlap") << u"あああ"_s << u"ああ"_s << Positions{0};
    QTest::newRow("empty term") << u"農業"_s << QString() << Positions{};
    QTest::newRow("empty text") << QString() << u"農"_s << Positions{};
    // U+2029 is the document form of a line break, and a term may span it: 事 0, 業 1, 所 2.
    QTest::newRow("across a line break") << u"事業所\u2029をいう"_s << u"所\u2029を"_s << Positions{2};
}

void TestTextRules::findsOccurrences()
{
    QFETCH(QString, text);
    QFETCH(QString, term);
    QFETCH(Positions, positions);
    QCOMPARE(jsic::findOccurrences(text, term), positions);
}

void TestTextRules::searchesColumn_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<int>("limit");
    QTest::addColumn<Entries>("entries");

    // Entries: "農業" "" (empty) "林業" "業務農" "業"; see searchesColumn.
    QTest::newRow("each entry once") << u"業"_s << 10 << Entries{0, 2, 3, 4};
    // The limit keeps the first two matching entries in entry order.
    QTest::newRow("limit") << u"業"_s << 2 << Entries{0, 2};
    QTest::newRow("not across entries") << u"業林"_s << 10 << Entries{};
    // "業XX林" does occur in the buffer at 1 to 4, but it runs from entry 0 through the gap into
    // entry 2.
    QTest::newRow("not across a gap") << u"業XX林"_s << 10 << Entries{};
    // "農業" also occurs at 8 to 9, but 農 ends entry 3 and 業 is entry 4, so only entry 0 counts.
    QTest::newRow("not across entries at the end") << u"農業"_s << 10 << Entries{0};
    QTest::newRow("an entry after a span") << u"業務"_s << 10 << Entries{3};
    QTest::newRow("nowhere") << u"漁"_s << 10 << Entries{};
    QTest::newRow("empty term") << QString() << 10 << Entries{};
}

void TestTextRules::searchesColumn()
{
    QFETCH(QString, term);
    QFETCH(int, limit);
    QFETCH(Entries, entries);

    // "農業" [gap "XX"] "" "林業" "業務農" "業": the gap stands for text that belongs to no
    // entry, as principle node texts do in the item-name column.
    static const QString buffer = u"農業XX林業業務農業"_s;
    // Each pair is a begin and end index into the buffer, end excluded: {6, 9} is "業務農", and {4,
    // 4} is an empty entry sharing its start with the next one.
    const jsic::TextColumn column(buffer, {{0, 2}, {4, 4}, {4, 6}, {6, 9}, {9, 10}});
    QCOMPARE(column.size(), 5);
    QCOMPARE(column[3], u"業務農");
    QCOMPARE(column[1], u"");
    QCOMPARE(column.search(term, limit), entries);
}

void TestTextRules::convertsLineBreaks()
{
    // Every CRLF becomes U+2029, the trailing one included, and the reverse conversion maps each
    // U+2029 back to CRLF.
    QCOMPARE(jsic::toDocumentForm(u"一\r\n二\r\n"_s), u"一\u2029二\u2029"_s);
    QCOMPARE(jsic::toContentForm(u"一\u2029二"_s), u"一\r\n二"_s);
}

void TestTextRules::findsLinks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Links>("links");

    // Each expected link lists the code's position in the text, its length and the index of its
    // table entry: × 0, 稲 1, 作 2, [ 3, so "0111" starts at 4, has length 4 and is entry 4.
    QTest::newRow("one code") << u"×稲作[0111]；"_s << Links{{4, 4, 4}};
    // "0111" spans 1 to 4, the comma is at 5, and "0112" starts at 6 and maps to entry 5.
    QTest::newRow("several codes in one bracket") << u"[0111,0112]"_s << Links{{1, 4, 4}, {6, 4, 5}};
    QTest::newRow("a code of each level") << u"[A][01]、[011]又は[0111]"_s
                                          << Links{{1, 1, 1}, {4, 2, 2}, {9, 3, 3}, {16, 4, 4}};
    QTest::newRow("alternatives and words") << u"[0111又は0112]"_s << Links{{1, 4, 4}, {7, 4, 5}};
    QTest::newRow("full-width brackets") << u"［011、0112］"_s << Links{{1, 3, 3}, {5, 4, 5}};
    QTest::newRow("bracket at the end of the text") << u"×トマト[0112]"_s << Links{{5, 4, 5}};
    // A code missing from the table yields no link, but the codes after it in the same bracket are
    // still found.
    QTest::newRow("unknown code") << u"[0119,0111]"_s << Links{{6, 4, 4}};
    QTest::newRow("a word is no code") << u"[Clear]、[+]"_s << Links{};
    // A code counts only as a whole run: a longer digit run or a trailing letter yields no link.
    QTest::newRow("a code in a longer run") << u"[01110]、[0111a]"_s << Links{};
    QTest::newRow("full-width digits") << u"[０１１１]"_s << Links{};
    QTest::newRow("outside brackets") << u"0111 米作農業"_s << Links{};
    QTest::newRow("bracket left open") << u"[0111"_s << Links{};
    // A bracket must close before the line break for its codes to count.
    QTest::newRow("bracket across a line break") << u"[0111\r\n]"_s << Links{};
    QTest::newRow("a closing bracket alone") << u"0111]"_s << Links{};
    // Only the text after the last opening bracket counts: [ is at 2, so the code starts at 3.
    QTest::newRow("the last opening counts") << u"[注[0112]"_s << Links{{3, 4, 5}};
    QTest::newRow("a principle entry has no code") << u"[一般原則]"_s << Links{};
}

void TestTextRules::findsLinks()
{
    QFETCH(QString, text);
    QFETCH(Links, links);
    QCOMPARE(jsic::findLinks(text, linkTable()), links);
}

void TestTextRules::keepsHistory()
{
    jsic::EntryHistory history;
    // An empty history has nothing to go back or forward to.
    QCOMPARE(history.back(), std::nullopt);
    QCOMPARE(history.forward(), std::nullopt);
    for (int entry : {0, 5, 5, 7, 9}) // showing the current entry again records nothing
        history.visit(entry);
    // The repeated 5 was dropped, so the history holds 0, 5, 7, 9, and going back from 9 yields 7,
    // then 5.
    QCOMPARE(history.back(), 7);
    QCOMPARE(history.back(), 5);
    history.visit(5); // a step shows its entry: the steps stay
    // Visiting the current entry after stepping back keeps 7 and 9 ahead.
    QCOMPARE(history.forward(), 7);
    QCOMPARE(history.back(), 5);
    QCOMPARE(history.back(), 0);
    QCOMPARE(history.back(), std::nullopt);

    // Visiting 3 from entry 0 discards 5, 7 and 9, leaving the history as 0, 3.
    history.visit(3); // a new entry after going back drops the steps ahead
    QCOMPARE(history.forward(), std::nullopt);
    QCOMPARE(history.back(), 0);
    QCOMPARE(history.forward(), 3);
    QCOMPARE(history.forward(), std::nullopt);
}

void TestTextRules::convertsIntegers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<int>>("value");

    const std::optional<int> none;
    QTest::newRow("decimal") << u"14"_s << std::optional(14);
    QTest::newRow("leading blanks") << u"  12"_s << std::optional(12);
    QTest::newRow("plus") << u"+9"_s << std::optional(9);
    QTest::newRow("minus") << u"-3"_s << std::optional(-3);
    QTest::newRow("zero") << u"0"_s << std::optional(0);
    // $, x, X and 0x each mark hexadecimal, and a sign may come before the prefix.
    QTest::newRow("dollar hex") << u"$1A"_s << std::optional(26);
    QTest::newRow("x hex") << u"x10"_s << std::optional(16);
    QTest::newRow("X hex") << u"Xff"_s << std::optional(255);
    QTest::newRow("0x hex") << u"0x14"_s << std::optional(20);
    QTest::newRow("signed hex") << u"-$10"_s << std::optional(-16);
    QTest::newRow("largest") << u"2147483647"_s << std::optional(2147483647);
    // The literal 2147483648 does not fit in an int, so the smallest int is written as an
    // expression.
    QTest::newRow("smallest") << u"-2147483648"_s << std::optional(-2147483647 - 1);
    QTest::newRow("too large") << u"2147483648"_s << none;
    QTest::newRow("empty") << QString() << none;
    QTest::newRow("blanks only") << u"  "_s << none;
    QTest::newRow("sign only") << u"-"_s << none;
    QTest::newRow("prefix only") << u"$"_s << none;
    // Leading blanks are accepted, but a trailing blank makes the whole text invalid.
    QTest::newRow("trailing blank") << u"12 "_s << none;
    QTest::newRow("decimal point") << u"12.0"_s << none;
    QTest::newRow("letters") << u"abc"_s << none;
    QTest::newRow("hex digit without prefix") << u"1A"_s << none;
    // Only a lowercase 0x works as a prefix, even though a bare X is accepted.
    QTest::newRow("0X is not a prefix") << u"0X14"_s << none;
    QTest::newRow("full-width digits") << u"１４"_s << none;
}

void TestTextRules::convertsIntegers()
{
    QFETCH(QString, text);
    QFETCH(std::optional<int>, value);
    QCOMPARE(jsic::toInteger(text), value);
}

// Creates a main function that runs every test slot without a GUI application. The moc include
// that follows is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTextRules)
#include "tst_textrules.moc"
