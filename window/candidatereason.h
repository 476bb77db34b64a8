#pragma once

#include <QString>

#include <cstddef>

namespace jsic {
class ClassificationTable;
struct Candidate;
struct Suggestions;
} // namespace jsic

// Why a candidate of the ranking was chosen, as its row's tool tip says it: "分類名「ラーメン店」に
// 一致: ラーメン", and where the vocabulary put the words otherwise a line "言い換え: 「歯医者」→
// 「歯科診療所」", then the score and the English name.
QString reasonOf(const jsic::Candidate &candidate, const jsic::ClassificationTable &table);

// How sure the candidate at `rank` (from 0) is, in a word: "確実" for a first as certain as the file
// coder asks before it codes by itself (see candidatepolicy.h), "有力" for a first less certain but
// more likely right than wrong and for one that scores close behind the first, "低い" for the rest.
QString certaintyOf(const jsic::Suggestions &suggestions, std::size_t rank);
