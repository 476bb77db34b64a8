#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <vector>

namespace jsic {

class ClassificationTable;
struct FoldedText;
struct VocabularyEntry;

// Where the words that chose a candidate stand.
enum class EvidenceField : std::uint8_t {
    Name,        // the industry's own name
    Example,     // an ○ example of the industry
    Exclusion,   // a × example in another item that points to this industry
    Explanation, // a sentence of the industry's ◇ explanation
    EnglishName, // the industry's English name
    Vocabulary,  // a word of the vocabulary that stands for the industry
};

// Why a candidate was chosen: the phrase that matched best, where it stands, and its words that
// matched the query.
struct Evidence
{
    EvidenceField field = EvidenceField::Name;
    int sourceEntry = -1;  // the entry whose text holds the phrase (for a × example, the item listing it)
    QString phrase;        // as written ("ラーメン製造業")
    QStringList words;     // the parts of the phrase that matched, as written
    QString rewrittenFrom; // the query's word that the vocabulary put in other words, if any
    QString rewrittenTo;   // ... and the classification's word it became
};

struct Candidate
{
    int entry = -1; // an industry
    double score = 0;
    Evidence evidence;
    QStringList terms; // the query's terms that matched, for marking them in a text (see markedSpans)
};

// What the ranking knows of how well its first candidate answers a query: what its certainty is
// estimated from (see certainty.h). All 0 where nothing matched.
struct CertaintyInputs
{
    double lead = 0;  // Suggestions::lead
    double score = 0; // the first's
    // The share of the query's term weight (rarer terms weigh more) that the first's best phrase
    // matched, and the share of the phrase's own weight that the query matched.
    double queryCovered = 0;
    double phraseCovered = 0;
    // The share of the query's characters (letters and digits, once folded: "うちは", "です" and
    // trade suffixes are gone) that stand in terms the phrase holds, and the longest run of such
    // characters that matched nothing in it ("北海道で" + "ラーメン屋" leaves "北海道" unmatched).
    double textCovered = 0;
    int longestGap = 0;
    double matchedWeight = 0; // of the terms the phrase matched: small for a common word alone ("製造")
    EvidenceField field = EvidenceField::Name;
    bool rewritten = false; // the phrase matched the query put in the vocabulary's words
};

struct Suggestions
{
    // Best first; those far behind the first are left out (see candidatepolicy.h).
    std::vector<Candidate> candidates;
    // How far the first stands ahead of the second: the difference of their scores (the first's
    // score where there is one candidate, 0 where there is none). The second counts even where it
    // is too far behind to be listed.
    double lead = 0;
    // The estimated probability that the first candidate is right, from 0 to 1 (see certainty.h),
    // and what it was estimated from; 0 where nothing matched.
    double certainty = 0;
    CertaintyInputs inputs;
    // The answer says nothing of a business: empty, or only that it is unknown or was not filled
    // in ("不明", "（未記入）", "わからない"). Its one candidate is the industry the classification
    // keeps for such forms (9999 分類不能の産業), never to be taken without a person's look.
    bool unanswered = false;
};

// Ranks the industries of the classification for a business described in free text
// ("ラーメン屋", "うちは小さな居酒屋をやっています", "used car dealer").
//
// The evidence is a set of short phrases, each standing for one industry: its name, each of its ○
// examples, each sentence of its ◇ explanation, its English name, each × example elsewhere that
// points to it with a code in brackets, and the vocabulary's words for it. Query and phrases go
// through the same analysis (textanalysis.h) into terms weighted by their rarity; a phrase scores
// by how much of the query it covers and how much of itself the query covers, times the weight of
// its field, and an industry by its best phrase, a little more for further phrases, and a little
// for the names of its group and major group ("小売" favours retail). Words of the vocabulary that
// stand for the classification's words ("販売" for "小売") make further queries in those words.
class Suggester final
{
public:
    // Views `table`, which must outlive the suggester. `variants` are pairs of ideographs (a form,
    // the form it stands for: 齒 and 歯, 賣 and 売), the first that stands for a form the indexed
    // text writes taken for each form it never writes, so that an answer in old or other forms
    // ("齒科醫院") is read in the classification's ("歯科医院"). `words` are the words of the
    // classification's text as a dictionary splits them ("酒類", "小売"): an answer's run of
    // ideographs is split into them, longest first, so that a pair of characters that straddles two
    // of them ("酒類小売" -> "類小") weighs less and a character that stands between them
    // ("婦人靴" -> "靴") is a term of its own.
    Suggester(const ClassificationTable &table, const std::vector<VocabularyEntry> &vocabulary,
              const std::vector<std::pair<char16_t, char16_t>> &variants = {}, const QStringList &words = {});
    ~Suggester();
    Suggester(const Suggester &) = delete;
    Suggester &operator=(const Suggester &) = delete;

    // At most `limit` industries for `text`, best first. Only the first MaxQueryLength characters
    // of the text are read. In steps: analyse the text (fold it, find the vocabulary's words,
    // rewrite it in the classification's words), gather each entry's best phrase, score the
    // industries, rank them, and explain the ones kept.
    Suggestions suggest(QStringView text, int limit) const;

    static constexpr qsizetype MaxQueryLength = 256;

    const ClassificationTable &table() const { return m_table; }

    // The industry for answers that say nothing of the business (see Suggestions::unanswered), or
    // -1 where the classification has none.
    int unclassifiable() const { return m_unclassifiable; }

    // For comparing with other rankings: every indexed phrase's industry, field, weight and terms,
    // and the terms of a query as typed and of each of its rewrites.
    void forEachPhrase(const std::function<void(int, EvidenceField, float, const QStringList &)> &visit) const;
    QStringList queryTerms(QStringView text) const;

private:
    struct Phrase;
    struct Rewrite;
    struct FoundWord;
    struct Analysis;
    struct QueryTerms;
    struct Best;

    void index(const VocabularyEntry *vocabulary, size_t vocabularyCount);
    int addPhrase(int entry, int sourceEntry, EvidenceField field, float weight, QStringView text);
    void indexDescription(int entry);
    void indexReferences(int entry);

    enum class Denials { Drop, Keep };
    Analysis analyse(QStringView text, Denials denials = Denials::Drop) const;
    std::vector<Rewrite> rewritesOf(QStringView text, const FoldedText &query,
                                    const std::vector<FoundWord> &found) const;
    QueryTerms termsOfRewrite(const Rewrite &rewrite) const;
    struct Favoured;
    std::vector<Best> gather(const Analysis &analysis, const Favoured &favoured,
                             std::vector<QueryTerms> &queries) const;
    std::vector<Candidate> score(const std::vector<Best> &best, const std::vector<QueryTerms> &queries,
                                 const Favoured &favoured) const;
    static Suggestions rank(std::vector<Candidate> candidates, int limit);
    void favourWhatExcludes(std::vector<Candidate> &candidates, const QStringList &denied) const;
    // The lines of each industry's explanation that say what it has not or does not do.
    void findDenyingLines();
    void weighCooperatives(std::vector<Candidate> &candidates, const Analysis &analysis,
                           const Favoured &favoured) const;
    QHash<int, std::vector<QStringView>> m_denyingLines;
    std::vector<int> m_withCredit; // the cooperatives of credit or insurance and other work
    void explain(Candidate &candidate, const Best &best, const Rewrite &rewrite) const;
    Evidence evidenceOf(const Phrase &phrase, const QStringList &terms) const;
    CertaintyInputs certaintyInputs(const Suggestions &result, const Best &best, const Analysis &analysis) const;
    void findUnclassifiable();
    Suggestions unclassifiableAnswer(QStringView text) const;

    const ClassificationTable &m_table;
    std::vector<Phrase> m_phrases;
    QHash<QString, int> m_termIds;
    std::vector<std::vector<int>> m_postings; // term -> phrases
    std::vector<float> m_idf;
    float m_unknownTermWeight = 0;
    // While indexing: each phrase's terms as a query's, each with the share of its weight it has
    // there.
    std::vector<std::vector<std::pair<int, float>>> m_ownTerms;
    // Of each phrase, the terms of the things a name or an example names (see headsOf), sorted:
    // phrase p's are m_headTerms[m_headsBegin[p]] up to m_headTerms[m_headsBegin[p + 1]].
    std::vector<int> m_headTerms;
    std::vector<std::uint32_t> m_headsBegin{0};
    // A word of the vocabulary, found in a query's text folded with its trade suffixes kept, so
    // that "婦人服屋" (a shop) is not found in "婦人服の縫製" (a factory).
    struct VocabularyWord
    {
        QString key;              // folded; for a word of Latin letters, its stems joined by spaces
        QString spacedKey;        // the key and a space, as a Latin word is looked for among the query's stems
        bool latin = false;       // found as a run of whole words, not as characters
        bool reading = false;     // a reading in kana or a word in hiragana, found only standing as a word
        bool goods = false;       // stands for industries of two of making, wholesale and retail
        QString original;         // as written; its phrases view its characters, so it never changes
        std::vector<int> phrases; // one per industry it stands for (not in the term index)
        QStringList terms;        // of the key, as a query's
        QStringList targets;      // the classification's words it stands for, as written
    };
    struct FoundWord
    {
        qsizetype begin = 0;
        qsizetype end = 0;
        const VocabularyWord *word = nullptr;
    };
    std::vector<FoundWord> vocabularyIn(const FoldedText &query, QStringView original) const;

    // What a business does decides its division before what it deals in: the words that end the
    // classification's own names ("製造" of 菓子製造業, "工事" of 塗装工事業, "運送" of 道路貨物運送業),
    // each with the major groups whose names end with it. An answer that holds one favours those
    // major groups ("エアコンの取り付け工事" the construction work, not the air conditioner's maker).
    struct Activity
    {
        QString word;
        std::vector<int> majorGroups;
    };
    void learnActivities();
    void findGoods();
    // Whether a shop makes what it sells (製造小売) or buys it in (仕入れ).
    enum class Making { Unknown, OnPremises, BoughtIn };
    struct Favoured
    {
        std::vector<int> majorGroups;
        float factor = 1;                // on the scores of their industries
        Making making = Making::Unknown; // whether the goods sold are made on the premises
    };
    Favoured activitiesOf(const Analysis &analysis) const;
    bool isInMajorGroups(int industry, const std::vector<int> &majorGroups) const;
    std::vector<int> ruledActivity(const Analysis &analysis, Making *making = nullptr) const;
    std::vector<Activity> m_activities;
    std::vector<QString> m_genericActivities; // those that end names in many major groups ("製造", "修理")
    bool onlyActivities(QStringView text) const;
    std::vector<int> activityGroups(QStringView word) const; // the major groups of an activity word
    std::vector<int> divisionsNamedIn(QStringView sentence) const;
    // The words of the classification's text, folded, of two ideographs or more, sorted; and where
    // a text's runs of ideographs split into them.
    void readWords(const QStringList &words);
    struct Split;
    std::vector<std::pair<qsizetype, qsizetype>> headsOf(const FoldedText &folded, const Split &split) const;
    Split splitWords(const FoldedText &folded) const;
    std::vector<QString> m_words;
    qsizetype m_longestWord = 0;
    std::vector<int> m_ownProduce; // the major groups that take the making from their own produce
    std::vector<int> m_shopRetail; // the retail major groups of shops
    // What a note keeps in its item beside the item's own work ("神社、寺院、教会などが、同一敷地内で
    // 結婚式場、駐車場、保育所などの事業を併せて行っている場合でも、本分類に含める"): the words of the
    // sentence that the item's names hold, and the others.
    struct SideWork
    {
        int majorGroup = -1;
        QStringList own;        // things: "寺院"
        QStringList activities; // what the item does, all to be said: "小売" of 59's
        QStringList side;       // "駐車場", "保育所"
    };
    std::vector<SideWork> m_sideWork;
    void findSideWork();
    // The establishments that serve the others of their enterprise: its head office, its own
    // warehouse, and its other support (its garage, its own repair shop). The classification
    // keeps them in a group of their own in each major group, classified by what the enterprise
    // does.
    enum class Auxiliary { None, HeadOffice, Warehouse, Support };
    struct AuxiliaryItems
    {
        int headOffice = -1;
        int warehouse = -1;
        int support = -1;
    };
    void findAuxiliaries();
    static Auxiliary auxiliaryOf(QStringView typed);
    static QStringView enterpriseBefore(Auxiliary kind, QStringView typed);
    bool isAuxiliary(int industry) const;
    void putAuxiliaryFirst(Suggestions &result, Auxiliary kind, QStringView text, int limit) const;
    QHash<int, AuxiliaryItems> m_auxiliaries; // by major group
    void readVariants(const std::vector<std::pair<char16_t, char16_t>> &variants);
    QHash<char16_t, char16_t> m_variants;               // a form the indexed text never writes -> one it writes
    std::vector<VocabularyWord> m_vocabulary;           // longest key first
    QHash<QChar, std::vector<int>> m_vocabularyByFirst; // the first character of a key -> its words, in order
    QHash<QChar, std::vector<QString>> m_namesByFirst;  // ... of a name or example, folded -> those
    int m_unclassifiable = -1;
    int m_unclassifiableNote = -1;        // the entry whose explanation says what the industry takes
    QStringView m_unclassifiableSentence; // ... and that sentence
};

// The spans of `text` (position, length) whose terms are among `terms`, left to right and merged
// where they touch: what to mark in a description for a candidate.
std::vector<std::pair<qsizetype, qsizetype>> markedSpans(QStringView text, const QStringList &terms);

// The field's name as the window and the command line show it ("例示").
QString fieldName(EvidenceField field);

} // namespace jsic
