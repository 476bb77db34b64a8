/*
 * Builds the two texts a candidate row carries: reasonOf joins the evidence's field, quoted
 * phrase, source item, matched words, rewrite, score and English name into lines, and certaintyOf
 * grades a rank against the coder's own threshold and against the first candidate's score.
 */
#include "candidatereason.h"

#include "candidatepolicy.h"
#include "classificationtable.h"
#include "suggester.h"

using namespace Qt::StringLiterals;

namespace {

// A first candidate below this certainty is more likely wrong than right.
constexpr double EvenCertainty = 0.5;

} // namespace

QString reasonOf(const jsic::Candidate &candidate, const jsic::ClassificationTable &table)
{
    const jsic::Evidence &e = candidate.evidence;
    QString reason = jsic::fieldName(e.field) + u"「"_s + e.phrase + u"」"_s;
    // An exclusion example always names its source item; an explanation names it only when
    // borrowed from another entry than the candidate's own.
    if (e.field == jsic::EvidenceField::Exclusion && e.sourceEntry >= 0)
        reason += u"（"_s + table.nodeText(e.sourceEntry).toString() + u" の×例示から）"_s;
    else if (e.field == jsic::EvidenceField::Explanation && e.sourceEntry >= 0 && e.sourceEntry != candidate.entry)
        reason += u"（"_s + table.nodeText(e.sourceEntry).toString() + u" の説明から）"_s;
    if (!e.words.isEmpty())
        reason += u"に一致: "_s + e.words.join(u"、"_s);
    if (!e.rewrittenFrom.isEmpty())
        reason += u"\n言い換え: 「"_s + e.rewrittenFrom + u"」→「"_s + e.rewrittenTo + u"」"_s;
    reason += u"\nスコア "_s + QString::number(candidate.score, 'f', 2);
    if (const QStringView english = table.EnglishNames[candidate.entry]; !english.isEmpty())
        reason += u"\n"_s + english.toString();
    return reason;
}

QString certaintyOf(const jsic::Suggestions &suggestions, std::size_t rank)
{
    if (rank == 0 && jsic::isTakenAutomatically(suggestions))
        return u"確実"_s;
    if (rank == 0) // as likely right as wrong, or less
        return suggestions.certainty >= EvenCertainty ? u"有力"_s : u"低い"_s;
    // Reached only for a rank above 0, so the first candidate exists; a later one counts as 有力
    // only if it scores within CloseBehind of the first.
    const double first = suggestions.candidates.front().score;
    return suggestions.candidates[rank].score > first - jsic::CloseBehind ? u"有力"_s : u"低い"_s;
}
