/*
 * Builds the program's classification table, previous revision and suggester from built-in
 * content, each once on its first call, and returns the same object on every later call. The
 * suggester draws on the table, the vocabulary, the kanji variants and the word list.
 */
#include "builtin.h"

#include "suggester.h"
#include "vocabulary.h"

namespace jsic {

const ClassificationTable &builtInTable()
{
    static const ClassificationTable table(builtInContent());
    return table;
}

const PreviousRevision &builtInPreviousRevision()
{
    static const PreviousRevision previous(builtInPreviousRevisionContent());
    return previous;
}

namespace {

// The vocabulary, then the readings in kana of its words and of the classification's nouns.
std::vector<VocabularyEntry> builtInVocabularyWithReadings()
{
    std::vector<VocabularyEntry> entries = parseVocabulary(builtInVocabulary());
    // Readings go after every vocabulary entry and are flagged as readings.
    for (VocabularyEntry &reading : parseVocabulary(builtInReadings())) {
        reading.reading = true;
        entries.push_back(std::move(reading));
    }
    return entries;
}

QStringList builtInWordList()
{
    QStringList words;
    for (QStringView line : builtInWords().tokenize(u'\n')) {
        // Blank lines and lines starting with '#' are skipped.
        if (!line.isEmpty() && !line.startsWith(u'#'))
            words.append(line.toString());
    }
    return words;
}

} // namespace

const Suggester &builtInSuggester()
{
    static const Suggester suggester(builtInTable(), builtInVocabularyWithReadings(), builtInKanjiVariants(),
                                     builtInWordList());
    return suggester;
}

} // namespace jsic
