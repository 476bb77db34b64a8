/*
 * Checks the classification table compiled into the program against its source files and against
 * its own tree shape, then checks the Qt model that presents it. Every test reads the one table
 * that jsic::builtInTable() returns. holdsTheContentFile parses the content and English names
 * files again and compares them entry by entry. Other tests check level counts, code lookup, how
 * parent, child and row agree with index order, description headers, and the division, major group
 * and group columns kept for each entry. The model test runs QAbstractItemModelTester over a
 * ClassificationModel and checks that editing a label leaves the table's node text unchanged.
 */
#include "builtin.h"
#include "classificationmodel.h"
#include "classificationtable.h"
#include "contentparser.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

// The built-in table: its shape and columns, read from the content the build compiled in.
class TestClassificationTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void holdsTheContentFile();
    void countsLevels();
    void findsItemsByCode();
    void treeAgreesWithPreOrder();
    void itemsStartWithTheirHeaderLine();
    void fillsContextColumns_data();
    void fillsContextColumns();
    void modelServesTheTree();

private:
    // Every test reads the table through this reference to what jsic::builtInTable() returns, so
    // all of them see the same data.
    const jsic::ClassificationTable &table = jsic::builtInTable();
};

// The compiled-in table is the content file and the English names file, entry for entry.
void TestClassificationTable::holdsTheContentFile()
{
    QFile file(QStringLiteral(JSIC_CONTENT_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    jsic::ParseResult result = jsic::parseContent(std::string_view(text.constData(), text.size()));
    // parseContent returns either the entries or a ParseError, so a null pointer here means the
    // content file no longer parses.
    auto *entries = std::get_if<std::vector<jsic::ParsedEntry>>(&result);
    QVERIFY(entries);
    QFile englishFile(QStringLiteral(JSIC_ENGLISH_FILE));
    QVERIFY(englishFile.open(QIODevice::ReadOnly));
    const QByteArray english = englishFile.readAll();
    // addEnglishNames fills englishName in place and returns an empty optional on success, so the
    // negation asserts that the merge worked.
    QVERIFY(!jsic::addEnglishNames(std::string_view(english.constData(), english.size()), *entries));

    QCOMPARE(table.EntryCount, static_cast<int>(entries->size()));
    for (int i = 0; i < table.EntryCount; ++i) {
        const jsic::ParsedEntry &entry = (*entries)[static_cast<size_t>(i)];
        QCOMPARE(table.level(i), entry.level);
        QCOMPARE(table.nodeText(i), QString::fromStdString(entry.nodeText));
        QCOMPARE(table.Descriptions[i], QString::fromStdString(entry.description));
        QCOMPARE(table.EnglishNames[i], QString::fromStdString(entry.englishName));
        // The principle entries, at indices below principleCount(), carry no English name and
        // every item after them carries one; this one comparison checks both sides.
        QCOMPARE(table.EnglishNames[i].isEmpty(), i < table.principleCount());
    }
    QCOMPARE(table.EnglishNames[table.entryOfCode(u"0111")], u"Rice farming");
}

void TestClassificationTable::countsLevels()
{
    // The principle entries come first, then the 20 divisions with the numbers of items this
    // revision of the classification states.
    std::array<int, 4> items{};
    // Only item entries are counted, indexed by their level 0 to 3, so the principle entries do
    // not add to the level 0 count.
    for (int i = table.principleCount(); i < table.EntryCount; ++i)
        ++items[static_cast<size_t>(table.level(i))];
    // From level 0 to 3 these are 20 divisions, 99 major groups, 536 groups and 1473 industries,
    // so any change in the item count of the content file fails here.
    QCOMPARE(items, (std::array<int, 4>{20, 99, 536, 1473}));
    QCOMPARE(table.level(0), 0);
    // The root, passed as -1, has one child for the principles subtree plus one for each division.
    QCOMPARE(table.childCount(-1), 1 + 20);
    QCOMPARE(table.code(table.principleCount()), u"A");
    // The last entry is industry 9999, so the table ends on the deepest level.
    QCOMPARE(table.nodeText(table.EntryCount - 1), u"9999 分類不能の産業");
}

void TestClassificationTable::findsItemsByCode()
{
    // Principle entries have no code, which is why lookups and code checks start at
    // principleCount().
    for (int i = 0; i < table.principleCount(); ++i)
        QVERIFY(table.code(i).isEmpty());
    for (int i = table.principleCount(); i < table.EntryCount; ++i) {
        // Each item's node text begins with its code followed by exactly one space.
        QVERIFY(table.nodeText(i).startsWith(table.code(i).toString() + u' '));
        // entryOfCode inverts code() for every item, which also shows that no two items share a
        // code.
        QCOMPARE(table.entryOfCode(table.code(i)), i);
    }
    // Lookup must match exactly: an empty string, full-width digits, a trailing space, a longer
    // string, a lower-case letter and an unused code all give -1.
    for (const QString &none : {QString(), u"０１１１"_s, u"0111 "_s, u"011"_s.repeated(2), u"a"_s, u"9998"_s})
        QCOMPARE(table.entryOfCode(none), -1);
}

void TestClassificationTable::treeAgreesWithPreOrder()
{
    // Walking the tree depth first visits the entries in index order.
    std::vector<int> order;
    // -1 stands for the root above all entries; it is pushed to start the walk but never recorded.
    std::vector<int> stack{-1};
    while (!stack.empty()) {
        const int node = stack.back();
        stack.pop_back();
        if (node >= 0) {
            order.push_back(node);
            // Going up with parent and row and then down with child must return the same node, so
            // the three navigation methods agree.
            QCOMPARE(table.child(table.parent(node), table.row(node)), node);
        }
        // Children are pushed last first so that the first child is popped next, which makes the
        // walk pre-order.
        for (int row = table.childCount(node) - 1; row >= 0; --row)
            stack.push_back(table.child(node, row));
    }
    // When pre-order matches index order, each subtree takes a contiguous index range that starts
    // right after its parent.
    QCOMPARE(static_cast<int>(order.size()), table.EntryCount);
    for (int i = 0; i < table.EntryCount; ++i)
        QCOMPARE(order[static_cast<size_t>(i)], i);
}

void TestClassificationTable::itemsStartWithTheirHeaderLine()
{
    // The level word for each level 0 to 3, used to rebuild the expected first line of a
    // description.
    const std::array<QString, 4> levelWords{u"大分類"_s, u"中分類"_s, u"小分類"_s, u"細分類"_s};
    for (int i = table.principleCount(); i < table.EntryCount; ++i) {
        // For items the name column holds the whole node text, code included.
        QCOMPARE(table.ItemNames[i], table.nodeText(i));
        const QString header =
            levelWords[static_cast<size_t>(table.level(i))] + u' ' + table.nodeText(i).toString() + u"\r\n"_s;
        // The first line of the description is the level word, a space and the node text, ended by
        // CR LF; the node text is passed as the failure message.
        QVERIFY2(table.Descriptions[i].startsWith(header), qPrintable(table.nodeText(i).toString()));
        QVERIFY(table.Descriptions[i].endsWith(u"\r\n"));
    }
    // The principles root has no item name, and its description opens with its own heading instead
    // of a level word.
    QVERIFY(table.ItemNames[0].isEmpty());
    QVERIFY(table.Descriptions[0].startsWith(u"●ミルカノ\r\n"));
}

void TestClassificationTable::fillsContextColumns_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("division");
    QTest::addColumn<QString>("majorGroup");
    QTest::addColumn<QString>("group");

    // Principle entries lie outside every division, so all three context columns stay empty.
    QTest::newRow("principles root") << 0 << QString() << QString() << QString();
    QTest::newRow("principle section") << table.principleCount() - 1 << QString() << QString() << QString();
    // An entry fills the column for its own level and the columns above it: division A names
    // itself, and major group 01 adds itself under A.
    QTest::newRow("division") << table.entryOfCode(u"A") << u"A 農業、林業"_s << QString() << QString();
    QTest::newRow("major group") << table.entryOfCode(u"01") << u"A 農業、林業"_s << u"01 農業"_s << QString();
    QTest::newRow("group") << table.entryOfCode(u"010") << u"A 農業、林業"_s << u"01 農業"_s
                           << u"010 管理、補助的経済活動を行う事業所"_s;
    // An industry has no column of its own, so it shows the names of its division, major group and
    // group.
    QTest::newRow("industry") << table.entryOfCode(u"0100") << u"A 農業、林業"_s << u"01 農業"_s
                              << u"010 管理、補助的経済活動を行う事業所"_s;
    // The final division T checks that the columns reach the last part of the table.
    QTest::newRow("last division") << table.entryOfCode(u"T") << u"T 分類不能の産業"_s << QString() << QString();
}

void TestClassificationTable::fillsContextColumns()
{
    QFETCH(int, entry);
    QFETCH(QString, division);
    QFETCH(QString, majorGroup);
    QFETCH(QString, group);
    const auto e = static_cast<size_t>(entry);
    QCOMPARE(table.DivisionNames[e], division);
    QCOMPARE(table.MajorGroupNames[e], majorGroup);
    QCOMPARE(table.GroupNames[e], group);
}

void TestClassificationTable::modelServesTheTree()
{
    ClassificationModel model(table);
    // The tester checks the model's structural rules while it lives and reports through QtTest, so
    // a broken rule fails this test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), table.childCount(-1));
    const int entry = table.entryOfCode(u"0100");
    // indexOf maps a table entry to a model index and entryOf maps it back, so the round trip must
    // give the same entry.
    const QModelIndex industry = model.indexOf(entry);
    QCOMPARE(ClassificationModel::entryOf(industry), entry);
    // The parent in the model is the table parent, group 010.
    QCOMPARE(ClassificationModel::entryOf(industry.parent()), table.entryOfCode(u"010"));
    QCOMPARE(industry.data().toString(), u"0100 主として管理事務を行う本社等"_s);

    // Editing a label changes only what the model shows; the next lines check that the shared
    // table's node text stays as compiled.
    QVERIFY(model.setData(industry, u"本社"_s));
    QCOMPARE(industry.data().toString(), u"本社"_s);
    QCOMPARE(table.nodeText(entry), u"0100 主として管理事務を行う本社等");
    QVERIFY(model.setData(industry, QString())); // an emptied label stays empty
    QCOMPARE(industry.data().toString(), QString());
}

QTEST_MAIN(TestClassificationTable)
#include "tst_classificationtable.moc"
