#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace jsic {

// The chain that turns a person's words and the classification's text alike into terms to match,
// one small step at a time, each of which keeps, for every character it leaves, where in the
// original text that character came from:
//
//   foldWidthAndCase   "ｺﾝﾋﾞﾆ" -> "コンビニ", "ＩＴ" -> "it"
//   expandIterationMarks  "人々" -> "人人"
//   foldKana           "ラーメン" -> "らめん" (katakana to hiragana, the long-vowel mark dropped)
//   dropSentenceFrames "うちは居酒屋をやっています" -> "居酒屋"
//   dropOkurigana      "取り付け工事" -> "取付工事", "車の修理" -> "車修理"
//   dropTradeSuffixes  "らめん屋" -> "らめん", "歯医者さん" -> "歯医者"
//
// and then terms: pairs of neighbouring characters in a run of Japanese text ("取付工事" -> 取付
// 付工 工事), the character itself where a run is one character long, and whole words in a run of
// Latin letters and digits ("Used cars" -> "used" "car"), reduced to a simple stem.
struct FoldedText
{
    QString text;
    // origin[i] is where text[i] starts in the original; origin[text.size()] is its length.
    std::vector<qsizetype> origin;
    // From foldKana on: katakana[i] is whether text[i] was katakana, as typed.
    std::vector<bool> katakana;

    // The original span [origin[begin], origin[end]) of the folded characters [begin, end).
    qsizetype originOf(qsizetype index) const { return origin[static_cast<size_t>(index)]; }
};

FoldedText foldWidthAndCase(QStringView text);
FoldedText expandIterationMarks(const FoldedText &text);
FoldedText foldKana(const FoldedText &text, std::vector<bool> *wasKatakana = nullptr);
FoldedText dropSentenceFrames(const FoldedText &text, std::vector<bool> *wasKatakana = nullptr);
FoldedText dropOkurigana(const FoldedText &text, const std::vector<bool> &wasKatakana);
FoldedText dropTradeSuffixes(const FoldedText &text);

// An answer without the parties it names that are not the business itself: those it makes or
// sells for ("病院・診療所向けに"), where its goods go ("自動車メーカーへ", "スーパーに卸す"), where
// they come from ("地元農家さんから仕入れた"), who runs it ("私鉄が経営する") and what it works with
// ("旋盤を備え"), each with the noun phrase before its particle. Applied to a person's words before
// the chain; the classification's own text keeps them. The parts dropped go to `parties`.
//   "当社は病院・診療所向けにＸ線装置を販売" -> "当社はＸ線装置を販売"
QString dropCounterparties(QStringView text, QStringList *parties = nullptr);

// Where the noun phrase that ends at `end` begins: after a mark, a space or a particle that ends
// another phrase (は, が, を, に, で, と, も); "の" and "や" join nouns and are taken along
// ("損害保険会社の代理店" of "当社は損害保険会社の代理店として").
qsizetype nounPhraseStart(QStringView text, qsizetype end);

// An answer without what it says the business does not do or have, each clause up to its denial,
// and without the clauses of what is done elsewhere (は本社, は他県の工場) or only a little (少し,
// わずか, 副業):
//   "部品の交換はするが販売・製造はしない" -> "部品の交換はするが"
//   "内科医院（入院施設なし）" -> "内科医院（）"
//   "田んぼも少し作っているが、田植えの作業受託" -> "、田植えの作業受託"
// The clauses of the denials, each up to its denial, go to `denied` where one is given.
QString dropDenials(QStringView text, QStringList *denied = nullptr);

enum class TradeSuffixes { Drop, Keep };

// The whole chain; with TradeSuffixes::Keep, all of it but the last step.
FoldedText foldForMatching(QStringView text, TradeSuffixes suffixes = TradeSuffixes::Drop);

// A term and the folded characters it was made from.
struct Term
{
    QString text;
    qsizetype begin = 0;
    qsizetype end = 0;
    // A pair of characters inside a word written in katakana, which is a term whole too
    // ("ラーメン" -> "らめん", beside "らめ" and "めん"): a word found whole is the word itself,
    // found only in pairs, perhaps a part of another ("フィラメント").
    bool inKatakanaWord = false;
};

enum class SingleCharacters {
    WhereAlone, // a run of one character is a term of its own (queries)
    Always,     // every character of a run is a term too, beside the pairs (the index)
};

// The terms of folded text, left to right.
std::vector<Term> termsOf(const FoldedText &text, SingleCharacters singles = SingleCharacters::WhereAlone);

// True for a character that takes part in a run of Japanese text: kana, ideographs, the
// iteration mark, the prolonged-sound mark.
bool isJapanese(char32_t c);

// True for a character of a word: Japanese, a letter or a digit.
bool isWordCharacter(char32_t c);

} // namespace jsic
