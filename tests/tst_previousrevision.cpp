/*
 * Checks the built-in previous revision of the classification against the current built-in table.
 * Each old code listed in the data is looked up, its relation is compared, and convertPrevious is
 * expected to return the current entries it maps to. Code lookup is tested with input forms it
 * should accept and reject. findLinks is tested to add a link to an item only the old revision
 * has, and to do so only when that revision is passed in. All slots share the two built-in objects
 * through const references.
 */
#include "builtin.h"
#include "classificationtable.h"
#include "links.h"
#include "conversion.h"
#include "previousrevision.h"
#include "suggester.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Registers the relation enum as a metatype so QTest can use it as a data column.
Q_DECLARE_METATYPE(jsic::Relation)

// The previous revision's codes as compiled in: what became of each, and where its activity is now.
class TestPreviousRevision final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void relates_data();
    void relates();
    void findsCodes_data();
    void findsCodes();
    void linksCodesOnlyItNames();

private:
    // Both are const references to the built-in data, so no slot can change what the others read.
    const jsic::PreviousRevision &m_previous = jsic::builtInPreviousRevision();
    const jsic::ClassificationTable &m_table = jsic::builtInTable();
};

void TestPreviousRevision::relates_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<jsic::Relation>("relation");
    QTest::addColumn<QString>("likely"); // a current code expected among the first two, or empty
    QTest::newRow("the same") << u"0111"_s << jsic::Relation::Same << u"0111"_s;
    QTest::newRow("a division, commas folded") << u"A"_s << jsic::Relation::Same << u"A"_s;
    QTest::newRow("a major group") << u"01"_s << jsic::Relation::Same << u"01"_s;
    QTest::newRow("renamed by punctuation and a remark (a group)") << u"010"_s << jsic::Relation::Renamed << u"010"_s;
    QTest::newRow("renamed, words in another order") << u"0796"_s << jsic::Relation::Renamed << u"0796"_s;
    QTest::newRow("reused for another industry") << u"1024"_s << jsic::Relation::Reused << u"1025"_s;
    QTest::newRow("reused, the successor in its major group") << u"1022"_s << jsic::Relation::Reused << u"1022"_s;
    // An empty expected code skips the check on the first two entries, because a reused group has
    // no single successor to name.
    QTest::newRow("a group reused") << u"922"_s << jsic::Relation::Reused << QString();
    QTest::newRow("gone") << u"5898"_s << jsic::Relation::Gone << u"5897"_s;
    QTest::newRow("gone, named in brackets of the content") << u"8359"_s << jsic::Relation::Gone << u"8352"_s;
}

void TestPreviousRevision::relates()
{
    QFETCH(QString, code);
    QFETCH(jsic::Relation, relation);
    QFETCH(QString, likely);
    const int index = m_previous.indexOfCode(code);
    QVERIFY(index >= 0);
    const jsic::PreviousRevision::Item item = m_previous.item(index);
    QCOMPARE(item.code, code);
    QCOMPARE(item.relation, relation);

    const jsic::Conversion conversion = jsic::convertPrevious(item, m_table, jsic::builtInSuggester());
    QVERIFY(!conversion.entries.empty());
    // Same and Renamed keep the code, so the conversion must not be marked suggested and must hold
    // only the same-code entry. Reused and Gone must come out marked suggested.
    const bool kept = relation == jsic::Relation::Same || relation == jsic::Relation::Renamed;
    QCOMPARE(conversion.suggested, !kept);
    // Whatever the relation, sameCode must be the current table's entry for the old code string.
    QCOMPARE(conversion.sameCode, m_table.entryOfCode(code));
    if (kept)
        QCOMPARE(conversion.entries, std::vector<int>{m_table.entryOfCode(code)});
    if (!likely.isEmpty()) {
        const int expected = m_table.entryOfCode(likely);
        // The end is capped at two, so a conversion with a single entry is searched only in that
        // entry; for example, size 1 gives begin + 1.
        const auto firstTwo = conversion.entries.begin() + std::min<qsizetype>(2, conversion.entries.size());
        QVERIFY2(std::find(conversion.entries.begin(), firstTwo, expected) != firstTwo, qPrintable(likely));
    }
}

void TestPreviousRevision::findsCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("found");
    QTest::newRow("four digits") << u"1024"_s << true;
    // Full-width digits and surrounding spaces must resolve to the same old item as plain "1024".
    QTest::newRow("full-width digits") << u"１０２４"_s << true;
    QTest::newRow("spaces around") << u" 1024 "_s << true;
    // 1025 is a current code, named above as the successor of reused 1024, but the previous
    // revision must not know it.
    QTest::newRow("new in this revision") << u"1025"_s << false;
    QTest::newRow("no code at all") << u"0000"_s << false;
    QTest::newRow("a lower-case letter") << u"a"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void TestPreviousRevision::findsCodes()
{
    QFETCH(QString, code);
    QFETCH(bool, found);
    QCOMPARE(m_previous.indexOfCode(code) >= 0, found);
}

// "[8359]" in the content names an item only the previous revision has: with the previous
// revision it is a link to that item; a code of a current item stays a link to it.
void TestPreviousRevision::linksCodesOnlyItNames()
{
    int entry = -1;
    for (int e = 0; e < m_table.EntryCount && entry < 0; ++e) {
        if (m_table.Descriptions[e].contains(u"[8359]"))
            entry = e;
    }
    QVERIFY(entry >= 0);
    const QStringView text = m_table.Descriptions[entry];
    // Adding 1 skips the opening bracket, so the expected link starts at the first digit and, with
    // length 4, covers exactly "8359".
    const qsizetype at = text.indexOf(u"[8359]") + 1;
    const auto linkAt = [at](const std::vector<jsic::Link> &links) {
        return std::find_if(links.begin(), links.end(), [at](const jsic::Link &l) { return l.position == at; });
    };
    const std::vector<jsic::Link> plain = jsic::findLinks(text, m_table);
    // Without the previous revision, no link may start at that position.
    QVERIFY(linkAt(plain) == plain.end());
    const std::vector<jsic::Link> withPrevious = jsic::findLinks(text, m_table, &m_previous);
    const auto link = linkAt(withPrevious);
    QVERIFY(link != withPrevious.end());
    // A link into the previous revision has no current entry (-1) and carries the old item's index
    // instead.
    QCOMPARE(link->entry, -1);
    QCOMPARE(link->previous, m_previous.indexOfCode(u"8359"));
    QCOMPARE(link->length, 4);
    // Every other link is the same either way.
    std::vector<jsic::Link> others = withPrevious;
    // Dropping the links with a negative entry removes those into the old revision, so the rest
    // must match the plain result element for element, in the same order.
    std::erase_if(others, [](const jsic::Link &l) { return l.entry < 0; });
    QCOMPARE(others, plain);
}

QTEST_GUILESS_MAIN(TestPreviousRevision)
#include "tst_previousrevision.moc"
