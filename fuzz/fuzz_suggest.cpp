// The business search on any text: the built-in suggester must rank it without a fault, the ranks
// well formed (industries only, at most the limit, scores positive and falling, the lead their
// difference), and the spans it marks in the text and in the first candidate's description must lie
// inside them, in order.
//
// Input: byte 0 picks the limit (0 to 24); the rest is the text, read as UTF-8 where byte 1 is
// even (faults replaced, as the window's box never holds them) and otherwise as UTF-16 units as they
// come, lone surrogates included.

#include "builtin.h"
#include "candidatepolicy.h"
#include "check.h"
#include "classificationtable.h"
#include "suggester.h"

#include <QString>

#include <cmath>
#include <cstdint>

namespace {

void checkSpans(const std::vector<std::pair<qsizetype, qsizetype>> &spans, qsizetype size)
{
    qsizetype end = 0;
    for (const auto &[position, length] : spans) {
        FUZZ_CHECK(position >= end && length > 0 && position + length <= size);
        end = position + length;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int limit = data[0] % 25;
    QString text;
    if (data[1] % 2 == 0) {
        text = QString::fromUtf8(reinterpret_cast<const char *>(data + 2), static_cast<qsizetype>(size - 2));
    } else {
        for (size_t i = 2; i + 1 < size; i += 2)
            text.append(QChar(static_cast<char16_t>(data[i] | data[i + 1] << 8)));
    }

    const jsic::Suggester &suggester = jsic::builtInSuggester();
    const jsic::ClassificationTable &table = suggester.table();
    const jsic::Suggestions found = suggester.suggest(text, limit);
    FUZZ_CHECK(found.candidates.size() <= static_cast<size_t>(limit));
    for (size_t k = 0; k < found.candidates.size(); ++k) {
        const jsic::Candidate &c = found.candidates[k];
        FUZZ_CHECK(c.entry >= 0 && c.entry < table.EntryCount && table.level(c.entry) == jsic::IndustryLevel);
        FUZZ_CHECK(std::isfinite(c.score) && c.score > 0);
        FUZZ_CHECK(k == 0 || c.score <= found.candidates[k - 1].score);
        FUZZ_CHECK(!c.evidence.phrase.isEmpty());
    }
    if (found.candidates.empty()) {
        FUZZ_CHECK(found.lead == 0);
    } else {
        // The lead counts the second even where it is too far behind to be listed.
        const double best = found.candidates[0].score;
        if (found.candidates.size() > 1)
            FUZZ_CHECK(found.lead == best - found.candidates[1].score);
        else
            FUZZ_CHECK(found.lead <= best && jsic::isFarBehind(best - found.lead, best));
        const jsic::Candidate &first = found.candidates.front();
        checkSpans(jsic::markedSpans(table.Descriptions[first.entry], first.terms),
                   table.Descriptions[first.entry].size());
        checkSpans(jsic::markedSpans(text, first.terms), text.size());
    }
    return 0;
}
