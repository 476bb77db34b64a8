#pragma once

#include "suggester.h"

#include <QStringView>

#include <array>

namespace jsic {

// The certainty of a ranking's first candidate: the estimated probability that it is the right
// code, from what the ranking knows of how well it answers the query (CertaintyInputs). A logistic
// model: the inputs made into a few terms (certaintyTerms), each with a weight, summed and put
// through the logistic function. The weights were fitted on the parts tuned on of the project's
// query set and survey set (`jsic-evaluate --fit-certainty`), never on the parts held out.
constexpr int CertaintyTermCount = 13;

// The terms in the model's order, each of them 0 to about 1.
std::array<double, CertaintyTermCount> certaintyTerms(const CertaintyInputs &inputs);
// Their names, as the fit prints them.
const std::array<const char *, CertaintyTermCount> &certaintyTermNames();

// From 0 to 1.
double certaintyOf(const CertaintyInputs &inputs);

// True for an answer that says nothing of the business: nothing but blanks and dashes, or only
// that the business is unknown or was not filled in ("不明", "（未記入）", "記入なし", "わからない",
// "特になし"), the forms the classification's 分類不能の産業 takes ("記入不詳").
bool isUnanswered(QStringView answer);

} // namespace jsic
