#include "certainty.h"

#include "textanalysis.h"

#include <QString>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace jsic {

namespace {

// The model's weights, one per term of certaintyTerms and the intercept. Fitted by
// `jsic-evaluate --fit-certainty eval/queries.tsv eval/survey.tsv eval/survey-tune2.tsv
// eval/survey-tune3.tsv eval/survey-tune4.tsv eval/vague-tune.tsv`: a logistic regression of "the
// first candidate is right" on the terms, over the answers of every part tuned on that have a
// candidate (1,674; the vague answers' candidates all wrong), with a small penalty on the squares
// of the weights (1) so that a term that helps little stays near 0. The field's terms weigh against
// name and ○ example; an explanation's phrase weighs less in the score (0.55), so its own term
// gives that back.
constexpr double intercept = -1.455;
constexpr double leadWeight = 2.308;
constexpr double relativeLeadWeight = 1.343;
constexpr double scoreWeight = 1.545;
constexpr double queryCoveredWeight = -0.422;
constexpr double phraseCoveredWeight = 0.696;
constexpr double fragmentWeight = -1.627;
constexpr double textCoveredWeight = 0.190;
constexpr double gapWeight = 0.518;
constexpr double matchedWeightWeight = 0.708;
constexpr double explanationWeight = 1.837;
constexpr double exclusionWeight = 0.226;
constexpr double vocabularyWeight = 0.076;
constexpr double rewrittenWeight = -0.396;

constexpr std::array<double, CertaintyTermCount> weights{
    leadWeight,      relativeLeadWeight, scoreWeight,    queryCoveredWeight,  phraseCoveredWeight,
    fragmentWeight,  textCoveredWeight,  gapWeight,      matchedWeightWeight, explanationWeight,
    exclusionWeight, vocabularyWeight,   rewrittenWeight};

// A gap of this many characters or more counts as much as a longer one.
constexpr double longGap = 8;
// A first whose lead is less than this share of its score is as good as tied with the second
// (chosen with the weights, among 0.1, 0.2 and 0.4, by the curve of answers estimated without
// themselves: 0.1 codes the most at 95% right).
constexpr double tiedBelow = 0.1;
// A query that covers less than this share of the phrase's weight names a fragment of it
// ("パート" of "アパート業"): on the parts tuned on, about half of such firsts are right, however
// far ahead they stand.
constexpr double fragmentBelow = 0.5;

} // namespace

std::array<double, CertaintyTermCount> certaintyTerms(const CertaintyInputs &in)
{
    const double relativeLead = in.score > 0 ? in.lead / in.score : 0.0;
    // How well the first answers the query counts as far as it stands apart from the second: where
    // the two are tied (a word of the vocabulary that stands for three industries), it cannot tell
    // which of them is right.
    const double apart = std::min(1.0, relativeLead / tiedBelow);
    return {in.lead,
            std::log(0.01 + relativeLead) / std::log(100.0) + 1,
            in.score,
            apart * in.queryCovered,
            apart * in.phraseCovered,
            apart * (in.phraseCovered < fragmentBelow ? 1.0 : 0.0),
            apart * in.textCovered,
            apart * std::min(double(in.longestGap), longGap) / longGap,
            apart * std::log1p(in.matchedWeight) / 3,
            apart * (in.field == EvidenceField::Explanation ? 1.0 : 0.0),
            apart * (in.field == EvidenceField::Exclusion ? 1.0 : 0.0),
            apart * (in.field == EvidenceField::Vocabulary ? 1.0 : 0.0),
            apart * (in.rewritten ? 1.0 : 0.0)};
}

const std::array<const char *, CertaintyTermCount> &certaintyTermNames()
{
    static const std::array<const char *, CertaintyTermCount> names{
        "leadWeight",      "relativeLeadWeight", "scoreWeight",    "queryCoveredWeight",  "phraseCoveredWeight",
        "fragmentWeight",  "textCoveredWeight",  "gapWeight",      "matchedWeightWeight", "explanationWeight",
        "exclusionWeight", "vocabularyWeight",   "rewrittenWeight"};
    return names;
}

double certaintyOf(const CertaintyInputs &inputs)
{
    if (inputs.score <= 0)
        return 0;
    const std::array<double, CertaintyTermCount> terms = certaintyTerms(inputs);
    double sum = intercept;
    for (int k = 0; k < CertaintyTermCount; ++k)
        sum += weights[static_cast<size_t>(k)] * terms[static_cast<size_t>(k)];
    return 1 / (1 + std::exp(-sum));
}

bool isUnanswered(QStringView answer)
{
    // Words that say the business is unknown or was not given: the classification's own (不明,
    // 記入不詳, 記入が不備) and those of everyday Japanese forms, in the hiragana that kana folding
    // leaves ("ワカラナイ" and "わからない" alike).
    static const QStringList unknown{
        u"不明"_s,         u"不詳"_s,       u"不備"_s,       u"未記入"_s,   u"無記入"_s,    u"未記載"_s,
        u"未回答"_s,       u"無回答"_s,     u"空欄"_s,       u"空白"_s,     u"なし"_s,      u"無し"_s,
        u"ない"_s,         u"わからない"_s, u"分からない"_s, u"判らない"_s, u"解らない"_s,  u"わかりません"_s,
        u"分かりません"_s, u"わからず"_s,   u"知らない"_s,   u"しらない"_s, u"知りません"_s};
    // Words that may stand beside them ("記入なし", "特になし", "事業内容不明です").
    static const QStringList beside{u"記入"_s, u"記載"_s, u"回答"_s, u"該当"_s, u"特に"_s, u"です"_s,
                                    u"事業"_s, u"内容"_s, u"業種"_s, u"詳細"_s, u"の"_s};
    constexpr qsizetype longest = 64; // longer answers say something
    if (answer.size() > longest)
        return false;
    // Blanks and the dashes that stand for "none" ("-", "ー", "―") say nothing; other marks ("？",
    // "、") are not taken for an answer either way.
    if (std::all_of(answer.begin(), answer.end(), [](QChar c) {
            return c.isSpace() || c.category() == QChar::Punctuation_Dash || c == u'ー' || c == u'ｰ' || c == u'－';
        }))
        return true;
    QString text;
    for (QChar c : foldKana(foldWidthAndCase(answer)).text) {
        if (c.isLetterOrNumber())
            text.append(c);
    }
    bool saysUnknown = false;
    for (qsizetype at = 0; at < text.size();) {
        const auto startsHere = [&](const QString &word) { return QStringView(text).sliced(at).startsWith(word); };
        qsizetype length = 0;
        bool isUnknown = false;
        for (const QString &word : unknown) {
            if (word.size() > length && startsHere(word)) {
                length = word.size();
                isUnknown = true;
            }
        }
        for (const QString &word : beside) {
            if (word.size() > length && startsHere(word)) {
                length = word.size();
                isUnknown = false;
            }
        }
        if (length == 0)
            return false;
        saysUnknown = saysUnknown || isUnknown;
        at += length;
    }
    return saysUnknown;
}

} // namespace jsic
