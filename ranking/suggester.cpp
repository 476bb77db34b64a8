#include "suggester.h"

#include "candidatepolicy.h"
#include "certainty.h"
#include "classificationtable.h"
#include "descriptionblocks.h"
#include "links.h"
#include "textanalysis.h"
#include "vocabulary.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

using namespace Qt::StringLiterals;

namespace jsic {

namespace {

// What each field's phrase is worth when it covers the query whole.
constexpr float nameWeight = 1.0f;
constexpr float exampleWeight = 1.0f;
constexpr float exampleDetailWeight = 0.85f; // a thing listed in an example's brackets
constexpr float exclusionWeight = 0.9f;
constexpr float explanationWeight = 0.55f;
constexpr float englishWeight = 0.95f;
constexpr float vocabularyWeight = 1.0f;
constexpr float groupWeight = 0.5f;

// A vocabulary word's second code weighs this share of its first, its third this share of its second.
constexpr float laterCodeFactor = 0.98f;
// A query put in the vocabulary's other words ranks a little below the words as typed.
constexpr float rewriteFactor = 0.97f;
// Beyond its best phrase, an industry gains this share of the others' scores, up to a cap.
constexpr float furtherPhraseShare = 0.08f;
constexpr float furtherPhraseCap = 0.08f;
// ... and what its names, examples and words match together beyond its best phrase ("ハム" of
// "ハム・ソーセージ製造" in ハム製造業 beside ソーセージ製造業), of those that match at least a share of
// their own weight (an example that shares only "小売" with the answer is no part of it), for an
// industry that does what the answer says it does where it says (おにぎり, 弁当 and サンドイッチ made:
// not the retail trade whose examples name all three). Chosen on the parts tuned on: a share of 0.7
// to 1.0 and from 0.5 to 0.95 of the phrase gained 4 or 5 answers, and 2 more for the doing.
constexpr float togetherShare = 1.0f;
constexpr float togetherPrecision = 0.5f;
// A query's term that no phrase holds weighs this share of the rarest term's weight.
constexpr float unknownTermShare = 0.5f;
// A name or an example whose things the answer does not name (see headsOf) weighs this share of
// its score. Chosen on the parts tuned on: 0.7 gained 3 answers first and 1 within five; 0.8 gained
// 1, 0.6 lost 2.
constexpr float headlessFactor = 0.7f;
// A pair of characters inside a word written in katakana weighs this share of its weight in a
// query: the word found whole weighs in full ("トラック" in "トラック、バス"), a part of another
// ("ショベルトラック", "スタイル" for "タイル") by its pairs only. Chosen on the part of the survey set
// tuned on (0.4 to 0.6 alike, 1 and 0.25 worse).
constexpr float katakanaPairShare = 0.5f;

// A pair of characters that straddles the edge of a word of the text ("類小" of "酒類小売", "品め"
// of "部品メーカー") weighs this share, and an ideograph that stands between two words as a word of
// its own ("靴" of "婦人靴") is a term of this share. Chosen on the part of the survey set tuned
// on, together: 0.5 to 0.8 and 0.3 to 0.7 alike; either alone gained little.
constexpr float straddlingPairShare = 0.7f;
constexpr float wordOfOneShare = 0.5f;
// A pair of characters beside a particle that stands alone between words of other scripts weighs
// this share: "おの製造業" holds the "の製" of "ドーナツの製造".
constexpr float crossingPairShare = 0.5f;
// The terms of the place a person works at, where the answer goes on to say what the person does
// there (see workplaceEnd), weigh this many times their weight. Chosen on the parts of the survey
// sets tuned on: 1.5 and 2 alike, 3 lost one.
constexpr float workplaceFactor = 2.0f;
// A word in brackets, a remark on the words before it, weighs this share. Chosen on the parts tuned
// on: 0.5 gained 9 answers, 0.35 and 0.7 8 and 4, 0.25 5.
constexpr float remarkShare = 0.5f;
// The words by which an answer says what the business is (see identityIn) weigh this many times
// their weight. Chosen on the parts tuned on: 2 and 3 gained 3 answers, 1.5 lost 1.
constexpr float identityFactor = 2.0f;
// A residual item's name and English name weigh this share.
constexpr float residualNameFactor = 0.95f;
// The names of an industry's group and major group add this share of their scores.
constexpr float groupShare = 0.25f;
constexpr float majorGroupShare = 0.15f;
// Hiragana, which folded text writes all kana in.
bool isKana(QChar c)
{
    return c.unicode() >= 0x3041 && c.unicode() <= 0x309F;
}

// What may stand beside a word read in kana: anything but kana, or a particle, or the trade's や.
bool standsBeside(QChar c)
{
    static constexpr QStringView particles = u"はがをにでとものへやかねよださ";
    return !isKana(c) || particles.contains(c);
}

bool isIdeograph(QChar c)
{
    return c.script() == QChar::Script_Han;
}

// Whether `text` holds any of `words`.
template <typename Words> bool holdsAny(QStringView text, const Words &words)
{
    return std::any_of(std::begin(words), std::end(words), [text](const auto &w) { return text.contains(w); });
}

bool holdsAny(QStringView text, std::initializer_list<QStringView> words)
{
    return holdsAny<std::initializer_list<QStringView>>(text, words);
}

// What an explanation says an industry has not or does not do ("施設を有しないで", "（…を除く）",
// "自ら原盤の制作を行わず").
constexpr std::array<QStringView, 8> denyingWords{u"有しない", u"持たない", u"行わない", u"伴わない",
                                                  u"を除く",   u"行わず",   u"有せず",   u"持たず"};

// Whether kana follow the folded character at `at` in the text as typed, other than a particle
// (the ideograph of "庭木の手入れ" is a word of its own).
bool kanaFollows(QStringView original, const FoldedText &folded, qsizetype at)
{
    static constexpr QStringView particles = u"のをにでがはともへや";
    const qsizetype next = folded.originOf(at) + 1;
    return next < original.size() && isKana(original[next]) && !particles.contains(original[next]);
}

// The bracket a note's reference to other items closes with, or none for a character that opens none.
QChar closingOf(QChar c)
{
    switch (c.unicode()) {
    case u'［':
        return u'］';
    case u'[':
        return u']';
    case u'〔':
        return u'〕';
    }
    return {};
}

// Where the place a person works at ends in an answer that goes on to say what the person does
// there ("証券会社の支店で、個人のお客様に…営業をしています"): the で before the comma, or -1.
qsizetype workplaceEnd(QStringView text)
{
    static constexpr QStringView doing[]{u"しています", u"しております", u"してます", u"担当", u"勤務", u"働いて"};
    for (QStringView comma : {u"で、", u"で，"}) {
        if (const qsizetype p = text.indexOf(comma); p > 0) {
            const QStringView after = text.sliced(p + 2);
            if (std::any_of(std::begin(doing), std::end(doing), [&](QStringView d) { return after.contains(d); }))
                return p;
        }
    }
    return -1;
}

// Where an answer says what the business is ("当社は損害保険会社の代理店として…", "…の特別養護老人
// ホームとして"): the noun phrase before として, as [begin, end), or an empty range.
std::pair<qsizetype, qsizetype> identityIn(QStringView text)
{
    const qsizetype end = text.indexOf(u"として");
    if (end <= 0 || text[end - 1] == u'主') // "主として": mainly
        return {0, 0};
    // The legal form it has ("社会福祉法人として") says nothing of what it does.
    if (text.first(end).endsWith(u"法人"))
        return {0, 0};
    return {nounPhraseStart(text, end), end};
}

// Whether each character of a text stands in a remark in brackets ("（カラオケあり）"), the brackets
// included, which says more of the business the words before it name.
std::vector<bool> inRemarks(QStringView text)
{
    std::vector<bool> inside(static_cast<size_t>(text.size()) + 1, false);
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'(' || text[i] == u'（')
            ++depth;
        inside[static_cast<size_t>(i)] = depth > 0;
        if ((text[i] == u')' || text[i] == u'）') && depth > 0)
            --depth;
    }
    return inside;
}

// Whether a code follows 分類 at `at` ("細分類5863に": at the 分類).
bool codeAfterClassAt(QStringView sentence, qsizetype at)
{
    return sentence.sliced(at).startsWith(u"分類") && at + 2 < sentence.size() && sentence[at + 2] >= u'0' &&
           sentence[at + 2] <= u'9';
}

// Katakana, full-width or half-width, as typed.
bool isKatakana(QChar c)
{
    return (c.unicode() >= 0x30A1 && c.unicode() <= 0x30FA) || (c.unicode() >= 0xFF66 && c.unicode() <= 0xFF9D);
}

// An industry whose major group does what the answer says it does (see Suggester::Activity).
// Chosen on the part of the survey set tuned on: 1.15 to 1.4 give the same within a point.
constexpr float activityFactor = 1.25f;
// ... where the classification's general rules settle what it does (see Suggester::ruledActivity):
// the rule decides the division wherever the thing dealt in is found in it. Chosen on the part of
// the survey set tuned on: 1.6 to 2.5 each lost one or two answers more, 3 to 5 gave the same.
constexpr float ruledActivityFactor = 3.0f;
// ... and, where it says whether it makes on its premises what it sells there, the retail trade of
// goods made so or not.
constexpr float makingFactor = 1.5f;
// What a business that makes, sells or keeps a shop of goods says it does.
constexpr std::array<QStringView, 12> goodsActivityWords{u"製造", u"作", u"加工", u"販売", u"売",   u"卸",
                                                         u"店",   u"屋", u"扱",   u"仕入", u"輸入", u"通販"};
// Those a trade sells to: businesses, to which it is wholesale, and persons.
constexpr std::array<QStringView, 27> businessBuyers{
    u"病院",   u"診療所", u"クリニック", u"医院",   u"薬局",     u"工場",   u"メーカー",   u"業者",   u"企業",
    u"法人",   u"会社",   u"官公庁",     u"役所",   u"学校",     u"飲食店", u"レストラン", u"ホテル", u"旅館",
    u"小売店", u"販売店", u"量販店",     u"専門店", u"スーパー", u"商社",   u"工務店",     u"事業所", u"問屋"};
constexpr std::array<QStringView, 8> personBuyers{u"個人",   u"一般", u"家庭", u"消費者",
                                                  u"お客様", u"住民", u"皆様", u"利用者"};
// A vocabulary word that stands for no industry of the activity an answer names weighs this share.
constexpr float objectWordShare = 0.5f;
// The words of lending and insuring; an industry whose explanation takes them with other work
// (信用事業又は共済事業と併せて) scores this share for an answer without them.
constexpr std::array<QStringView, 6> creditWords{u"信用", u"共済", u"貯金", u"金融", u"貸付", u"融資"};
constexpr float withoutCreditFactor = 0.25f;
// An industry whose explanation excludes what the answer denies (see favourWhatExcludes).
constexpr float excludingFactor = 1.15f;
// An item of establishments that serve their enterprise (a head office, its own warehouse), for an
// answer that names none: their explanations list the work of any business ("出荷・販売等の現業以外の
// 業務"). Chosen on the parts tuned on: 0.25 to 0.7 gave the same.
constexpr float unnamedAuxiliaryFactor = 0.5f;
// A name or example of at least this many characters, folded, keeps the vocabulary's words inside it.
constexpr qsizetype leastNameLength = 4;
// A word ends names of at least this many industries, groups and major groups to be an activity.
constexpr int leastActivityNames = 3;
// ... and names in at least this many major groups to say only what is done, not to what ("製造",
// "小売", not "鉄道", "写真").
constexpr int leastGenericActivityGroups = 3;

} // namespace

// Where the runs of ideographs of a folded text split into the words of the text: `edges[i]` where
// a word begins or ends before the i-th character, and the characters that stand alone between
// words in a longer run.
struct Suggester::Split
{
    std::vector<bool> edges;
    std::vector<qsizetype> alone;
    // Either side of a particle that stands alone between words of other scripts: "つの" and
    // "の製" of "ドーナツの製造".
    std::vector<bool> crossings;

    float shareOf(const Term &term) const
    {
        if (term.inKatakanaWord)
            return katakanaPairShare;
        if (term.end - term.begin == 2 && crossings[static_cast<size_t>(term.begin + 1)])
            return crossingPairShare;
        if (term.end - term.begin == 2 && edges[static_cast<size_t>(term.begin + 1)])
            return straddlingPairShare;
        return 1.0f;
    }
};

struct Suggester::Phrase
{
    int entry = -1;       // the industry it stands for (a group's entry for a group name)
    int sourceEntry = -1; // whose text holds it
    EvidenceField field = EvidenceField::Name;
    float weight = 0;
    float idfSum = 0;
    QStringView text;
};

// The query as typed, or put in the vocabulary's other words, through the whole analysis chain.
struct Suggester::Rewrite
{
    FoldedText folded;
    float factor = 1;
    QString from; // the words put otherwise, as typed ("歯医者")
    QString to;   // ... and the classification's words they became ("歯科診療所")
    // Where the place a person works at ends, in `folded` (see workplaceEnd), or -1.
    qsizetype workplaceEnd = -1;
    // Where the answer says what the business is, in `folded` (see identityIn).
    qsizetype identityBegin = 0;
    qsizetype identityEnd = 0;
    std::vector<bool> remarks = {}; // of `folded`'s characters, whether in a remark in brackets (see inRemarks)
};

// A query analysed: its text folded with trade suffixes kept (where the vocabulary is looked up),
// the vocabulary's words found in it, and its rewrites, the query as typed first.
struct Suggester::Analysis
{
    QStringView typed;   // the query's first MaxQueryLength characters, as typed
    QString said;        // the query without the parties it names (see dropCounterparties)
    QStringList parties; // ... and those parties
    QString text;        // ... and without what it denies (see dropDenials), in the forms of the indexed text
    QStringList denied;  // the clauses it denies ("入院施設なし")
    FoldedText folded;
    std::vector<FoundWord> found;
    std::vector<Rewrite> rewrites;
};

// The terms of one rewrite: those the index holds, their weights summed with the unknown ones'.
struct Suggester::QueryTerms
{
    std::vector<int> ids;       // without repeats
    std::vector<float> weights; // of `ids`
    QStringList texts;          // of `ids`, for marking
    QSet<QString> unknown;      // terms no phrase holds
    float total = 0;            // every term's weight, the unknown ones' included
};

// An entry's best phrase over all rewrites, and the sum of its other phrases' scores.
struct Suggester::Best
{
    float score = 0;
    float further = 0;
    int phrase = -1;
    int rewrite = -1;
    float matched = 0;       // the weight of the best phrase's terms in the query
    float queryCovered = 0;  // ... as a share of the query's
    float phraseCovered = 0; // ... as a share of the phrase's
    // The share of the query's term weight that its names, examples and words together match, in
    // the rewrite where they match most ("ハム" and "ソーセージ" in two examples of 肉加工品製造業).
    float togetherCovered = 0;
};

Suggester::Suggester(const ClassificationTable &table, const std::vector<VocabularyEntry> &vocabulary,
                     const std::vector<std::pair<char16_t, char16_t>> &variants, const QStringList &words)
    : m_table(table)
{
    readWords(words);
    learnActivities();
    findSideWork();
    index(vocabulary.data(), vocabulary.size());
    findGoods();
    readVariants(variants);
    findUnclassifiable();
    findAuxiliaries();
    findDenyingLines();
}

// The two ideographs before 業 at the end of a name or an ○ example, without its remarks in
// brackets ("菓子製造業", "自動車部分品・附属品製造業（二輪自動車を含む）" -> 製造), counted over the
// names of industries, groups and major groups and the examples of industries.
void Suggester::learnActivities()
{
    QHash<QString, std::vector<int>> groups; // word -> the major group of each name ending with it
    const auto count = [&](QStringView name, int entry) {
        if (const qsizetype open = name.indexOf(u'（'); open > 0)
            name = name.first(open);
        name = name.trimmed();
        if (name.size() < 3 || !name.endsWith(u'業'))
            return;
        const QStringView word = name.sliced(name.size() - 3, 2);
        if (std::all_of(word.begin(), word.end(), [](QChar c) { return c.script() == QChar::Script_Han; }))
            groups[word.toString()].push_back(m_table.ancestor(entry, MajorGroupLevel));
    };
    for (int entry = m_table.principleCount(); entry < m_table.EntryCount; ++entry) {
        if (m_table.level(entry) < MajorGroupLevel)
            continue;
        count(m_table.name(entry), entry);
        if (m_table.level(entry) != IndustryLevel)
            continue;
        for (const BlockLine &line : blockLines(m_table.Descriptions[entry])) {
            if (line.block == Block::Examples) {
                for (QStringView example : line.text.tokenize(u'；'))
                    count(example, entry);
            }
        }
    }
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        if (it->size() < static_cast<size_t>(leastActivityNames))
            continue;
        std::vector<int> majorGroups = *it;
        std::sort(majorGroups.begin(), majorGroups.end());
        majorGroups.erase(std::unique(majorGroups.begin(), majorGroups.end()), majorGroups.end());
        if (majorGroups.size() >= static_cast<size_t>(leastGenericActivityGroups))
            m_genericActivities.push_back(it.key());
        m_activities.push_back({it.key(), std::move(majorGroups)});
    }
    // The divisions whose notes keep the making from one's own crops or catch (自家栽培, 自家取得)
    // in the division, or send it to the divisions they name ("大分類Ａ－農業、林業").
    std::vector<int> keeping;
    for (int entry = m_table.principleCount(); entry < m_table.EntryCount; ++entry) {
        if (m_table.level(entry) != DivisionLevel)
            continue;
        for (QStringView sentence : QStringView(m_table.Descriptions[entry]).tokenize(u'。')) {
            if (!sentence.contains(u"自家栽培") && !sentence.contains(u"自家取得"))
                continue;
            const std::vector<int> named = divisionsNamedIn(sentence);
            keeping.insert(keeping.end(), named.begin(), named.end());
            if (named.empty())
                keeping.push_back(entry);
        }
    }
    for (int division : keeping) {
        for (int below = division + 1; below < m_table.EntryCount && m_table.level(below) > DivisionLevel; ++below) {
            if (m_table.level(below) == MajorGroupLevel &&
                std::find(m_ownProduce.begin(), m_ownProduce.end(), below) == m_ownProduce.end())
                m_ownProduce.push_back(below);
        }
    }
    // The retail trades of shops: those of 小売 but the one of no shop (無店舗小売業).
    for (int majorGroup : activityGroups(u"小売")) {
        if (!m_table.name(majorGroup).contains(u"無店舗"))
            m_shopRetail.push_back(majorGroup);
    }
}

// The sentences of notes that keep work beside an item's own in it ("…併せて行っている場合でも、
// 本分類に含める", "…小売と修理を兼ねている事業所も本分類に含まれる"), each with its words parted into
// those the item's names and the names under it hold (its own things, and what it does) and the
// others (the work kept beside).
void Suggester::findSideWork()
{
    for (int entry = m_table.principleCount(); entry < m_table.EntryCount; ++entry) {
        if (m_table.level(entry) < MajorGroupLevel)
            continue;
        // The names of the entry and of the entries under it, gathered for the first such sentence.
        QString names;
        for (const BlockLine &line : blockLines(m_table.Descriptions[entry])) {
            if (line.block != Block::Explanation)
                continue;
            for (QStringView sentence : line.text.tokenize(u'。')) {
                if ((!sentence.contains(u"併せて") && !sentence.contains(u"兼ね")) || !sentence.contains(u"本分類に含"))
                    continue;
                if (names.isEmpty()) {
                    names = m_table.name(entry).toString();
                    for (int below = entry + 1;
                         below < m_table.EntryCount && m_table.level(below) > m_table.level(entry); ++below)
                        names += u'\n' + m_table.name(below).toString();
                }
                SideWork work;
                work.majorGroup = m_table.ancestor(entry, MajorGroupLevel);
                for (qsizetype i = 0; i < sentence.size();) {
                    const auto inWord = [&](qsizetype k) {
                        return k < sentence.size() && (isIdeograph(sentence[k]) || isKatakana(sentence[k]));
                    };
                    qsizetype end = i;
                    while (inWord(end))
                        ++end;
                    if (end - i < 2) {
                        i = end + 1;
                        continue;
                    }
                    const QString word = sentence.sliced(i, end - i).toString();
                    i = end;
                    // The words of the sentence's frame.
                    if (word == u"本分類" || word == u"場合" || word == u"場所" || word.startsWith(u"事業"))
                        continue;
                    if (!names.contains(word))
                        work.side.append(word);
                    else if (std::find(m_genericActivities.begin(), m_genericActivities.end(), word) !=
                             m_genericActivities.end())
                        work.activities.append(word);
                    else
                        work.own.append(word);
                }
                if (!work.own.isEmpty() && !work.side.isEmpty())
                    m_sideWork.push_back(std::move(work));
            }
        }
    }
}

// Goods: the words that stand for industries of two or more of making, wholesale and retail.
void Suggester::findGoods()
{
    const std::array<std::vector<int>, 3> trades{activityGroups(u"製造"), activityGroups(u"卸売"),
                                                 activityGroups(u"小売")};
    for (VocabularyWord &word : m_vocabulary) {
        int kinds = 0;
        for (const std::vector<int> &groups : trades) {
            kinds += std::any_of(word.phrases.begin(), word.phrases.end(), [&](int p) {
                return isInMajorGroups(m_phrases[static_cast<size_t>(p)].entry, groups);
            });
        }
        word.goods = kinds >= 2;
    }
}

void Suggester::readVariants(const std::vector<std::pair<char16_t, char16_t>> &variants)
{
    QSet<char16_t> written;
    const auto add = [&written](QStringView text) {
        for (QChar c : text)
            written.insert(c.unicode());
    };
    for (const Phrase &phrase : m_phrases)
        add(phrase.text);
    for (const VocabularyWord &word : m_vocabulary)
        add(word.original);
    for (const auto &[form, standsFor] : variants) {
        if (!written.contains(form) && written.contains(standsFor) && !m_variants.contains(form))
            m_variants.insert(form, standsFor);
    }
}

// The classification's general rules for a business that makes what it sells: made and sold on
// its premises to consumers (製造小売, "パンを焼き、店で売る") is retail; made and sold without a
// shop (通信販売) is manufacturing, while a shop that also sells by mail order is the retail trade
// of its goods; a maker's sales office away from its works is a trader, and goods bought in and
// sold to businesses are wholesale; made by others from its materials and sold under its own name
// (製造問屋, "生地を縫製工場に支給し") is wholesale, while a maker's own wholesale (製造卸) is
// manufacturing. One that sells goods and repairs goods of the same kind is a trader, one that
// makes and repairs them a maker; repairs alone are a repair trade's. Its own crops or catch made
// into goods on the farm are the farm's. The major groups of that one activity, or none where the
// answer is not such a case.
std::vector<int> Suggester::ruledActivity(const Analysis &analysis, Making *making) const
{
    const QStringView answer = analysis.text;
    const QStringView said = analysis.said;
    const QStringView typed = analysis.typed;
    static constexpr QStringView personsOrderWords[]{u"個人", u"お客様の注文", u"お客さんの注文", u"オーダー"};
    const auto says = [answer](std::initializer_list<QStringView> words) { return holdsAny(answer, words); };
    const bool makes = says({u"製造", u"作", u"焼", u"加工", u"醸造", u"仕立", u"縫製", u"成形", u"精製", u"鋳造",
                             u"鍛造", u"製材", u"製本", u"缶詰", u"瓶詰", u"殺菌"});
    const bool sells = says({u"販売", u"売", u"卸"});
    // Denied, as these are, they are gone from the answer (see dropDenials).
    static constexpr std::array<QStringView, 8> noShopWords{u"店舗を持たず", u"店舗は持たず", u"店舗なし",
                                                            u"店舗はなく",   u"実店舗なし",   u"店は持たず",
                                                            u"店を持たず",   u"無店舗"};
    static constexpr std::array<QStringView, 10> mailOrderWords{
        u"通信販売", u"通販", u"ネット販売",     u"オンライン",     u"自社サイト",
        u"ＥＣ",     u"EC",   u"ネットショップ", u"インターネット", u"カタログ"};
    const bool mailOrder = holdsAny(said, mailOrderWords);
    const bool shopSaid = says({u"店で", u"店頭", u"店舗", u"売場", u"売り場", u"店内"});
    // A shop that also sells by mail order is a shop.
    const bool noShop = holdsAny(said, noShopWords) || (mailOrder && !shopSaid);
    const bool shop = !noShop && shopSaid;
    const bool wholesale = says({u"卸"});
    const bool hadMade = says({u"支給", u"作らせ", u"製造委託", u"委託して製造", u"委託生産"});
    // Its own crops or catch made into goods by the family, with no works of staff of its own: the
    // farm's or the fishery's work.
    const bool ownProduce = says({u"自園", u"自家", u"自分の田", u"自分の畑", u"自分の山", u"自分で作", u"自分でつく",
                                  u"自社農園", u"自社の畑", u"自分のハウス", u"自社の魚", u"自ら獲", u"自社船"});
    const bool staffed = says({u"専従", u"専属", u"従業員"});
    // The item's own work with what its note keeps beside it ("寺院。境内で駐車場と保育所も").
    for (const SideWork &work : m_sideWork) {
        if (holdsAny(answer, work.own) && holdsAny(answer, work.side) &&
            std::all_of(work.activities.begin(), work.activities.end(),
                        [&](const QString &activity) { return answer.contains(activity); }))
            return {work.majorGroup};
    }
    // ... made into goods by a works with staff of its own: that works is a maker.
    if (ownProduce && (makes || sells || says({u"仕上", u"出荷"})))
        return staffed && makes ? activityGroups(u"製造") : m_ownProduce;
    // Land developed or houses built by its own workers and sold in lots (建売) is construction.
    if (says({u"分譲", u"建売"}) && says({u"建設", u"建築", u"建て", u"造成", u"施工"}) &&
        says({u"雇用", u"雇って", u"雇い", u"自社施工", u"自ら施工", u"直営", u"作業員", u"従業員", u"職人"}))
        return activityGroups(u"工事");
    const bool repairs = says({u"修理", u"修繕", u"整備"});
    // Fitting what one sells goes with the sale, as repairing it does.
    const bool fits = says({u"取付", u"取り付", u"据付", u"据え付"});
    // Made to a person's own order, as clothes, furniture, fittings and glasses are: retail.
    // Those it is made for are gone from the answer (see dropCounterparties), so they are looked
    // for in the words as typed ("個人住宅向けに").
    const bool personsOrder = holdsAny(typed, personsOrderWords);
    if (making) {
        *making = !hadMade && makes && !wholesale && sells && shop ? Making::OnPremises
                  : !makes && sells && says({u"仕入"})             ? Making::BoughtIn
                                                                   : Making::Unknown;
    }
    // A maker's sales office away from its works ("…の支店。製造は他県の工場", "…メーカーの営業所")
    // sells its goods.
    const bool office = holdsAny(said, {u"支店", u"営業所", u"出張所"});
    if (sells && (office || said.contains(u"販売会社")) &&
        (holdsAny(said, {u"製造は", u"生産は", u"工場は"}) || (office && holdsAny(said, {u"メーカー", u"自社製品"}))))
        return activityGroups(shop ? u"小売" : u"卸売");
    // Goods bought in and sold to businesses, not to persons, are wholesale (the note of I).
    const QString parties = analysis.parties.join(u'、');
    if (sells && !makes && !shop && !personsOrder && holdsAny(parties, businessBuyers) &&
        !holdsAny(parties, personBuyers))
        return activityGroups(u"卸売");
    const QStringView activity = hadMade && sells             ? u"卸売"
                                 : makes && wholesale         ? u"製造"
                                 : makes && sells && noShop   ? u"製造"
                                 : makes && sells && shop     ? u"小売"
                                 : makes && personsOrder      ? u"小売"
                                 : sells && (repairs || fits) ? (wholesale ? u"卸売" : u"小売")
                                 : makes && repairs           ? u"製造"
                                                              : QStringView();
    if (activity.isEmpty() && sells && shop && mailOrder)
        return m_shopRetail;
    return activity.isEmpty() ? std::vector<int>() : activityGroups(activity);
}

std::vector<int> Suggester::activityGroups(QStringView word) const
{
    for (const Activity &a : m_activities) {
        if (a.word == word)
            return a.majorGroups;
    }
    return {};
}

// The divisions a note names ("大分類Ａ－農業、林業又は大分類Ｂ－漁業").
std::vector<int> Suggester::divisionsNamedIn(QStringView sentence) const
{
    std::vector<int> divisions;
    for (qsizetype at = sentence.indexOf(u"大分類"); at >= 0; at = sentence.indexOf(u"大分類", at + 1)) {
        const QStringView letter = sentence.sliced(at + 3).first(std::min<qsizetype>(1, sentence.size() - at - 3));
        if (const int division = m_table.entryOfCode(foldWidthAndCase(letter).text.toUpper());
            division >= 0 && m_table.level(division) == DivisionLevel)
            divisions.push_back(division);
    }
    return divisions;
}

Suggester::Favoured Suggester::activitiesOf(const Analysis &analysis) const
{
    Making making = Making::Unknown;
    if (std::vector<int> ruled = ruledActivity(analysis, &making); !ruled.empty())
        return {std::move(ruled), ruledActivityFactor, making};
    Favoured favoured{{}, activityFactor, making};
    // Said outside a remark in brackets, which tells more of the business the words before it name
    // ("看板屋（…簡単な加工）" is a sign painter, not a maker). Chosen on the parts tuned on: it gained
    // 4 answers and lost none.
    std::vector<QString> texts;
    for (const Rewrite &r : analysis.rewrites) {
        QString outside;
        for (qsizetype i = 0; i < r.folded.text.size(); ++i) {
            if (!r.remarks[static_cast<size_t>(i)])
                outside += r.folded.text[i];
        }
        texts.push_back(std::move(outside));
    }
    for (const Activity &activity : m_activities) {
        const bool said =
            std::any_of(texts.begin(), texts.end(), [&](const QString &text) { return text.contains(activity.word); });
        if (said)
            favoured.majorGroups.insert(favoured.majorGroups.end(), activity.majorGroups.begin(),
                                        activity.majorGroups.end());
    }
    return favoured;
}

bool Suggester::isInMajorGroups(int industry, const std::vector<int> &majorGroups) const
{
    const int majorGroup = m_table.ancestor(industry, MajorGroupLevel);
    return std::find(majorGroups.begin(), majorGroups.end(), majorGroup) != majorGroups.end();
}

Suggester::~Suggester() = default;

int Suggester::addPhrase(int entry, int sourceEntry, EvidenceField field, float weight, QStringView text)
{
    text = text.trimmed();
    // Folded as a query is where the vocabulary is looked up (trade suffixes kept), then as a phrase.
    FoldedText kept = foldForMatching(text, TradeSuffixes::Keep);
    const FoldedText folded = dropTradeSuffixes(kept);
    const std::vector<Term> terms = termsOf(folded, SingleCharacters::Always);
    if (terms.empty())
        return -1;
    const int id = static_cast<int>(m_phrases.size());
    m_phrases.push_back({entry, sourceEntry, field, weight, 0, text});
    if ((field == EvidenceField::Name || field == EvidenceField::Example || field == EvidenceField::Exclusion) &&
        kept.text.size() >= leastNameLength && kept.text.size() <= MaxQueryLength)
        m_namesByFirst[kept.text.front()].push_back(std::move(kept.text));
    const auto termId = [this](const QString &term) {
        auto found = m_termIds.constFind(term);
        if (found != m_termIds.constEnd())
            return *found;
        const int added = static_cast<int>(m_postings.size());
        m_termIds.insert(term, added);
        m_postings.emplace_back();
        return added;
    };
    for (const Term &term : terms) {
        std::vector<int> &posting = m_postings[static_cast<size_t>(termId(term.text))];
        if (posting.empty() || posting.back() != id)
            posting.push_back(id);
    }
    // How much of the phrase a query covers is counted over the terms a query of the same words
    // would have: the single characters of a longer run are there to be found, not to be covered.
    std::vector<std::pair<int, float>> &own = m_ownTerms.emplace_back();
    const Split split = splitWords(folded);
    if (field == EvidenceField::Name || field == EvidenceField::Example || field == EvidenceField::Exclusion) {
        const std::vector<std::pair<qsizetype, qsizetype>> spans = headsOf(folded, split);
        const size_t first = m_headTerms.size();
        for (const Term &term : terms) {
            if (std::any_of(spans.begin(), spans.end(),
                            [&term](const auto &span) { return term.begin < span.second && term.end > span.first; }))
                m_headTerms.push_back(termId(term.text));
        }
        std::sort(m_headTerms.begin() + static_cast<std::ptrdiff_t>(first), m_headTerms.end());
        m_headTerms.erase(std::unique(m_headTerms.begin() + static_cast<std::ptrdiff_t>(first), m_headTerms.end()),
                          m_headTerms.end());
    }
    m_headsBegin.push_back(static_cast<std::uint32_t>(m_headTerms.size()));
    for (const Term &term : termsOf(folded))
        own.emplace_back(termId(term.text), split.shareOf(term));
    std::sort(own.begin(), own.end());
    own.erase(std::unique(own.begin(), own.end(), [](const auto &a, const auto &b) { return a.first == b.first; }),
              own.end());
    return id;
}

// The things a name or an example names: the last word of each item of the list before the work
// done with them (瓶 of "牛乳瓶製造業"; すし, 弁当 and パン of "すし・弁当・調理パン製造業"), as spans of
// its folded text.
std::vector<std::pair<qsizetype, qsizetype>> Suggester::headsOf(const FoldedText &folded, const Split &split) const
{
    const QString &text = folded.text;
    qsizetype end = text.size();
    // A remark at the end tells more of the things before it ("倉庫業（冷蔵倉庫業を除く）"); a remark
    // indexed alone ("トランクルームを含む") names its things before what it says of them.
    if (end > 0 && text[end - 1] == u')') {
        if (const qsizetype open = text.lastIndexOf(u'('); open > 0)
            end = open;
    }
    for (const QStringView says : {u"を含"_s, u"を除"_s}) {
        if (QStringView(text).first(end).endsWith(says))
            end -= says.size();
    }
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (const QString &work : m_genericActivities) {
            if (end > work.size() && QStringView(text).first(end).endsWith(work)) {
                end -= work.size();
                stripped = true;
            }
        }
    }
    const auto katakana = [&folded](qsizetype i) {
        return !folded.katakana.empty() && folded.katakana[static_cast<size_t>(i)];
    };
    const auto inWord = [&text](qsizetype i) { return isWordCharacter(text[i].unicode()); };
    std::vector<std::pair<qsizetype, qsizetype>> heads;
    for (qsizetype itemEnd = end; itemEnd > 0;) {
        while (itemEnd > 0 && !inWord(itemEnd - 1))
            --itemEnd;
        if (itemEnd == 0)
            break;
        // The last word: a katakana word, a word of ideographs as far as the words read split them,
        // or a run of hiragana.
        qsizetype start = itemEnd - 1;
        if (katakana(start)) {
            while (start > 0 && katakana(start - 1))
                --start;
        } else if (isIdeograph(text[start].unicode())) {
            while (start > 0 && isIdeograph(text[start - 1].unicode()) && !split.edges[static_cast<size_t>(start)])
                --start;
        } else if (isKana(text[start])) {
            while (start > 0 && isKana(text[start - 1]) && !katakana(start - 1))
                --start;
        }
        heads.emplace_back(start, itemEnd);
        qsizetype itemStart = start;
        while (itemStart > 0 && inWord(itemStart - 1))
            --itemStart;
        // Only the items of a list share the work named after the last.
        if (itemStart == 0 || (text[itemStart - 1] != u'・' && text[itemStart - 1] != u'、'))
            break;
        itemEnd = itemStart - 1;
    }
    return heads;
}

// Whether a sentence names a code after 分類 ("細分類5863に").
bool namesACode(QStringView sentence)
{
    for (qsizetype at = sentence.indexOf(u"分類"); at >= 0; at = sentence.indexOf(u"分類", at + 2)) {
        if (codeAfterClassAt(sentence, at))
            return true;
    }
    return false;
}

// Whether a text says only what is done, in words that end names in many major groups, with no
// ideograph or katakana beside them ("製造小売", "製造小売でないもの").
bool Suggester::onlyActivities(QStringView text) const
{
    QString rest = text.toString();
    for (const QString &word : m_genericActivities)
        rest.remove(word);
    return std::none_of(rest.begin(), rest.end(), [](QChar c) { return isIdeograph(c) || isKatakana(c); });
}

// The body of an industry's description: ◇ sentences, ○ examples (and the things listed in an
// example's brackets), and × examples, which stand for the industries they point to.
void Suggester::indexDescription(int entry)
{
    for (const BlockLine &line : blockLines(m_table.Descriptions[entry])) {
        switch (line.block) {
        case Block::Explanation:
            for (QStringView sentence : line.text.tokenize(u'。')) {
                // A sentence that sends activities to other codes, in brackets or after 分類
                // ("細分類5863に分類される"), is no evidence for this one (see indexReferences).
                if (firstBracket(sentence) < 0 && !namesACode(sentence))
                    addPhrase(entry, entry, EvidenceField::Explanation, explanationWeight, sentence);
            }
            break;
        case Block::Examples:
            for (QStringView example : line.text.tokenize(u'；')) {
                // "制御装置製造業（車両用を含む）": the example without its remark, and each thing
                // its remark lists.
                const qsizetype open = example.indexOf(u'（');
                const qsizetype close = example.lastIndexOf(u'）');
                if (open <= 0 || close < open || !onlyActivities(example.sliced(open)))
                    addPhrase(entry, entry, EvidenceField::Example, exampleWeight, example);
                if (open > 0 && close > open) {
                    addPhrase(entry, entry, EvidenceField::Example, exampleWeight, example.first(open));
                    for (QStringView thing : example.sliced(open + 1, close - open - 1).tokenize(u'、')) {
                        // A remark of what is done ("菓子小売業（製造小売）") names no thing.
                        if (!onlyActivities(thing))
                            addPhrase(entry, entry, EvidenceField::Example, exampleDetailWeight, thing);
                    }
                }
            }
            break;
        case Block::Exclusions:
            for (QStringView example : line.text.tokenize(u'；')) {
                const qsizetype bracket = firstBracket(example);
                if (bracket <= 0)
                    continue;
                const QStringView thing = example.first(bracket);
                const qsizetype open = thing.indexOf(u'（');
                for (const CodeSpan &span : bracketedCodes(example)) {
                    const int target = m_table.industryOfCode(example.sliced(span.position, span.length));
                    if (target < 0)
                        continue;
                    addPhrase(target, entry, EvidenceField::Exclusion, exclusionWeight, thing);
                    if (open > 0)
                        addPhrase(target, entry, EvidenceField::Exclusion, exclusionWeight, thing.first(open));
                }
            }
            break;
        }
    }
}

// A note's clauses that send establishments to other items ("主として舶用機関を製造する事業所は
// 中分類31［3134］に", "…を一括して請負い、これらのサービスを提供する事業所は大分類Ｌ－…［7499］に分類
// される"): each stands for the industries its reference names, as an × example does.
void Suggester::indexReferences(int entry)
{
    static constexpr QStringView leads[]{u"ただし、", u"なお、", u"また、", u"一方、", u"さらに、", u"、", u" "};
    const auto clean = [](QStringView clause) {
        if (const qsizetype heading = clause.lastIndexOf(u"との関係"); heading >= 0)
            clause = clause.sliced(heading + 4);
        for (bool cut = true; cut && !clause.isEmpty();) {
            cut = false;
            if (clause.front() == u'(' || clause.front() == u'（') {
                if (const qsizetype close = clause.indexOf(clause.front() == u'(' ? u')' : u'）');
                    close > 0 && close <= 3) {
                    clause = clause.sliced(close + 1);
                    cut = true;
                }
            }
            for (QStringView lead : leads) {
                if (clause.startsWith(lead)) {
                    clause = clause.sliced(lead.size());
                    cut = true;
                }
            }
        }
        return clause;
    };
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    for (QStringView line : QStringView(m_table.Descriptions[entry]).tokenize(u'\n')) {
        if (line.startsWith(u'○') || line.startsWith(u'×'))
            continue;
        for (QStringView sentence : line.tokenize(u'。')) {
            qsizetype start = 0;
            for (qsizetype i = 0; i < sentence.size(); ++i) {
                // A reference: a bracket of codes, or a code after 分類 ("細分類3012に").
                qsizetype end = -1;
                QStringView codes;
                if (const qsizetype close = sentence.indexOf(closingOf(sentence[i]), i + 1);
                    closingOf(sentence[i]) != QChar() && close > i) {
                    end = close + 1;
                    codes = sentence.sliced(i + 1, close - i - 1);
                } else if (codeAfterClassAt(sentence, i)) {
                    end = i + 2;
                    while (end < sentence.size() && isDigit(sentence[end]))
                        ++end;
                    codes = sentence.sliced(i + 2, end - i - 2);
                    if (end < sentence.size() && closingOf(sentence[end]) != QChar())
                        end = -1; // "中分類31［3113］": the bracket names the industries
                }
                if (end < 0)
                    continue;
                const QStringView before = sentence.sliced(start, i - start);
                const qsizetype topic = before.lastIndexOf(u'は');
                start = end;
                while (start < sentence.size() && (sentence[start] == u'に' || sentence[start] == u'、'))
                    ++start;
                i = start - 1;
                const QStringView clause = topic > 0 ? clean(before.first(topic)) : QStringView();
                if (clause.size() < 4)
                    continue;
                for (qsizetype c = 0; c < codes.size();) {
                    if (!isDigit(codes[c])) {
                        ++c;
                        continue;
                    }
                    qsizetype e = c;
                    while (e < codes.size() && isDigit(codes[e]))
                        ++e;
                    if (const int target = e - c == 4 ? m_table.industryOfCode(codes.sliced(c, 4)) : -1; target >= 0)
                        addPhrase(target, entry, EvidenceField::Explanation, explanationWeight, clause);
                    c = e;
                }
            }
        }
    }
}

void Suggester::index(const VocabularyEntry *vocabulary, size_t vocabularyCount)
{
    for (int entry = m_table.principleCount(); entry < m_table.EntryCount; ++entry)
        indexReferences(entry);
    for (int entry = m_table.principleCount(); entry < m_table.EntryCount; ++entry) {
        const QStringView name = m_table.name(entry);
        const int level = m_table.level(entry);
        if (level == MajorGroupLevel || level == GroupLevel) { // its name counts for its industries (see score)
            addPhrase(entry, entry, EvidenceField::Name, groupWeight, name);
            continue;
        }
        if (level != IndustryLevel)
            continue;
        const float residualFactor = residualPrefix(name).isEmpty() ? 1.0f : residualNameFactor;
        // "野菜作農業（きのこ類の栽培を含む）": the name without its remark too, and only that where the
        // remark says only what is done ("菓子小売業（製造小売）") or what the industry leaves to
        // others ("醸造酒類製造業（果実酒、清酒を除く）" does not make 清酒).
        const qsizetype open = name.indexOf(u'（');
        if (open <= 0 || !(onlyActivities(name.sliced(open)) || name.sliced(open).contains(u"除く")))
            addPhrase(entry, entry, EvidenceField::Name, nameWeight * residualFactor, name);
        if (open > 0)
            addPhrase(entry, entry, EvidenceField::Name, nameWeight * residualFactor, name.first(open));
        // "Life insurance institutions, except postal insurance companies": the head too, and only
        // that where the rest names what is left to others.
        const QStringView english = m_table.EnglishNames[entry];
        if (!english.contains(u" except "))
            addPhrase(entry, entry, EvidenceField::EnglishName, englishWeight * residualFactor, english);
        for (QStringView cut : {u", except"_s, u" except "_s, u" ("_s}) {
            if (const qsizetype at = english.indexOf(cut); at > 0) {
                addPhrase(entry, entry, EvidenceField::EnglishName, englishWeight * residualFactor, english.first(at));
                break;
            }
        }
        indexDescription(entry);
    }

    for (size_t v = 0; v < vocabularyCount; ++v) {
        const VocabularyEntry &entry = vocabulary[v];
        VocabularyWord word;
        word.original = entry.word;
        const FoldedText key = foldForMatching(entry.word, TradeSuffixes::Keep);
        word.latin = std::none_of(key.text.begin(), key.text.end(), [](QChar c) { return isJapanese(c.unicode()); });
        QStringList stems;
        for (const Term &term : termsOf(key))
            stems.append(term.text);
        word.key = word.latin ? stems.join(u' ') : key.text;
        word.spacedKey = word.key + u' ';
        if (word.key.isEmpty())
            continue;
        for (const Term &term : termsOf(foldForMatching(entry.word)))
            word.terms.append(term.text);
        // Its codes, the most likely first, each a little behind the one before.
        float weight = vocabularyWeight;
        for (const QString &code : entry.codes) {
            const int industry = m_table.industryOfCode(code);
            if (industry < 0)
                continue;
            word.phrases.push_back(static_cast<int>(m_phrases.size()));
            m_phrases.push_back({industry, -1, EvidenceField::Vocabulary, weight, 0, word.original});
            weight *= laterCodeFactor;
            m_ownTerms.emplace_back();
            m_headsBegin.push_back(static_cast<std::uint32_t>(m_headTerms.size()));
        }
        word.targets = entry.words;
        // A word written in hiragana, as a reading is, stands as a word too: "とこや" is not in
        // "とこやま".
        word.reading = entry.reading || std::all_of(entry.word.begin(), entry.word.end(), isKana);
        m_vocabulary.push_back(std::move(word));
    }
    // Longer words first, so that a word inside a longer one that was found is passed over.
    std::stable_sort(m_vocabulary.begin(), m_vocabulary.end(),
                     [](const VocabularyWord &a, const VocabularyWord &b) { return a.key.size() > b.key.size(); });
    for (size_t v = 0; v < m_vocabulary.size(); ++v)
        m_vocabularyByFirst[m_vocabulary[v].key.front()].push_back(static_cast<int>(v));
    // A name is often an example too, and an example a × example elsewhere: each once.
    for (std::vector<QString> &names : m_namesByFirst) {
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
    }

    const auto phrases = static_cast<float>(m_phrases.size());
    m_idf.resize(m_postings.size());
    for (size_t t = 0; t < m_postings.size(); ++t)
        m_idf[t] = std::log(1.0f + phrases / static_cast<float>(m_postings[t].size()));
    m_unknownTermWeight = unknownTermShare * std::log(1.0f + phrases);
    for (size_t p = 0; p < m_phrases.size(); ++p) {
        for (const auto &[t, share] : m_ownTerms[p])
            m_phrases[p].idfSum += share * m_idf[static_cast<size_t>(t)];
    }
    m_ownTerms = {};
    m_headTerms.shrink_to_fit();
    m_headsBegin.shrink_to_fit();
}

// The vocabulary's words in the query, longest first, none inside another found before it: a
// Japanese word anywhere in the text, a Latin one as whole words ("used car" in "used cars dealer").
std::vector<Suggester::FoundWord> Suggester::vocabularyIn(const FoldedText &query, QStringView original) const
{
    std::vector<FoundWord> found;
    const std::vector<Term> terms = termsOf(query);
    std::vector<const Term *> latin; // the query's Latin words, in order
    QString stems;                   // ... their stems, each followed by a space
    std::vector<qsizetype> stemStarts;
    for (const Term &term : terms) {
        if (!isJapanese(term.text.front().unicode())) {
            latin.push_back(&term);
            stemStarts.push_back(stems.size());
            stems += term.text + u' ';
        }
    }
    // The classification's own names and examples the query holds: a word of the vocabulary inside
    // one ("老人ホーム" of "有料老人ホーム") is part of that name, not a word of its own.
    std::vector<std::pair<qsizetype, qsizetype>> names;
    for (qsizetype i = 0; i < query.text.size(); ++i) {
        if (const auto starting = m_namesByFirst.constFind(query.text[i]); starting != m_namesByFirst.cend()) {
            for (const QString &name : *starting) {
                if (QStringView(query.text).sliced(i).startsWith(name))
                    names.emplace_back(i, i + name.size());
            }
        }
    }
    const auto insideName = [&names](qsizetype begin, qsizetype end) {
        return std::any_of(names.begin(), names.end(), [&](const auto &n) {
            return n.first <= begin && end <= n.second && n.second - n.first > end - begin;
        });
    };
    std::vector<bool> taken(static_cast<size_t>(query.text.size()), false);
    const auto take = [&](qsizetype begin, qsizetype end, const VocabularyWord &word) {
        if (std::any_of(taken.begin() + begin, taken.begin() + end, [](bool t) { return t; }))
            return false;
        std::fill(taken.begin() + begin, taken.begin() + end, true);
        found.push_back({begin, end, &word});
        return true;
    };
    // Only the words that begin with a character of the query can be in it; in the vocabulary's
    // order, as the longer go first.
    std::vector<int> candidates;
    for (QStringView text : {QStringView(query.text), QStringView(stems)}) {
        for (QChar c : text) {
            if (const auto words = m_vocabularyByFirst.constFind(c); words != m_vocabularyByFirst.cend())
                candidates.insert(candidates.end(), words->begin(), words->end());
        }
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (int v : candidates) {
        const VocabularyWord &word = m_vocabulary[static_cast<size_t>(v)];
        if (!word.latin) {
            for (qsizetype p = query.text.indexOf(word.key); p >= 0; p = query.text.indexOf(word.key, p + 1)) {
                // A word of one kana once folded ("バー" is "ば") is that word only where it stands
                // in katakana of its own, not as a syllable of another ("バラ園", "軽バン", "そば").
                const qsizetype end = p + word.key.size();
                // A reading stands as a word: beside no kana but a particle ("ほいくえんで").
                if (word.reading && ((p > 0 && !standsBeside(query.text[p - 1])) ||
                                     (end < query.text.size() && !standsBeside(query.text[end]))))
                    continue;
                const auto katakana = [&](qsizetype k) { return isKatakana(original[query.originOf(k)]); };
                if (word.key.size() == 1 && isKana(word.key.front()) &&
                    (!katakana(p) || (p > 0 && katakana(p - 1)) || (end < query.text.size() && katakana(end))))
                    continue;
                // A word written with okurigana ("木こり", "作ってる", "運ぶ") is that word only where
                // kana follow its ideograph as typed, not where it begins a compound ("木材", "作業",
                // "運行") or stands before a particle ("庭木の").
                if (word.key.size() == 1 && isKana(word.original.back()) && !kanaFollows(original, query, p))
                    continue;
                if (insideName(p, end))
                    continue;
                if (take(p, end, word))
                    break;
            }
            continue;
        }
        // Made once: copying the shared key on every query (key + ' ') would have threads that rank
        // at once contend for its reference count.
        const QString &key = word.spacedKey;
        for (qsizetype p = stems.indexOf(key); p >= 0; p = stems.indexOf(key, p + 1)) {
            const auto first = std::find(stemStarts.begin(), stemStarts.end(), p);
            if (first == stemStarts.end())
                continue; // inside a word
            const size_t k = static_cast<size_t>(first - stemStarts.begin());
            const size_t last = k + static_cast<size_t>(word.key.count(u' '));
            if (take(latin[k]->begin, latin[last]->end, word))
                break;
        }
    }
    return found;
}

// The query as typed, then put in the vocabulary's other words: each word found on its own, then
// all the words found at once. A rewrite replaces the word in the text as typed and goes through
// the whole chain again, so its characters keep their places in what was typed.
std::vector<Suggester::Rewrite> Suggester::rewritesOf(QStringView text, const FoldedText &query,
                                                      const std::vector<FoundWord> &found) const
{
    // Where the place a person works at ends in a folded text, or -1.
    const auto workplaceIn = [](const FoldedText &folded, QStringView typed) -> qsizetype {
        const qsizetype p = workplaceEnd(typed);
        return p < 0 ? -1 : std::lower_bound(folded.origin.begin(), folded.origin.end(), p) - folded.origin.begin();
    };
    // As typed: the fold already made, its trade suffixes dropped (foldForMatching's last step).
    std::vector<Rewrite> rewrites{{dropTradeSuffixes(query), 1.0f, {}, {}, -1}};
    rewrites.front().workplaceEnd = workplaceIn(rewrites.front().folded, text);
    if (const auto [begin, end] = identityIn(text); end > begin) {
        const std::vector<qsizetype> &origin = rewrites.front().folded.origin;
        rewrites.front().identityBegin = std::lower_bound(origin.begin(), origin.end(), begin) - origin.begin();
        rewrites.front().identityEnd = std::lower_bound(origin.begin(), origin.end(), end) - origin.begin();
    }
    std::vector<const FoundWord *> rewritten;
    for (const FoundWord &f : found) {
        if (!f.word->targets.isEmpty())
            rewritten.push_back(&f);
    }
    // Adds the typed text with the words of `words` (right to left) replaced by their targets.
    const auto rewrite = [&](const std::vector<const FoundWord *> &words, const auto &targetOf, float factor,
                             QString from, QString to) {
        QString typed = text.toString();
        for (const FoundWord *f : words) {
            const qsizetype begin = query.originOf(f->begin);
            typed.replace(begin, query.originOf(f->end) - begin, u' ' + targetOf(f) + u' ');
        }
        FoldedText folded = foldForMatching(typed);
        const qsizetype end = workplaceIn(folded, typed);
        rewrites.push_back({std::move(folded), factor, std::move(from), std::move(to), end});
    };
    constexpr size_t maxRewrites = 24;
    for (const FoundWord *f : rewritten) {
        for (qsizetype t = 0; t < f->word->targets.size() && rewrites.size() < maxRewrites; ++t) {
            const QString &target = f->word->targets[t];
            rewrite(
                {f}, [&](const FoundWord *) { return target; }, rewriteFactor, f->word->original, target);
        }
    }
    if (rewritten.size() > 1) {
        std::sort(rewritten.begin(), rewritten.end(),
                  [](const FoundWord *a, const FoundWord *b) { return a->begin > b->begin; });
        QStringList from;
        QStringList to;
        for (const FoundWord *f : rewritten) {
            from.prepend(f->word->original);
            to.prepend(f->word->targets.front());
        }
        rewrite(
            rewritten, [](const FoundWord *f) { return f->word->targets.front(); }, rewriteFactor * rewriteFactor,
            from.join(u'・'), to.join(u'・'));
    }
    for (Rewrite &r : rewrites)
        r.remarks = inRemarks(r.folded.text);
    return rewrites;
}

Suggester::Analysis Suggester::analyse(QStringView text, Denials denials) const
{
    Analysis analysis;
    analysis.typed = text.first(std::min(text.size(), MaxQueryLength));
    analysis.said = dropCounterparties(analysis.typed, &analysis.parties);
    analysis.text = denials == Denials::Drop ? dropDenials(analysis.said, &analysis.denied) : analysis.said;
    for (QChar &c : analysis.text) {
        if (const auto variant = m_variants.constFind(c.unicode()); variant != m_variants.cend())
            c = QChar(*variant);
    }
    text = analysis.text;
    analysis.folded = foldForMatching(text, TradeSuffixes::Keep);
    analysis.found = vocabularyIn(analysis.folded, text);
    analysis.rewrites = rewritesOf(text, analysis.folded, analysis.found);
    return analysis;
}

void Suggester::readWords(const QStringList &words)
{
    for (const QString &word : words) {
        QString folded = foldForMatching(word, TradeSuffixes::Keep).text;
        if (folded.size() >= 2 && std::all_of(folded.begin(), folded.end(), isIdeograph)) {
            m_longestWord = std::max(m_longestWord, folded.size());
            m_words.push_back(std::move(folded));
        }
    }
    std::sort(m_words.begin(), m_words.end());
    m_words.erase(std::unique(m_words.begin(), m_words.end()), m_words.end());
}

// Each run of ideographs split from its start, the longest word first, a character that begins
// none a word of one.
Suggester::Split Suggester::splitWords(const FoldedText &folded) const
{
    const QString &text = folded.text;
    Split split;
    split.edges.assign(static_cast<size_t>(text.size() + 1), false);
    split.crossings.assign(static_cast<size_t>(text.size() + 1), false);
    // A particle between words of other scripts: "の" of "ドーナツの製造".
    const auto hiragana = [&folded](qsizetype i) {
        return i >= 0 && i < folded.text.size() && isKana(folded.text[i]) &&
               (folded.katakana.empty() || !folded.katakana[static_cast<size_t>(i)]);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (hiragana(i) && !hiragana(i - 1) && !hiragana(i + 1) && u"のをにでとがはへやも"_s.contains(text[i])) {
            split.crossings[static_cast<size_t>(i)] = true;
            split.crossings[static_cast<size_t>(i + 1)] = true;
        }
    }
    if (m_words.empty())
        return split;
    const auto ideograph = [&text](qsizetype i) { return i >= 0 && i < text.size() && isIdeograph(text[i]); };
    const auto isWord = [this](QStringView candidate) {
        const auto found = std::lower_bound(m_words.begin(), m_words.end(), candidate,
                                            [](const QString &word, QStringView c) { return QStringView(word) < c; });
        return found != m_words.end() && QStringView(*found) == candidate;
    };
    for (qsizetype i = 0; i < text.size();) {
        if (!ideograph(i)) {
            ++i;
            continue;
        }
        qsizetype runEnd = i;
        while (ideograph(runEnd))
            ++runEnd;
        while (i < runEnd) {
            qsizetype length = std::min(m_longestWord, runEnd - i);
            while (length >= 2 && !isWord(QStringView(text).sliced(i, length)))
                --length;
            if (length < 2) {
                ++i;
                continue;
            }
            split.edges[static_cast<size_t>(i)] = true;
            split.edges[static_cast<size_t>(i + length)] = true;
            i += length;
        }
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool begins = !ideograph(i - 1) || split.edges[static_cast<size_t>(i)];
        const bool ends = !ideograph(i + 1) || split.edges[static_cast<size_t>(i + 1)];
        if (ideograph(i) && begins && ends && (ideograph(i - 1) || ideograph(i + 1)))
            split.alone.push_back(i);
    }
    return split;
}

Suggester::QueryTerms Suggester::termsOfRewrite(const Rewrite &rewrite) const
{
    QueryTerms terms;
    const Split split = splitWords(rewrite.folded);
    // The words of a remark in brackets weigh less ("スナック（カラオケあり）", "眼鏡店（視力測定・
    // レンズ加工）").
    const auto remark = [&rewrite](qsizetype i) {
        return rewrite.remarks[static_cast<size_t>(i)] ? remarkShare : 1.0f;
    };
    for (const Term &term : termsOf(rewrite.folded)) {
        const auto id = m_termIds.constFind(term.text);
        if (id == m_termIds.constEnd()) {
            // A word found nowhere still counts as part of what was asked, so that a query that
            // puts it in known words covers more.
            if (!terms.unknown.contains(term.text)) {
                terms.unknown.insert(term.text);
                terms.total += m_unknownTermWeight;
            }
            continue;
        }
        if (std::find(terms.ids.begin(), terms.ids.end(), *id) != terms.ids.end())
            continue;
        const bool identity = term.begin >= rewrite.identityBegin && term.end <= rewrite.identityEnd;
        const float weight = split.shareOf(term) * m_idf[static_cast<size_t>(*id)] *
                             (term.end <= rewrite.workplaceEnd ? workplaceFactor
                              : identity                       ? identityFactor
                                                               : 1.0f) *
                             remark(term.begin);
        terms.ids.push_back(*id);
        terms.weights.push_back(weight);
        terms.texts.append(term.text);
        terms.total += weight;
    }
    // The one ideograph before 類 ("酒" of "酒類"), the kinds of a thing being the thing: the
    // classification writes both ("酒類卸売業", "酒小売業").
    std::vector<std::pair<qsizetype, float>> singles;
    for (qsizetype i : split.alone)
        singles.emplace_back(i, wordOfOneShare);
    const QString &text = rewrite.folded.text;
    for (qsizetype i = text.indexOf(u'類'); i >= 1; i = text.indexOf(u'類', i + 1)) {
        if (isIdeograph(text[i - 1]) &&
            (i == 1 || !isIdeograph(text[i - 2]) || split.edges[static_cast<size_t>(i - 1)]))
            singles.emplace_back(i - 1, 1.0f);
    }
    for (const auto &[i, share] : singles) {
        const QString single = rewrite.folded.text.sliced(i, 1);
        const auto id = m_termIds.constFind(single);
        if (id == m_termIds.constEnd() || std::find(terms.ids.begin(), terms.ids.end(), *id) != terms.ids.end())
            continue;
        const float weight =
            share * m_idf[static_cast<size_t>(*id)] * (i < rewrite.workplaceEnd ? workplaceFactor : 1.0f) * remark(i);
        terms.ids.push_back(*id);
        terms.weights.push_back(weight);
        terms.texts.append(single);
        terms.total += weight;
    }
    return terms;
}

// Every phrase that shares a term with a rewrite scores by how much of the rewrite it covers and
// how much of itself the rewrite covers; each entry keeps its best phrase.
std::vector<Suggester::Best> Suggester::gather(const Analysis &analysis, const Favoured &favoured,
                                               std::vector<QueryTerms> &queries) const
{
    std::vector<Best> best(static_cast<size_t>(m_table.EntryCount));
    // Each phrase's matched weight, kept from call to call by each thread and all zero between
    // calls (every phrase touched is reset below): making and clearing it anew, some 160 kB, took
    // a third of a short query's time.
    thread_local std::vector<float> matched;
    thread_local std::vector<int> touched;
    // ... and the query's terms each matched (the first 64), and those of each entry's names,
    // examples and words together.
    thread_local std::vector<std::uint64_t> termsMatched;
    thread_local std::vector<std::uint64_t> entryTerms;
    thread_local std::vector<int> touchedEntries;
    if (matched.size() < m_phrases.size()) {
        matched.resize(m_phrases.size(), 0.0f);
        termsMatched.resize(m_phrases.size(), 0);
    }
    if (entryTerms.size() < static_cast<size_t>(m_table.EntryCount))
        entryTerms.resize(static_cast<size_t>(m_table.EntryCount), 0);
    const auto bit = [](size_t k) { return k < 64 ? std::uint64_t(1) << k : 0; };
    touched.clear();
    queries.clear();
    queries.reserve(analysis.rewrites.size());
    for (size_t r = 0; r < analysis.rewrites.size(); ++r) {
        const QueryTerms &terms = queries.emplace_back(termsOfRewrite(analysis.rewrites[r]));
        std::vector<int> queryIds = terms.ids; // sorted, to look up the things of the phrases reached
        std::sort(queryIds.begin(), queryIds.end());
        for (size_t k = 0; k < terms.ids.size(); ++k) {
            const int id = terms.ids[k];
            const float idf = terms.weights[k];
            for (int p : m_postings[static_cast<size_t>(id)]) {
                if (matched[static_cast<size_t>(p)] == 0)
                    touched.push_back(p);
                matched[static_cast<size_t>(p)] += idf;
                termsMatched[static_cast<size_t>(p)] |= bit(k);
            }
        }
        // A vocabulary word stands for its industries by the share of the query it takes, and words
        // that stand for the same industry by their shares together ("内科" and "医院" of 内科医院).
        if (r == 0) {
            std::vector<std::pair<int, float>> shares; // industry -> the share of its words
            std::vector<std::pair<int, int>> phrases;  // phrase -> its index in shares
            // Goods the work is done with ("軽トラ" of "軽トラで配達").
            const bool worksWithGoods = !holdsAny(analysis.text, goodsActivityWords) &&
                                        std::any_of(analysis.found.begin(), analysis.found.end(),
                                                    [](const FoundWord &f) { return !f.word->goods; });
            std::vector<std::pair<int, std::uint64_t>> wordTerms; // phrase -> the terms of its word
            for (const FoundWord &f : analysis.found) {
                float share = 0;
                std::uint64_t mask = 0;
                for (const QString &term : f.word->terms) {
                    const auto id = m_termIds.constFind(term);
                    if (id == m_termIds.constEnd()) {
                        share += terms.unknown.contains(term) ? m_unknownTermWeight : 0;
                    } else if (const auto k = std::find(terms.ids.begin(), terms.ids.end(), *id);
                               k != terms.ids.end()) {
                        share += terms.weights[static_cast<size_t>(k - terms.ids.begin())];
                        mask |= bit(static_cast<size_t>(k - terms.ids.begin()));
                    }
                }
                // A word that stands for no industry of the activity the answer names is what the
                // business works on, not what it is ("ホテル" of "ホテルの清掃"); so are goods
                // where it says nothing of making or selling goods and names other work.
                if ((f.word->goods && worksWithGoods) ||
                    (!favoured.majorGroups.empty() &&
                     std::none_of(f.word->phrases.begin(), f.word->phrases.end(), [&](int p) {
                         return isInMajorGroups(m_phrases[static_cast<size_t>(p)].entry, favoured.majorGroups);
                     })))
                    share *= objectWordShare;
                for (int p : f.word->phrases) {
                    const int industry = m_phrases[static_cast<size_t>(p)].entry;
                    auto s = std::find_if(shares.begin(), shares.end(),
                                          [industry](const auto &e) { return e.first == industry; });
                    if (s == shares.end())
                        s = shares.insert(shares.end(), {industry, 0.0f});
                    s->second += share;
                    phrases.emplace_back(p, static_cast<int>(s - shares.begin()));
                    wordTerms.emplace_back(p, mask);
                }
            }
            for (const auto &[p, s] : phrases) {
                touched.push_back(p);
                matched[static_cast<size_t>(p)] = std::min(terms.total, shares[static_cast<size_t>(s)].second);
            }
            for (const auto &[p, mask] : wordTerms)
                termsMatched[static_cast<size_t>(p)] |= mask;
        }
        for (int p : touched) {
            const Phrase &phrase = m_phrases[static_cast<size_t>(p)];
            const float m = matched[static_cast<size_t>(p)];
            const std::uint64_t phraseTerms = termsMatched[static_cast<size_t>(p)];
            matched[static_cast<size_t>(p)] = 0;
            termsMatched[static_cast<size_t>(p)] = 0;
            if (m == 0)
                continue; // touched twice
            if (phrase.field != EvidenceField::Explanation &&
                (phrase.field == EvidenceField::Vocabulary || m >= togetherPrecision * phrase.idfSum)) {
                std::uint64_t &together = entryTerms[static_cast<size_t>(phrase.entry)];
                if (together == 0)
                    touchedEntries.push_back(phrase.entry);
                together |= phraseTerms;
            }
            // A name or an example that the answer matches only in the words before its thing
            // ("牛乳" of 牛乳瓶製造業) names another thing; the thing is matched where the answer
            // holds one of its terms.
            const auto headsBegin = m_headTerms.begin() + m_headsBegin[static_cast<size_t>(p)];
            const auto headsEnd = m_headTerms.begin() + m_headsBegin[static_cast<size_t>(p) + 1];
            const bool headMatched = headsBegin == headsEnd || std::any_of(headsBegin, headsEnd, [&](int id) {
                                         return std::binary_search(queryIds.begin(), queryIds.end(), id);
                                     });
            const float headless = headMatched ? 1.0f : headlessFactor;
            const float coverage = m / terms.total;
            const float precision =
                phrase.field == EvidenceField::Vocabulary ? 1.0f : std::min(1.0f, m / phrase.idfSum);
            const float alpha = phrase.field == EvidenceField::Explanation ? 0.8f : 0.6f;
            const float score =
                headless * phrase.weight * analysis.rewrites[r].factor * coverage * (alpha + (1 - alpha) * precision);
            Best &b = best[static_cast<size_t>(phrase.entry)];
            if (score > b.score) {
                b.further += b.score;
                b.score = score;
                b.phrase = p;
                b.rewrite = static_cast<int>(r);
                b.matched = m;
                b.queryCovered = coverage;
                b.phraseCovered = precision;
            } else {
                b.further += score;
            }
        }
        touched.clear();
        for (int entry : touchedEntries) {
            std::uint64_t &together = entryTerms[static_cast<size_t>(entry)];
            float weight = 0;
            for (size_t k = 0; k < std::min<size_t>(64, terms.ids.size()); ++k)
                weight += (together & bit(k)) ? terms.weights[k] : 0;
            together = 0;
            Best &b = best[static_cast<size_t>(entry)];
            b.togetherCovered = std::max(b.togetherCovered, weight / terms.total);
        }
        touchedEntries.clear();
    }
    return best;
}

// An industry scores by its best phrase, a little for its further phrases, and a share of its
// group's and major group's names' scores.
std::vector<Candidate> Suggester::score(const std::vector<Best> &best, const std::vector<QueryTerms> &queries,
                                        const Favoured &favoured) const
{
    std::vector<Candidate> candidates;
    for (int entry = m_table.principleCount(); entry < m_table.EntryCount; ++entry) {
        const Best &b = best[static_cast<size_t>(entry)];
        if (m_table.level(entry) != IndustryLevel || b.phrase < 0)
            continue;
        const bool doesIt = favoured.majorGroups.empty() || isInMajorGroups(entry, favoured.majorGroups);
        float score = b.score + std::min(furtherPhraseCap, furtherPhraseShare * b.further) +
                      (doesIt ? togetherShare * std::max(0.0f, b.togetherCovered - b.queryCovered) : 0.0f);
        const int group = m_table.ancestor(entry, GroupLevel);
        const int majorGroup = m_table.ancestor(entry, MajorGroupLevel);
        score += groupShare * best[static_cast<size_t>(group)].score +
                 majorGroupShare * best[static_cast<size_t>(majorGroup)].score;
        if (isInMajorGroups(entry, favoured.majorGroups))
            score *= favoured.factor;
        // The retail trades that the classification parts by whether the goods are made on the
        // premises ("パン小売業（製造小売）", "…（製造小売でないもの）").
        if (favoured.making != Making::Unknown) {
            const QStringView name = m_table.name(entry);
            const bool boughtIn = name.contains(u"製造小売でない");
            if (boughtIn || name.contains(u"製造小売"))
                score *= boughtIn == (favoured.making == Making::BoughtIn) ? makingFactor : 1 / makingFactor;
        }
        Candidate candidate;
        candidate.entry = entry;
        candidate.score = score;
        candidate.terms = queries[static_cast<size_t>(b.rewrite)].texts;
        candidates.push_back(std::move(candidate));
    }
    return candidates;
}

// The best `limit` candidates in order, the lead of the first over the second, and the list cut
// where the candidates fall far behind the first (see candidatepolicy.h).
Suggestions Suggester::rank(std::vector<Candidate> candidates, int limit)
{
    const auto order = [](const Candidate &a, const Candidate &b) {
        return a.score != b.score ? a.score > b.score : a.entry < b.entry;
    };
    const size_t kept = std::min(candidates.size(), static_cast<size_t>(limit));
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<qsizetype>(kept), candidates.end(), order);
    Suggestions result;
    if (!candidates.empty())
        result.lead =
            candidates.size() > 1 && limit > 1 ? candidates[0].score - candidates[1].score : candidates[0].score;
    candidates.resize(kept);
    std::erase_if(candidates, [first = kept > 0 ? candidates.front().score : 0.0](const Candidate &c) {
        return isFarBehind(c.score, first);
    });
    result.candidates = std::move(candidates);
    return result;
}

void Suggester::explain(Candidate &candidate, const Best &best, const Rewrite &rewrite) const
{
    candidate.evidence = evidenceOf(m_phrases[static_cast<size_t>(best.phrase)], candidate.terms);
    candidate.evidence.rewrittenFrom = rewrite.from;
    candidate.evidence.rewrittenTo = rewrite.to;
}

Suggestions Suggester::suggest(QStringView text, int limit) const
{
    if (limit <= 0)
        return {};
    if (isUnanswered(text))
        return unclassifiableAnswer(text);
    const Analysis analysis = analyse(text);
    std::vector<QueryTerms> queries;
    const Favoured favoured = activitiesOf(analysis);
    const std::vector<Best> best = gather(analysis, favoured, queries);
    std::vector<Candidate> candidates = score(best, queries, favoured);
    favourWhatExcludes(candidates, analysis.denied);
    weighCooperatives(candidates, analysis, favoured);
    const Auxiliary auxiliary = auxiliaryOf(analysis.typed);
    if (auxiliary == Auxiliary::None) {
        for (Candidate &candidate : candidates) {
            if (isAuxiliary(candidate.entry))
                candidate.score *= unnamedAuxiliaryFactor;
        }
    }
    Suggestions result = rank(std::move(candidates), limit);
    for (Candidate &candidate : result.candidates) {
        const Best &b = best[static_cast<size_t>(candidate.entry)];
        explain(candidate, b, analysis.rewrites[static_cast<size_t>(b.rewrite)]);
    }
    if (!result.candidates.empty()) {
        result.inputs = certaintyInputs(result, best[static_cast<size_t>(result.candidates.front().entry)], analysis);
        result.certainty = certaintyOf(result.inputs);
    }
    if (auxiliary != Auxiliary::None)
        putAuxiliaryFirst(result, auxiliary, text, limit);
    return result;
}

// A cooperative is classified as one only where it lends or insures besides its other work; one
// that names other work and not those is classified by that work (the notes of 871 and 872):
// "農協の給油所" is a filling station, "農協" alone a cooperative.
void Suggester::weighCooperatives(std::vector<Candidate> &candidates, const Analysis &analysis,
                                  const Favoured &favoured) const
{
    const auto withCredit = [this](int entry) {
        return std::find(m_withCredit.begin(), m_withCredit.end(), entry) != m_withCredit.end();
    };
    const bool namesOtherWork = !favoured.majorGroups.empty() ||
                                std::any_of(analysis.found.begin(), analysis.found.end(), [&](const FoundWord &f) {
                                    return std::any_of(f.word->phrases.begin(), f.word->phrases.end(), [&](int p) {
                                        return !withCredit(m_phrases[static_cast<size_t>(p)].entry);
                                    });
                                });
    if (namesOtherWork && !holdsAny(analysis.text, creditWords)) {
        for (Candidate &candidate : candidates) {
            if (withCredit(candidate.entry))
                candidate.score *= withoutCreditFactor;
        }
    }
}

// What an answer denies having or doing ("入院施設なし") tells an industry whose explanation says it
// has not or does not ("患者を入院させるための施設を有しないで") from its sibling that has: those
// whose explanation holds a denied word in a line that denies (see findDenyingLines) gain a little.
void Suggester::favourWhatExcludes(std::vector<Candidate> &candidates, const QStringList &denied) const
{
    if (denied.isEmpty())
        return;
    QStringList words;
    for (const QString &clause : denied) {
        const FoldedText foldedClause = foldForMatching(clause);
        const QString &folded = foldedClause.text;
        const Split split = splitWords(foldedClause);
        // Its words of two ideographs or more ("入院施設" -> 入院, 施設).
        for (qsizetype i = 0; i < folded.size();) {
            if (!isIdeograph(folded[i])) {
                ++i;
                continue;
            }
            qsizetype end = i + 1;
            while (end < folded.size() && isIdeograph(folded[end]) && !split.edges[static_cast<size_t>(end)])
                ++end;
            if (end - i >= 2)
                words.append(folded.sliced(i, end - i));
            i = end;
        }
    }
    if (words.isEmpty())
        return;
    for (Candidate &candidate : candidates) {
        const auto lines = m_denyingLines.constFind(candidate.entry);
        if (lines != m_denyingLines.cend() &&
            std::any_of(lines->begin(), lines->end(), [&words](QStringView line) { return holdsAny(line, words); }))
            candidate.score *= excludingFactor;
    }
}

void Suggester::findDenyingLines()
{
    for (int entry = m_table.principleCount(); entry < m_table.EntryCount; ++entry) {
        if (m_table.level(entry) != IndustryLevel)
            continue;
        for (const BlockLine &line : blockLines(m_table.Descriptions[entry])) {
            if (line.block == Block::Explanation && holdsAny(line.text, denyingWords))
                m_denyingLines[entry].push_back(line.text);
            if (line.block == Block::Explanation && line.text.contains(u"信用事業又は共済事業と併せて"))
                m_withCredit.push_back(entry);
        }
    }
    // ... and what a note elsewhere that sends establishments to it says they do not do.
    for (const Phrase &phrase : m_phrases) {
        if (phrase.field == EvidenceField::Explanation && phrase.sourceEntry != phrase.entry &&
            holdsAny(phrase.text, denyingWords))
            m_denyingLines[phrase.entry].push_back(phrase.text);
    }
}

// The group of each major group whose items serve the rest of the enterprise, found by their
// names: the one of 本社 (主として管理事務を行う本社等), the one of 倉庫 (自家用倉庫), and the other.
void Suggester::findAuxiliaries()
{
    for (int entry = m_table.principleCount(); entry < m_table.EntryCount; ++entry) {
        if (m_table.level(entry) != IndustryLevel)
            continue;
        if (!m_table.name(m_table.ancestor(entry, GroupLevel)).contains(u"補助的経済活動"))
            continue;
        AuxiliaryItems &items = m_auxiliaries[m_table.ancestor(entry, MajorGroupLevel)];
        const QStringView name = m_table.name(entry);
        (name.contains(u"本社") ? items.headOffice : name.contains(u"倉庫") ? items.warehouse : items.support) = entry;
    }
}

bool Suggester::isAuxiliary(int industry) const
{
    const auto items = m_auxiliaries.constFind(m_table.ancestor(industry, MajorGroupLevel));
    return items != m_auxiliaries.cend() &&
           (industry == items->headOffice || industry == items->warehouse || industry == items->support);
}

namespace {

constexpr std::array<QStringView, 3> headOfficeWords{u"本社", u"本店", u"本部"};
constexpr std::array<QStringView, 4> warehouseWords{u"倉庫", u"配送センター", u"物流センター", u"物流拠点"};

} // namespace

// A head office that only manages ("本社事務所（経理・総務のみ）"), or a warehouse that only keeps
// the enterprise's own goods ("自社店舗向け商品の保管のみ").
Suggester::Auxiliary Suggester::auxiliaryOf(QStringView typed)
{
    const auto says = [typed](std::initializer_list<QStringView> words) { return holdsAny(typed, words); };
    if (holdsAny(typed, headOfficeWords) && says({u"経理", u"総務", u"人事", u"管理事務", u"管理部門"}))
        return Auxiliary::HeadOffice;
    if (says({u"保管"}) && says({u"自社", u"自店", u"自企業", u"自家用"}) && holdsAny(typed, warehouseWords))
        return Auxiliary::Warehouse;
    return Auxiliary::None;
}

// The words before the first that names the establishment serving its enterprise, without the
// particle that ties them to it: "食品メーカー" of "食品メーカーの東京本社".
QStringView Suggester::enterpriseBefore(Auxiliary kind, QStringView typed)
{
    qsizetype first = typed.size();
    for (QStringView word : kind == Auxiliary::HeadOffice ? std::span<const QStringView>(headOfficeWords)
                                                          : std::span<const QStringView>(warehouseWords)) {
        if (const qsizetype at = typed.indexOf(word); at >= 0)
            first = std::min(first, at);
    }
    static constexpr QStringView ties = u"のはでにがも、。，．（(「 　";
    QStringView before = typed.first(first);
    while (!before.isEmpty() && ties.contains(before.back()))
        before.chop(1);
    return before;
}

// An establishment that serves its enterprise is classified by what the enterprise does, which the
// answer names before it ("食品メーカーの東京本社") or tells beside it, often in a clause of what is
// done elsewhere ("かまぼこ工場は隣町にあります"): the enterprise named before it is ranked, or the
// whole answer where that finds nothing, the auxiliary items aside, and the auxiliary item of the
// first one's major group goes first, that first one second.
void Suggester::putAuxiliaryFirst(Suggestions &result, Auxiliary kind, QStringView text, int limit) const
{
    Analysis analysis;
    std::vector<QueryTerms> queries;
    std::vector<Best> best;
    Suggestions business;
    for (QStringView told : {enterpriseBefore(kind, text), text}) {
        if (told.isEmpty())
            continue;
        analysis = analyse(told, Denials::Keep);
        const Favoured favoured = activitiesOf(analysis);
        best = gather(analysis, favoured, queries);
        std::vector<Candidate> candidates = score(best, queries, favoured);
        std::erase_if(candidates, [this](const Candidate &c) { return isAuxiliary(c.entry); });
        business = rank(std::move(candidates), 1);
        if (!business.candidates.empty())
            break;
    }
    if (business.candidates.empty())
        return;
    const AuxiliaryItems items =
        m_auxiliaries.value(m_table.ancestor(business.candidates.front().entry, MajorGroupLevel));
    // A major group with one such item takes them all there.
    const int item = kind == Auxiliary::HeadOffice && items.headOffice >= 0 ? items.headOffice
                     : kind == Auxiliary::Warehouse && items.warehouse >= 0 ? items.warehouse
                                                                            : items.support;
    if (item < 0)
        return;
    // The items of other major groups that serve their enterprises matched the same words by chance.
    std::erase_if(result.candidates, [this](const Candidate &c) { return isAuxiliary(c.entry); });
    Candidate first;
    first.entry = item;
    first.score = result.candidates.empty() ? business.candidates.front().score : result.candidates.front().score;
    first.evidence.field = EvidenceField::Name;
    first.evidence.sourceEntry = item;
    first.evidence.phrase = m_table.name(item).toString();
    result.candidates.insert(result.candidates.begin(), std::move(first));
    // ... and the enterprise's own industry next, for an answer that meant the works.
    const Candidate &works = business.candidates.front();
    if (std::none_of(result.candidates.begin(), result.candidates.end(),
                     [&works](const Candidate &c) { return c.entry == works.entry; })) {
        Candidate second = works;
        second.score = std::min(second.score, result.candidates.front().score);
        const Best &b = best[static_cast<size_t>(works.entry)];
        explain(second, b, analysis.rewrites[static_cast<size_t>(b.rewrite)]);
        result.candidates.insert(result.candidates.begin() + 1, std::move(second));
    }
    if (result.candidates.size() > static_cast<size_t>(limit))
        result.candidates.resize(static_cast<size_t>(limit));
}

// How well the first candidate's best phrase answers the rewrite it matched: its weights from
// gather, and the query's characters that stand in terms the phrase holds.
CertaintyInputs Suggester::certaintyInputs(const Suggestions &result, const Best &best, const Analysis &analysis) const
{
    CertaintyInputs inputs;
    const Phrase &phrase = m_phrases[static_cast<size_t>(best.phrase)];
    const Rewrite &rewrite = analysis.rewrites[static_cast<size_t>(best.rewrite)];
    inputs.lead = result.lead;
    inputs.score = result.candidates.front().score;
    inputs.queryCovered = best.queryCovered;
    inputs.phraseCovered = best.phraseCovered;
    inputs.matchedWeight = best.matched;
    inputs.field = phrase.field;
    inputs.rewritten = best.rewrite > 0;

    QSet<QString> held;
    for (const Term &term : termsOf(foldForMatching(phrase.text), SingleCharacters::Always))
        held.insert(term.text);
    const QString &folded = rewrite.folded.text;
    std::vector<bool> covered(static_cast<size_t>(folded.size()), false);
    for (const Term &term : termsOf(rewrite.folded)) {
        if (held.contains(term.text))
            std::fill(covered.begin() + term.begin, covered.begin() + term.end, true);
    }
    int characters = 0;
    int coveredCharacters = 0;
    int gap = 0;
    for (qsizetype i = 0; i < folded.size(); ++i) {
        if (!isJapanese(folded[i].unicode()) && !folded[i].isLetterOrNumber())
            continue; // a space or a mark neither covers nor breaks a run
        ++characters;
        if (covered[static_cast<size_t>(i)]) {
            ++coveredCharacters;
            gap = 0;
        } else {
            inputs.longestGap = std::max(inputs.longestGap, ++gap);
        }
    }
    inputs.textCovered = characters > 0 ? double(coveredCharacters) / characters : 0.0;
    return inputs;
}

// The industry whose major group's or division's explanation says it takes the forms filled in
// insufficiently or not at all (記入不詳): in this revision 9999 分類不能の産業 under 99.
void Suggester::findUnclassifiable()
{
    for (int entry = m_table.principleCount(); entry < m_table.EntryCount; ++entry) {
        if (m_table.level(entry) == IndustryLevel)
            continue;
        for (const BlockLine &line : blockLines(m_table.Descriptions[entry])) {
            if (line.block != Block::Explanation)
                continue;
            for (QStringView sentence : line.text.tokenize(u'。')) {
                if (!sentence.contains(u"記入不詳"))
                    continue;
                const int level = m_table.level(entry);
                for (int below = entry + 1; below < m_table.EntryCount && m_table.level(below) > level; ++below) {
                    if (m_table.level(below) == IndustryLevel) {
                        m_unclassifiable = below;
                        m_unclassifiableNote = entry;
                        m_unclassifiableSentence = sentence.trimmed();
                        break;
                    }
                }
            }
        }
    }
}

// An answer that says nothing of the business: the unclassifiable industry alone (none where the
// classification has no such industry), with the sentence that takes such forms as its evidence.
// It stands alone, so its score is its lead; it is never sure.
Suggestions Suggester::unclassifiableAnswer(QStringView text) const
{
    Suggestions result;
    result.unanswered = true;
    if (m_unclassifiable < 0)
        return result;
    Candidate candidate;
    candidate.entry = m_unclassifiable;
    candidate.score = 1;
    for (const Term &term : termsOf(foldForMatching(text.first(std::min(text.size(), MaxQueryLength)))))
        candidate.terms.append(term.text);
    candidate.evidence.field = EvidenceField::Explanation;
    candidate.evidence.sourceEntry = m_unclassifiableNote;
    candidate.evidence.phrase = m_unclassifiableSentence.toString();
    for (const auto &[position, length] : markedSpans(m_unclassifiableSentence, candidate.terms))
        candidate.evidence.words.append(m_unclassifiableSentence.sliced(position, length).toString());
    result.lead = candidate.score;
    result.candidates.push_back(std::move(candidate));
    return result;
}

void Suggester::forEachPhrase(const std::function<void(int, EvidenceField, float, const QStringList &)> &visit) const
{
    for (const Phrase &phrase : m_phrases) {
        if (m_table.level(phrase.entry) != IndustryLevel)
            continue;
        QStringList terms;
        for (const Term &term : termsOf(foldForMatching(phrase.text), SingleCharacters::Always))
            terms.append(term.text);
        visit(phrase.entry, phrase.field, phrase.weight, terms);
    }
}

QStringList Suggester::queryTerms(QStringView text) const
{
    QStringList rewrites;
    for (const Rewrite &rewrite : analyse(text).rewrites) {
        QStringList terms;
        for (const Term &term : termsOf(rewrite.folded))
            terms.append(term.text);
        rewrites.append(terms.join(u' '));
    }
    return rewrites;
}

Evidence Suggester::evidenceOf(const Phrase &phrase, const QStringList &terms) const
{
    Evidence evidence;
    evidence.field = phrase.field;
    evidence.sourceEntry = phrase.sourceEntry;
    evidence.phrase = phrase.text.toString();
    for (const auto &[position, length] : markedSpans(phrase.text, terms))
        evidence.words.append(phrase.text.sliced(position, length).toString());
    return evidence;
}

std::vector<std::pair<qsizetype, qsizetype>> markedSpans(QStringView text, const QStringList &terms)
{
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    if (terms.isEmpty())
        return spans;
    const QSet<QString> wanted(terms.begin(), terms.end());
    const FoldedText folded = foldForMatching(text);
    for (const Term &term : termsOf(folded, SingleCharacters::Always)) {
        if (!wanted.contains(term.text))
            continue;
        // From the first original character the term came from to the end of the last one, so
        // that characters the chain dropped after it (a suffix, okurigana) are not marked, and a
        // character that folded into several ("㌳" into "フィート") is marked whole.
        const qsizetype begin = folded.originOf(term.begin);
        const qsizetype last = folded.originOf(term.end - 1);
        const qsizetype end = last + (text[last].isHighSurrogate() && last + 1 < text.size() ? 2 : 1);
        if (!spans.empty() && begin <= spans.back().first + spans.back().second)
            spans.back().second = std::max(spans.back().second, end - spans.back().first);
        else
            spans.emplace_back(begin, end - begin);
    }
    return spans;
}

QString fieldName(EvidenceField field)
{
    switch (field) {
    case EvidenceField::Name:
        return u"分類名"_s;
    case EvidenceField::Example:
        return u"内容例示"_s;
    case EvidenceField::Exclusion:
        return u"他項目の×例示"_s;
    case EvidenceField::Explanation:
        return u"説明"_s;
    case EvidenceField::EnglishName:
        return u"英語名"_s;
    case EvidenceField::Vocabulary:
        return u"言い換え辞書"_s;
    }
    return {};
}

} // namespace jsic
