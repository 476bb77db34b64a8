/*
 * Reads the vocabulary text line by line, counting from 1 so that each error and entry carries its
 * line. Blank and `#` lines are skipped, and the rest are split at their first tab. Each
 * comma-separated target is sorted into a code or a word. A faulty line is reported and left out,
 * so only complete entries are returned.
 */
#include "vocabulary.h"

using namespace Qt::StringLiterals;

namespace jsic {

namespace {

// Only exactly four ASCII digits make a code; "830" or the full-width "８３０１" is a word.
bool isCode(QStringView target)
{
    return target.size() == 4 &&
           std::all_of(target.begin(), target.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

std::vector<VocabularyEntry> parseVocabulary(QStringView text, std::vector<VocabularyError> *errors)
{
    std::vector<VocabularyEntry> entries;
    const auto fault = [errors](int line, QString message) {
        if (errors)
            errors->push_back({line, std::move(message)});
    };
    int number = 0;
    for (QStringView line : text.tokenize(u'\n')) {
        ++number;
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A line of spaces only counts as empty, but `#` marks a comment only in the first column.
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0) {
            fault(number, u"no tab between the word and its targets"_s);
            continue;
        }
        VocabularyEntry entry;
        entry.word = line.first(tab).trimmed().toString();
        entry.line = number;
        if (entry.word.isEmpty()) {
            fault(number, u"the word is empty"_s);
            continue;
        }
        bool complete = true;
        // KeepEmptyParts makes "a,,b", a trailing comma or nothing after the tab yield an empty
        // target, which rejects the whole line.
        for (QStringView target : line.sliced(tab + 1).tokenize(u',', Qt::KeepEmptyParts)) {
            target = target.trimmed();
            if (target.isEmpty())
                complete = false;
            else if (isCode(target))
                entry.codes.append(target.toString());
            else
                entry.words.append(target.toString());
        }
        if (!complete) {
            fault(number, u"an empty target"_s);
            continue;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace jsic
