#include "builtin.h"
#include "candidatepolicy.h"
#include "certainty.h"
#include "classificationtable.h"
#include "contentparser.h"
#include "suggestcommand.h"
#include "suggester.h"
#include "textanalysis.h"
#include "vocabulary.h"

#include <QBuffer>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<jsic::ClassificationTable> fixtureTable()
{
    QFile file(QStringLiteral(JSIC_FIXTURES_DIR "/suggest.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the fixture");
    const QByteArray text = file.readAll();
    jsic::ParseResult result = jsic::parseContent(std::string_view(text.constData(), text.size()));
    auto *entries = std::get_if<std::vector<jsic::ParsedEntry>>(&result);
    if (!entries)
        qFatal("fixture: %s", std::get<jsic::ParseError>(result).message.c_str());
    return std::make_unique<jsic::ClassificationTable>(*entries);
}

QString firstCode(const jsic::Suggester &suggester, const QString &query)
{
    const jsic::Suggestions found = suggester.suggest(query, 5);
    return found.candidates.empty() ? QString() : suggester.table().code(found.candidates.front().entry).toString();
}

} // namespace

class TestSuggester final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void folds_data();
    void folds();
    void makesTerms_data();
    void makesTerms();
    void splitsIntoWords();
    void marksMatchedWords();
    void followsTheRules_data();
    void followsTheRules();
    void explainsTheChoice();
    void readsTheNotesReferences();
    void sendsNotesElsewhere();
    void keepsNamesWhole();
    void ranksBuiltInContent_data();
    void ranksBuiltInContent();
    void readsTheThingNamed();
    void dropsWhatIsNotTheBusiness_data();
    void dropsWhatIsNotTheBusiness();
    void favoursTheActivity_data();
    void favoursTheActivity();
    void readsOldForms_data();
    void readsOldForms();
    void readsKana_data();
    void readsKana();
    void keepsOneKanaWordsWhole_data();
    void keepsOneKanaWordsWhole();
    void findsOkuriganaWordsWhole_data();
    void findsOkuriganaWordsWhole();
    void ranksWellFormed_data();
    void ranksWellFormed();
    void addsUpVocabularyWords();
    void prefersWhatExcludesTheDenied();
    void readsKindsAsTheThing();
    void weighsRemarksLess();
    void weighsWhatItIs();
    void classifiesAuxiliaries_data();
    void classifiesAuxiliaries();
    void offersUnclassifiable_data();
    void offersUnclassifiable();
    void weighsCertainty();
    void readsVocabulary_data();
    void readsVocabulary();
    void checksBuiltInVocabulary();
    void writesOneLinePerLine();
};

void TestSuggester::folds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("half-width katakana") << u"ｺﾝﾋﾞﾆ"_s << u"こんびに"_s;
    QTest::newRow("half-width voiced marks") << u"ｶﾞｿﾘﾝ"_s << u"がそりん"_s;
    QTest::newRow("full-width Latin, case") << u"ＩＴサービス"_s << u"itさびす"_s;
    QTest::newRow("long-vowel mark") << u"コンピューター"_s << u"こんぴゅた"_s;
    QTest::newRow("iteration mark") << u"人々"_s << u"人人"_s;
    QTest::newRow("okurigana between ideographs") << u"取り付け工事"_s << u"取付工事"_s;
    QTest::newRow("okurigana at the end") << u"取付け"_s << u"取付"_s;
    QTest::newRow("okurigana already dropped") << u"取付工事"_s << u"取付工事"_s;
    QTest::newRow("particle between ideographs") << u"車の修理"_s << u"車修理"_s;
    QTest::newRow("katakana stays after an ideograph") << u"車のエアコン"_s << u"車のえあこん"_s;
    QTest::newRow("particle after a katakana word") << u"エアコンの取り付け工事"_s << u"えあこん取付工事"_s;
    QTest::newRow("shop suffix") << u"ラーメン屋"_s << u"らめん"_s;
    QTest::newRow("suffix and honorific") << u"パン屋さん"_s << u"ぱん"_s;
    QTest::newRow("trade suffix") << u"運送会社"_s << u"運送"_s;
    QTest::newRow("two characters stay whole") << u"花屋"_s << u"花屋"_s;
    QTest::newRow("sentence") << u"うちは小さな居酒屋をやっています"_s << u"居酒"_s;
    QTest::newRow("polite ending") << u"歯科医院です。"_s << u"歯科医院。"_s;
    QTest::newRow("Latin words") << u"Used Cars"_s << u"used cars"_s;
}

void TestSuggester::folds()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    const jsic::FoldedText result = jsic::foldForMatching(text);
    QCOMPARE(result.text, folded);
    QCOMPARE(result.origin.size(), static_cast<size_t>(result.text.size()) + 1);
    QCOMPARE(result.origin.back(), text.size());
    QVERIFY(std::is_sorted(result.origin.begin(), result.origin.end()));
}

void TestSuggester::makesTerms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("terms");
    QTest::newRow("pairs") << u"取付工事"_s << QStringList{u"取付"_s, u"付工"_s, u"工事"_s};
    QTest::newRow("one character") << u"塾"_s << QStringList{u"塾"_s};
    QTest::newRow("runs apart") << u"米・麦"_s << QStringList{u"米"_s, u"麦"_s};
    QTest::newRow("a katakana word whole, then its pairs")
        << u"トラック輸送"_s << QStringList{u"とらっく"_s, u"とら"_s, u"らっ"_s, u"っく"_s, u"く輸"_s, u"輸送"_s};
    QTest::newRow("a katakana word of two is its pair") << u"バス停"_s << QStringList{u"ばす"_s, u"す停"_s};
    QTest::newRow("English stems") << u"used cars, repairing and bodies"_s
                                   << QStringList{u"used"_s, u"car"_s, u"repair"_s, u"body"_s};
    QTest::newRow("Latin beside Japanese") << u"IT企業"_s << QStringList{u"it"_s, u"企"_s};
    QTest::newRow("nothing to match") << u"、。！"_s << QStringList{};
}

void TestSuggester::makesTerms()
{
    QFETCH(QString, text);
    QFETCH(QStringList, terms);
    QStringList made;
    for (const jsic::Term &term : jsic::termsOf(jsic::foldForMatching(text)))
        made.append(term.text);
    QCOMPARE(made, terms);
}

// Given the words of the text, a character between two of them is a term of its own ("靴" of
// "婦人靴"), one inside a word is not; without them, a run makes its pairs only.
void TestSuggester::splitsIntoWords()
{
    const jsic::ClassificationTable &table = jsic::builtInTable();
    const jsic::Suggester split(table, {}, {}, {u"婦人"_s, u"紳士"_s});
    const jsic::Suggester unsplit(table, {});
    const auto terms = [](const jsic::Suggester &suggester, const QString &query) {
        const jsic::Suggestions found = suggester.suggest(query, 5);
        return found.candidates.empty() ? QStringList() : found.candidates.front().terms;
    };
    QVERIFY(terms(split, u"婦人靴"_s).contains(u"靴"_s));
    QVERIFY(!terms(unsplit, u"婦人靴"_s).contains(u"靴"_s));
    QVERIFY(!terms(split, u"婦人服"_s).contains(u"婦"_s));
}

void TestSuggester::marksMatchedWords()
{
    const QString text = u"○ラーメン店；ﾗｰﾒﾝ屋、らーめん"_s;
    std::vector<std::pair<qsizetype, qsizetype>> expected{{1, 4}, {7, 4}, {13, 4}};
    QCOMPARE(jsic::markedSpans(text, {u"らめ"_s, u"めん"_s}), expected);
    QVERIFY(jsic::markedSpans(text, {}).empty());
    QVERIFY(jsic::markedSpans(text, {u"工事"_s}).empty());
}

void TestSuggester::followsTheRules_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("code");
    // "ラーメン製造" names the ramen shop's item as plain text matches go, but that item lists it
    // with × as belonging to 0992.
    QTest::newRow("a × example counts for the code it points to") << u"ラーメン製造"_s << u"0992"_s;
    QTest::newRow("... and another") << u"ぎょうざの製造"_s << u"0996"_s;
    QTest::newRow("the item itself still wins its name") << u"ラーメン屋"_s << u"7624"_s;
    QTest::newRow("group names tell the same names apart, retail") << u"青物の小売"_s << u"5851"_s;
    QTest::newRow("group names tell the same names apart, wholesale") << u"青物の卸売"_s << u"5221"_s;
    QTest::newRow("a remark in brackets") << u"そば製造"_s << u"0992"_s;
    QTest::newRow("a thing listed in an example's remark") << u"コロッケ"_s << u"0996"_s;
    QTest::newRow("a vocabulary word for a code") << u"うちは八百屋です"_s << u"5851"_s;
    QTest::newRow("a vocabulary word for the classification's words") << u"中華麺の工場"_s << u"0992"_s;
    QTest::newRow("an English vocabulary word") << u"noodle factory"_s << u"0992"_s;
}

void TestSuggester::followsTheRules()
{
    QFETCH(QString, query);
    QFETCH(QString, code);
    const auto table = fixtureTable();
    const jsic::Suggester suggester(
        *table,
        jsic::parseVocabulary(
            u"# words\n八百屋\t5851\n中華麺\tめん類\n工場\t製造\nnoodle factory\tめん類製造業\nそば\t0992\n"_s));
    QCOMPARE(firstCode(suggester, query), code);
}

void TestSuggester::explainsTheChoice()
{
    const auto table = fixtureTable();
    const jsic::Suggester suggester(*table, jsic::parseVocabulary(u"中華麺\tめん類\n"_s));

    jsic::Suggestions found = suggester.suggest(u"ラーメン製造"_s, 5);
    QVERIFY(!found.candidates.empty());
    const jsic::Candidate &first = found.candidates.front();
    QCOMPARE(first.evidence.field, jsic::EvidenceField::Exclusion);
    QCOMPARE(first.evidence.phrase, u"ラーメン製造業"_s);
    QCOMPARE(table->code(first.evidence.sourceEntry), u"7624"_s);
    QCOMPARE(first.evidence.words, QStringList{u"ラーメン製造"_s});
    // The lead is over the second, listed or left out for standing under half the first's score.
    if (found.candidates.size() >= 2)
        QCOMPARE(found.lead, first.score - found.candidates[1].score);
    else
        QVERIFY(found.lead > first.score / 2 && found.lead < first.score);

    found = suggester.suggest(u"中華麺"_s, 5);
    QVERIFY(!found.candidates.empty());
    QCOMPARE(found.candidates.front().evidence.rewrittenFrom, u"中華麺"_s);
    QCOMPARE(found.candidates.front().evidence.rewrittenTo, u"めん類"_s);
    QCOMPARE(found.candidates.front().evidence.field, jsic::EvidenceField::Name);
}

// A note's clause that sends establishments to another industry stands for that industry.
void TestSuggester::readsTheNotesReferences()
{
    const auto table = fixtureTable();
    const jsic::Suggester suggester(*table, jsic::parseVocabulary(u""_s));
    const jsic::Suggestions found = suggester.suggest(u"漬物を製造して卸売"_s, 5);
    QVERIFY(!found.candidates.empty());
    const jsic::Candidate &first = found.candidates.front();
    QCOMPARE(table->code(first.entry), u"0996"_s);
    QCOMPARE(first.evidence.field, jsic::EvidenceField::Explanation);
    QCOMPARE(table->code(first.evidence.sourceEntry), u"5851"_s);
    QCOMPARE(first.evidence.phrase, u"主として漬物を製造して卸売する事業所"_s);
}

// A sentence that sends establishments to another item by its code, in brackets or after 分類,
// stands for that item and no longer for the one whose note holds it.
void TestSuggester::sendsNotesElsewhere()
{
    const jsic::Suggester &suggester = jsic::builtInSuggester();
    const jsic::Suggestions found = suggester.suggest(u"パン類を製造して小売する事業所"_s, 5);
    QVERIFY(!found.candidates.empty());
    QCOMPARE(suggester.table().code(found.candidates.front().entry), u"5863"_s);
    for (const jsic::Candidate &c : found.candidates)
        QVERIFY2(!c.evidence.phrase.contains(u"5863"_s), qPrintable(c.evidence.phrase));
}

// A word of the vocabulary inside a name or example the answer holds ("老人ホーム" of "有料老人
// ホーム") is part of that name: it stands for nothing of its own.
void TestSuggester::keepsNamesWhole()
{
    const auto table = fixtureTable();
    const jsic::Suggester suggester(*table, jsic::parseVocabulary(u"ちゃんぽん\t0992,うどん製造業\n"_s));
    for (const auto &[query, used] :
         {std::pair{u"ちゃんぽん専門店"_s, false}, std::pair{u"ちゃんぽんの製造"_s, true}}) {
        const jsic::Suggestions found = suggester.suggest(query, 5);
        const bool usesTheWord = std::any_of(found.candidates.begin(), found.candidates.end(), [](const auto &c) {
            return c.evidence.rewrittenFrom == u"ちゃんぽん"_s || c.evidence.field == jsic::EvidenceField::Vocabulary;
        });
        QVERIFY2(usesTheWord == used, qPrintable(query));
    }
}

// The normalisations, the exclusions and English on the real content, without a vocabulary.
void TestSuggester::ranksBuiltInContent_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("code");
    QTest::newRow("half-width katakana") << u"ｺﾝﾋﾞﾆｴﾝｽｽﾄｱ"_s << u"5631"_s;
    QTest::newRow("hiragana for katakana") << u"らーめんや"_s << u"7624"_s;
    QTest::newRow("suffix and honorific") << u"ラーメン屋さん"_s << u"7624"_s;
    QTest::newRow("okurigana written out") << u"ガラスの取り付け工事"_s << u"0791"_s;
    QTest::newRow("okurigana in part") << u"ガラスの取付け工事"_s << u"0791"_s;
    QTest::newRow("sentence") << u"うちは居酒屋をやっています"_s << u"7651"_s;
    QTest::newRow("× in 建具製造業 sends it to retail") << u"建具屋"_s << u"6012"_s;
    QTest::newRow("English name") << u"used motor vehicle store"_s << u"5912"_s;
    QTest::newRow("goods named in two examples, not both in another's one")
        << u"ハム・ソーセージ製造"_s << u"0912"_s;
    // A name's remark that says what the industry leaves to others names none of its own.
    QTest::newRow("a remark that leaves a thing to others") << u"清酒醸造"_s << u"1023"_s;
    // The retail trades parted by whether the shop makes what it sells.
    QTest::newRow("made and sold on the premises") << u"パンを焼いて店頭で販売"_s << u"5863"_s;
    QTest::newRow("bought in and sold") << u"洋菓子を仕入れて販売"_s << u"5862"_s;
    // How the business is organised and the job done there are not the business.
    QTest::newRow("a chain of pubs, not the metal chain") << u"居酒屋チェーン（FC加盟）"_s << u"7651"_s;
    QTest::newRow("the workplace, not the job") << u"病院で看護師"_s << u"8311"_s;
    QTest::newRow("the workplace before what is done there")
        << u"物流倉庫で、フォークリフトで荷物の積み下ろしをしています"_s << u"4711"_s;
}

// The parts of an answer that are not the business: the parties it names (dropCounterparties) and
// what it denies (dropDenials).
void TestSuggester::dropsWhatIsNotTheBusiness_data()
{
    QTest::addColumn<bool>("denials");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("kept");
    QTest::newRow("made for, with its particle")
        << false << u"当社は病院・診療所向けにＸ線装置を販売"_s << u"当社はＸ線装置を販売"_s;
    QTest::newRow("made for, inside a phrase")
        << false << u"スマートフォン向けゲームアプリの開発"_s << u"ゲームアプリの開発"_s;
    QTest::newRow("where it goes, の and や taken along")
        << false << u"木材を地元の工務店様やプレカット工場へ卸売"_s << u"木材を卸売"_s;
    QTest::newRow("where it comes from") << false << u"地元農家さんから仕入れた野菜"_s << u"仕入れた野菜"_s;
    QTest::newRow("whom it sells to") << false << u"野菜を学校やスーパーに卸しています"_s << u"野菜を卸しています"_s;
    QTest::newRow("what it works with") << false << u"旋盤やフライス盤のある町工場で機械部品を製作"_s
                                        << u"町工場で機械部品を製作"_s;
    QTest::newRow("who runs it") << false << u"私鉄が経営するホテル"_s << u"ホテル"_s;
    QTest::newRow("whom it works for") << false << u"ゼネコンの下請で鉄筋工事"_s << u"で鉄筋工事"_s;
    QTest::newRow("whom it works for, by contract") << false << u"運送会社から委託された配達"_s << u"委託された配達"_s;
    QTest::newRow("whom it has work done by") << false << u"建築は工務店に発注し"_s << u"建築は発注し"_s;
    QTest::newRow("に of anything else stays") << false << u"駅前に店を構える"_s << u"駅前に店を構える"_s;
    QTest::newRow("から of anything else stays") << false << u"朝から営業する食堂"_s << u"朝から営業する食堂"_s;
    QTest::newRow("へ inside a word stays") << false << u"たいへん古い旅館"_s << u"たいへん古い旅館"_s;
    QTest::newRow("up to the clause's が")
        << true << u"部品の交換はするが販売・製造はしない"_s << u"部品の交換はするが"_s;
    QTest::newRow("in brackets") << true << u"内科医院（入院施設なし）"_s << u"内科医院（）"_s;
    QTest::newRow("polite, after a comma") << true << u"修理専門で、販売はしていません"_s << u"修理専門で、"_s;
    QTest::newRow("no shop") << true << u"干物を作り、店は持たず通信販売"_s << u"干物を作り、通信販売"_s;
    QTest::newRow("なし as a pear stays") << true << u"なし園"_s << u"なし園"_s;
    QTest::newRow("done a little, to its が")
        << true << u"田んぼも少し作っているが、田植えの受託"_s << u"、田植えの受託"_s;
    QTest::newRow("done a little, to its mark")
        << true << u"鹿を捕まえ、肉も少しは売っています（主は捕獲）"_s << u"鹿を捕まえ、（主は捕獲）"_s;
    QTest::newRow("done elsewhere") << true << u"工業薬品の販売営業のみで、製造は他県の工場"_s
                                    << u"工業薬品の販売営業のみで、"_s;
    QTest::newRow("nothing denied") << true << u"少ない人数で営業"_s << u"少ない人数で営業"_s;
}

void TestSuggester::dropsWhatIsNotTheBusiness()
{
    QFETCH(bool, denials);
    QFETCH(QString, answer);
    QFETCH(QString, kept);
    QCOMPARE(denials ? jsic::dropDenials(answer) : jsic::dropCounterparties(answer), kept);
}

// What is done (工事, 運送) decides the division before what it is done to or with: both were once
// manufacturing, through エアコン and ダンプ.
void TestSuggester::favoursTheActivity_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("under"); // a division or a major group
    QTest::newRow("工事 of the air conditioner, not its maker") << u"エアコンの取り付け工事"_s << u"D"_s;
    QTest::newRow("運送 with a dump truck, not its maker") << u"ダンプ運送"_s << u"H"_s;
    QTest::newRow("goods named as what the work is done with") << u"軽トラで配達"_s << u"H"_s;
    // The general rule for a business that makes what it sells and has no shop.
    QTest::newRow("made and sold without a shop: manufacturing")
        << u"まんじゅう・ようかんの製造。店舗は持たず、自社サイトと電話注文による通信販売のみ"_s << u"E"_s;
    // Goods sold and goods of the same kind repaired: retail; repairs alone, what is sold denied:
    // repair.
    QTest::newRow("a maker's own wholesale: manufacturing") << u"アイスクリームの製造（卸売）"_s << u"E"_s;
    QTest::newRow("sold and repaired: retail") << u"時計・めがねの販売と時計の修理"_s << u"I"_s;
    QTest::newRow("sold and fitted: retail") << u"給湯器の販売と取り付け"_s << u"I"_s;
    // Made to a person's order: retail, the person found even where named as the customer.
    QTest::newRow("made to a person's order: retail") << u"個人の注文で木製の建具を製作しています"_s << u"I"_s;
    QTest::newRow("made for persons: retail") << u"個人向けに家具を製作"_s << u"I"_s;
    // Own produce made into goods by the family: the farm's work.
    QTest::newRow("own charcoal from own trees: forestry")
        << u"山林所有者。自分の山の雑木で木炭を焼いて販売"_s << u"A"_s;
    QTest::newRow("own fruit made into jam by the family: farming")
        << u"自園のりんごを家族でジャムに加工して販売"_s << u"A"_s;
    QTest::newRow("own produce made by staff of its own: manufacturing")
        << u"自家農園のりんごを加工専従の従業員がジャムに加工"_s << u"E"_s;
    // A maker's sales office away from its works sells its goods.
    QTest::newRow("a maker's sales office: wholesale")
        << u"食品メーカーの営業所。自社製品の冷凍食品をスーパーに販売し、生産は県外の工場"_s << u"I"_s;
    QTest::newRow("a maker's sales office, its works unsaid: wholesale")
        << u"医療機器メーカーの福岡営業所。自社製品の販売"_s << u"I"_s;
    QTest::newRow("repaired, selling denied: repair") << u"農業機械の修理専門で、販売はしていません"_s << u"R"_s;
    // Houses built by its own workers and sold in lots: construction.
    QTest::newRow("built by its own workers and sold: construction")
        << u"職人を雇用して住宅を建築し、建売で分譲"_s << u"D"_s;
    QTest::newRow("developed by its own workers and sold: construction")
        << u"自社の作業員で山林を宅地に造成し、分譲地として販売"_s << u"D"_s;
    // A cooperative that names other work and no lending or insuring: that work.
    QTest::newRow("a cooperative's filling station: retail") << u"農協の給油所"_s << u"I"_s;
    // Goods sold to businesses are wholesale (machinery's, 54), to persons retail.
    QTest::newRow("sold to clinics: wholesale") << u"病院や診療所向けに医療機器を販売しています"_s << u"54"_s;
    // Work a note keeps beside an item's own, with the item's own named: that item.
    QTest::newRow("a shrine's wedding hall: religion") << u"神社。境内で結婚式場も営む"_s << u"94"_s;
    // A shop that also sells by mail order is classified by its goods, not as mail order (61).
    QTest::newRow("a shop selling online too: its goods' retail")
        << u"靴の専門店を2店舗経営し、同じ商品をインターネットでも販売"_s << u"57"_s;
}

void TestSuggester::favoursTheActivity()
{
    QFETCH(QString, query);
    QFETCH(QString, under);
    const jsic::Suggester &suggester = jsic::builtInSuggester();
    const jsic::ClassificationTable &table = suggester.table();
    const int first = table.entryOfCode(firstCode(suggester, query));
    QVERIFY(first >= 0);
    // A letter names the division, two digits the major group.
    const int level = under.size() == 1 ? jsic::DivisionLevel : jsic::MajorGroupLevel;
    QCOMPARE(table.code(table.ancestor(first, level)), under);
}

// Old forms of ideographs, which the classification never writes, read as the forms it writes
// (Unicode's Unihan variants, the official Japanese ones first, and the forms Japanese type writes
// for full forms outside 常用漢字).
void TestSuggester::readsOldForms_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("code");
    QTest::newRow("齒 and 醫, semantic variants") << u"齒科醫院"_s << u"8331"_s;
    QTest::newRow("髮, an old form of 人名用漢字") << u"理髮店"_s << u"7821"_s;
    QTest::newRow("賣, an old form of 常用漢字") << u"中古車販賣"_s << u"5912"_s;
    QTest::newRow("錢, a variant only KAKASI lists") << u"古錢商"_s << u"6099"_s;
    QTest::newRow("醬, a full form Japanese type writes simplified") << u"醬油醸造"_s << u"0942"_s;
    QTest::newRow("麵, another") << u"製麵所（うどん・中華麵）"_s << u"0992"_s;
}

void TestSuggester::readsOldForms()
{
    QFETCH(QString, query);
    QFETCH(QString, code);
    QCOMPARE(firstCode(jsic::builtInSuggester(), query), code);
    // Without the variants, nothing in the classification is written so.
    static const jsic::Suggester plain(jsic::builtInTable(), {});
    QVERIFY(firstCode(plain, query) != code);
}

// Kana for a word the classification writes in kanji, through the readings made at build time: a
// reading stands as a word of its own, beside no kana but a particle or the trade's や.
void TestSuggester::readsKana_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("first");
    QTest::newRow("a noun of the classification") << u"ほいくえん"_s << u"8531"_s << true;
    QTest::newRow("two nouns of the classification read as one") << u"しかいいん"_s << u"8331"_s << true;
    QTest::newRow("a word of the vocabulary") << u"とこや"_s << u"7821"_s << true;
    QTest::newRow("with the trade's や") << u"さかなや"_s << u"5841"_s << true;
    QTest::newRow("beside particles") << u"うちはほいくえんで働いています"_s << u"8531"_s << true;
    QTest::newRow("inside other kana") << u"とこやま"_s << u"7821"_s << false;
}

void TestSuggester::readsKana()
{
    QFETCH(QString, query);
    QFETCH(QString, code);
    QFETCH(bool, first);
    QCOMPARE(firstCode(jsic::builtInSuggester(), query) == code, first);
}

// A vocabulary word of one kana once folded ("バー" is "ば") is found only standing in katakana of
// its own: once it was found in any ば.
void TestSuggester::keepsOneKanaWordsWhole_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("bar");
    QTest::newRow("standing alone") << u"夜は小さなバーを一人で切り盛りしています"_s << true;
    QTest::newRow("a syllable of a katakana word") << u"バラ園"_s << false;
    QTest::newRow("a syllable of a hiragana word") << u"手打ちそば・うどんの店"_s << false;
}

void TestSuggester::keepsOneKanaWordsWhole()
{
    QFETCH(QString, query);
    QFETCH(bool, bar);
    QCOMPARE(firstCode(jsic::builtInSuggester(), query) == u"7651"_s, bar);
}

// A vocabulary word of one ideograph and its okurigana ("木こり" folds to "木") is found where kana
// follow the ideograph, not where the ideograph begins a compound: once "木炭" was a woodcutter's.
void TestSuggester::findsOkuriganaWordsWhole_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("found");
    QTest::newRow("with its okurigana") << u"木こりをしています"_s << true;
    QTest::newRow("beginning a compound") << u"木炭製造"_s << false;
    QTest::newRow("before a particle") << u"庭木の手入れ"_s << false;
}

void TestSuggester::findsOkuriganaWordsWhole()
{
    QFETCH(QString, query);
    QFETCH(bool, found);
    jsic::VocabularyEntry woodcutter;
    woodcutter.word = u"木こり"_s;
    woodcutter.codes = QStringList{u"0242"_s};
    const jsic::Suggester suggester(jsic::builtInTable(), {woodcutter});
    const jsic::Suggestions result = suggester.suggest(query, 5);
    const bool viaVocabulary =
        std::any_of(result.candidates.begin(), result.candidates.end(),
                    [](const jsic::Candidate &c) { return c.evidence.field == jsic::EvidenceField::Vocabulary; });
    QCOMPARE(viaVocabulary, found);
}

void TestSuggester::ranksBuiltInContent()
{
    QFETCH(QString, query);
    QFETCH(QString, code);
    static const jsic::Suggester suggester(jsic::builtInTable(), {});
    QCOMPARE(firstCode(suggester, query), code);
}

// A name or an example names the thing of its last word: 牛乳瓶製造業 makes bottles, not milk; an
// answer that matches only the words before it matches less.
void TestSuggester::readsTheThingNamed()
{
    QCOMPARE(firstCode(jsic::builtInSuggester(), u"牛乳工場"_s), u"0913"_s);
}

void TestSuggester::ranksWellFormed_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("limit");
    QTest::newRow("empty") << QString() << 5;
    QTest::newRow("punctuation only") << u"、。！？"_s << 5;
    QTest::newRow("nothing known") << u"zzzqqq"_s << 5;
    QTest::newRow("common word, many matches") << u"製造"_s << 20;
    QTest::newRow("limit zero") << u"製造"_s << 0;
    QTest::newRow("lone surrogate and NUL") << (QString(QChar(0xD800)) + QChar(0) + u"ラーメン"_s) << 3;
    QTest::newRow("long") << QString(100000, u'あ') << 5;
}

void TestSuggester::ranksWellFormed()
{
    QFETCH(QString, query);
    QFETCH(int, limit);
    const jsic::Suggester &suggester = jsic::builtInSuggester();
    const jsic::Suggestions found = suggester.suggest(query, limit);
    QVERIFY(found.candidates.size() <= static_cast<size_t>(std::max(limit, 0)));
    for (size_t k = 0; k < found.candidates.size(); ++k) {
        const jsic::Candidate &c = found.candidates[k];
        QCOMPARE(suggester.table().level(c.entry), 3);
        QVERIFY(c.score > 0);
        if (k > 0)
            QVERIFY(c.score <= found.candidates[k - 1].score);
    }
    QVERIFY(found.lead >= 0);
    QVERIFY(found.certainty >= 0 && found.certainty <= 1);
    if (found.candidates.empty()) {
        QCOMPARE(found.lead, 0.0);
        QCOMPARE(found.certainty, 0.0);
    }
}

// Answers that say nothing of the business are offered 9999 alone and never taken automatically;
// an answer that holds such a word beside a business is ranked as usual.
// Words of the vocabulary that stand for the same industries count together, their first codes
// first: "内科" and "医院" both say 8322 (a clinic without beds) before 8321, and together cover
// more of the answer than 歯科医院 (8331) does by its pairs.
void TestSuggester::addsUpVocabularyWords()
{
    QCOMPARE(firstCode(jsic::builtInSuggester(), u"内科医院"_s), u"8322"_s);
}

// What an answer denies ("入院施設なし") favours the industries whose explanation excludes it
// ("入院させるための施設を有しないで") over the sibling that has it.
void TestSuggester::prefersWhatExcludesTheDenied()
{
    const jsic::Suggester &suggester = jsic::builtInSuggester();
    QCOMPARE(firstCode(suggester, u"診療所"_s), u"8321"_s);
    QVERIFY(firstCode(suggester, u"診療所（入院施設なし）"_s) != u"8321"_s);
    // ... and what a note elsewhere says the establishments it sends there do not do.
    QCOMPARE(firstCode(suggester, u"ブルーレイの大量複製（プレス）のみ、原盤制作はしない"_s), u"3296"_s);
}

// The kinds of a thing are the thing: the classification writes both 酒類 (卸売業) and 酒 (小売業).
void TestSuggester::readsKindsAsTheThing()
{
    QCOMPARE(firstCode(jsic::builtInSuggester(), u"酒類の小売"_s), u"5851"_s);
}

// A remark in brackets says more of the business the words before it name: karaoke in a snack bar
// is not a karaoke box.
void TestSuggester::weighsRemarksLess()
{
    QCOMPARE(firstCode(jsic::builtInSuggester(), u"スナック（カラオケ設備あり）"_s), u"7661"_s);
    // ... nor does what it says is done there choose the division: a sign shop's own work.
    QCOMPARE(firstCode(jsic::builtInSuggester(), u"看板屋（屋号看板の手書きと簡単な加工）"_s), u"9293"_s);
}

// What an answer says the business is ("…として") weighs more than what it goes on to say it does
// it with, but not a legal form.
void TestSuggester::weighsWhatItIs()
{
    const jsic::Suggester &suggester = jsic::builtInSuggester();
    QCOMPARE(firstCode(suggester, u"当社は損害保険会社の代理店として、自動車保険や火災保険の契約手続きを行っております。"_s),
             u"6742"_s);
    QCOMPARE(firstCode(suggester, u"当法人は社会福祉法人として、認可保育所を2か所運営しております。"_s), u"8531"_s);
}

// A head office that only manages, or a warehouse of the enterprise's own goods, goes with what the
// enterprise does, said beside it or in a clause of what is done elsewhere.
void TestSuggester::classifiesAuxiliaries_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("code");
    QTest::newRow("head office, the works elsewhere")
        << u"本社。経理と総務のみを行い、パン工場は別の市にあります"_s << u"0900"_s;
    QTest::newRow("head office of a printer") << u"印刷会社の本社で、人事と経理を担当"_s << u"1500"_s;
    // The enterprise named before its head office decides, not the rest of the answer.
    QTest::newRow("head office of a builder") << u"建設会社の本店で、総務・経理のみ"_s << u"0600"_s;
    QTest::newRow("own warehouse of a retailer")
        << u"家電販売店チェーンの倉庫で、自社の店舗に送る商品の保管のみ"_s << u"5908"_s;
    QTest::newRow("a warehouse business is none") << u"倉庫業"_s << u"4711"_s;
    // An answer that names none is not one, though the words of such an item's explanation match it.
    QTest::newRow("a farm that ships its own produce is none")
        << u"茶園経営。自園の生葉を家族で荒茶に加工して出荷"_s << u"0116"_s;
}

void TestSuggester::classifiesAuxiliaries()
{
    QFETCH(QString, query);
    QFETCH(QString, code);
    QCOMPARE(firstCode(jsic::builtInSuggester(), query), code);
}

void TestSuggester::offersUnclassifiable_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("unanswered");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("blanks") << u" 　"_s << true;
    QTest::newRow("a dash") << u"ー"_s << true;
    QTest::newRow("the classification's word") << u"不明"_s << true;
    QTest::newRow("in brackets") << u"（未記入）"_s << true;
    QTest::newRow("two words") << u"記入なし"_s << true;
    QTest::newRow("katakana, half-width") << u"ﾜｶﾗﾅｲ"_s << true;
    QTest::newRow("with a frame") << u"事業内容不明です。"_s << true;
    QTest::newRow("a business beside it") << u"なし栽培"_s << false;
    QTest::newRow("a business holding the word") << u"不明者の調査を行う探偵業"_s << false;
    QTest::newRow("a mark alone") << u"？"_s << false;
    QTest::newRow("noise") << u"ああああ"_s << false;
}

void TestSuggester::offersUnclassifiable()
{
    QFETCH(QString, answer);
    QFETCH(bool, unanswered);
    QCOMPARE(jsic::isUnanswered(answer), unanswered);
    const jsic::Suggester &suggester = jsic::builtInSuggester();
    const jsic::Suggestions found = suggester.suggest(answer, 5);
    QCOMPARE(found.unanswered, unanswered);
    if (!unanswered)
        return;
    QCOMPARE(found.candidates.size(), size_t(1));
    QCOMPARE(suggester.table().code(found.candidates.front().entry), u"9999"_s);
    QVERIFY(found.candidates.front().evidence.phrase.contains(u"記入不詳"_s));
    QCOMPARE(found.certainty, 0.0);
    QVERIFY(!jsic::isTakenAutomatically(found, 0));
}

// The certainty grows with the lead, all else equal, and a first tied with the second is never
// sure, however well it matches.
void TestSuggester::weighsCertainty()
{
    jsic::CertaintyInputs inputs;
    inputs.score = 1;
    inputs.queryCovered = inputs.phraseCovered = inputs.textCovered = 1;
    inputs.matchedWeight = 12;
    for (jsic::EvidenceField field :
         {jsic::EvidenceField::Name, jsic::EvidenceField::Example, jsic::EvidenceField::Exclusion,
          jsic::EvidenceField::Explanation, jsic::EvidenceField::EnglishName, jsic::EvidenceField::Vocabulary}) {
        inputs.field = field;
        double previous = -1;
        for (double lead : {0.0, 0.02, 0.05, 0.1, 0.2, 0.4, 0.8}) {
            inputs.lead = lead;
            const double certainty = jsic::certaintyOf(inputs);
            QVERIFY(certainty > previous && certainty < 1);
            if (lead == 0)
                QVERIFY2(certainty < jsic::DefaultAutomaticCertainty, qPrintable(jsic::fieldName(field)));
            previous = certainty;
        }
    }
    QCOMPARE(jsic::certaintyOf(jsic::CertaintyInputs()), 0.0);
}

void TestSuggester::readsVocabulary_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("errorLine");
    QTest::newRow("codes and words") << u"# c\n\n歯医者\t8331,歯科診療所\r\nused car\t5912\n"_s << 2 << 0;
    QTest::newRow("no tab") << u"歯医者 8331\n"_s << 0 << 1;
    QTest::newRow("empty word") << u"ok\t8331\n\t8331\n"_s << 1 << 2;
    QTest::newRow("empty target") << u"歯医者\t8331,,歯科\n"_s << 0 << 1;
}

void TestSuggester::readsVocabulary()
{
    QFETCH(QString, text);
    QFETCH(int, entries);
    QFETCH(int, errorLine);
    std::vector<jsic::VocabularyError> errors;
    const std::vector<jsic::VocabularyEntry> read = jsic::parseVocabulary(text, &errors);
    QCOMPARE(static_cast<int>(read.size()), entries);
    QCOMPARE(errors.empty() ? 0 : errors.front().line, errorLine);
    if (entries == 2) {
        QCOMPARE(read[0].word, u"歯医者"_s);
        QCOMPARE(read[0].codes, QStringList{u"8331"_s});
        QCOMPARE(read[0].words, QStringList{u"歯科診療所"_s});
        QCOMPARE(read[1].word, u"used car"_s);
    }
}

// Every line of the built-in vocabulary reads, every code names an industry, and every word it
// stands for can be found in the content.
void TestSuggester::checksBuiltInVocabulary()
{
    const jsic::ClassificationTable &table = jsic::builtInTable();
    std::vector<jsic::VocabularyError> errors;
    const std::vector<jsic::VocabularyEntry> vocabulary = jsic::parseVocabulary(jsic::builtInVocabulary(), &errors);
    for (const jsic::VocabularyError &error : errors)
        qWarning("vocabulary.tsv:%d: %s", error.line, qPrintable(error.message));
    QVERIFY(errors.empty());
    QVERIFY(!vocabulary.empty());
    const jsic::Suggester bare(table, {});
    for (const jsic::VocabularyEntry &entry : vocabulary) {
        for (const QString &code : entry.codes) {
            const int item = table.entryOfCode(code);
            QVERIFY2(item >= 0 && table.level(item) == jsic::IndustryLevel,
                     qPrintable(u"line %1: %2"_s.arg(entry.line).arg(code)));
        }
        for (const QString &word : entry.words)
            QVERIFY2(!bare.suggest(word, 1).candidates.empty(), qPrintable(u"line %1: %2"_s.arg(entry.line).arg(word)));
    }
}

void TestSuggester::writesOneLinePerLine()
{
    QByteArray input;
    input += "ラーメン屋\n";                         // 1
    input += "\n";                                   // 2 empty
    input += "\xff\xfe\xfd\n";                       // 3 not UTF-8
    input += QByteArray("居酒") + '\0' + "屋\r\n";   // 4 NUL, CR LF
    input += "used car dealer\r\n";                  // 5
    input += QByteArray(100000, 'a') + "\n";         // 6 long
    input += QString(100000, u'あ').toUtf8() + "\n"; // 7 long, cut inside a character
    input += "末尾";                                 // 8 no line break at the end
    QBuffer in(&input);
    QByteArray outText;
    QByteArray errText;
    QBuffer out(&outText);
    QBuffer err(&errText);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);

    const int top = 3;
    QCOMPARE(jsic::writeSuggestions(in, out, err, top, jsic::builtInSuggester()), 8);
    const QStringList lines = QString::fromUtf8(outText).split(u'\n');
    QCOMPARE(lines.size(), 1 + 8 + 1); // header, one per input line, and the last line break
    QVERIFY(lines.last().isEmpty());
    QCOMPARE(lines.first(), u"text\tcode1\tname1\tscore1\tcode2\tname2\tscore2\tcode3\tname3\tscore3"_s);
    for (int k = 1; k <= 8; ++k)
        QCOMPARE(lines[k].split(u'\t').size(), 1 + 3 * top);
    QCOMPARE(lines[1].split(u'\t').at(1), u"7624"_s);
    // An empty line says nothing of a business: 分類不能の産業 alone.
    QCOMPARE(lines[2], u"\t9999\t分類不能の産業\t1.000"_s + QString(3 * (top - 1), u'\t'));
    QVERIFY(lines[3].split(u'\t').at(1).isEmpty());
    QCOMPARE(lines[4].split(u'\t').at(0), u"居酒 屋"_s);
    QVERIFY(!lines[4].split(u'\t').at(1).isEmpty());
    QVERIFY(!lines[5].contains(u'\r'));
    QVERIFY(lines[8].startsWith(u"末尾\t"_s));
    QCOMPARE(QString::fromUtf8(errText), u"line 3: not UTF-8; no candidates\n"
                                         u"line 6: longer than 256 characters; ranked from its start\n"
                                         u"line 7: longer than 256 characters; ranked from its start\n"_s);
}

QTEST_GUILESS_MAIN(TestSuggester)
#include "tst_suggester.moc"
