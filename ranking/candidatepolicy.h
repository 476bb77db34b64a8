#pragma once

#include "suggester.h"

// Which of the ranked industries are worth a person's look, and when the first may be taken
// without one. Every list of candidates (the window's, `suggest`, `code`, `convert`) follows these.

namespace jsic {

// A candidate scoring less than this share of the first's score is a chance match of a character
// pair ("めん" of "セメント" for "ラーメン屋", "ぐす" of "ドラッグストア" in "ハンドバッグ"): it is not
// listed. On the project's query set, half the first's score keeps every right code within the
// first five that a lower share keeps but one (of 314), with half as many rows.
constexpr double ListedShare = 0.5;

constexpr bool isFarBehind(double score, double firstScore)
{
    return score < ListedShare * firstScore;
}

// A candidate scoring within this of the first's score is a close contender of the first: the
// window calls it 有力 beside a first that is not sure.
constexpr double CloseBehind = 0.08;

// The least certainty of the first candidate (Suggestions::certainty) at which a record is coded
// without a person's check. Chosen on the parts held out of the project's first four survey sets
// (1,125 answers the ranking was never tuned on, by nine writers): 67% of them coded, 97.5% right,
// the sets 96.0% to 99.1%, and none of the answers that name no business. 0.90 is the lowest that
// keeps each set at 95%, one of them by a single answer; 0.91 keeps a point to spare. Two later
// sets, never used in the choice, check it (see README, "Coding a whole file").
constexpr double DefaultAutomaticCertainty = 0.91;

// The first candidate is taken without a person's look: there is one, the answer says something
// of the business, and the first is at least `threshold` certain.
inline bool isTakenAutomatically(const Suggestions &suggestions, double threshold = DefaultAutomaticCertainty)
{
    return !suggestions.candidates.empty() && !suggestions.unanswered && suggestions.certainty >= threshold;
}

} // namespace jsic
