#pragma once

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

// The least lead of the first candidate over the second at which a record is coded without a
// person's check. Chosen on the held-out part of the project's query set as the lowest lead that
// keeps 95% of the codes taken automatically right, with one error of margin.
constexpr double DefaultAutomaticLead = 0.08;

} // namespace jsic
