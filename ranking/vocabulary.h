#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace jsic {

// One line of the vocabulary: a word people use for a business, and what it stands for in the
// classification: industry codes ("8301") and the classification's own words ("歯科診療所").
struct VocabularyEntry
{
    QString word;
    QStringList codes;
    QStringList words;
    int line = 0;
    // A reading in kana of a word written in kanji (see tools/readings.sh): found only as a word of
    // its own, not as kana inside other words.
    bool reading = false;
};

struct VocabularyError
{
    int line = 0;
    QString message;
};

// Reads the vocabulary: `#` comment lines and empty lines, then `word<TAB>target,target,...`,
// where a target of four ASCII digits is a code and any other target is a word. A line without a
// tab, with an empty word or an empty target, is an error.
std::vector<VocabularyEntry> parseVocabulary(QStringView text, std::vector<VocabularyError> *errors = nullptr);

} // namespace jsic
