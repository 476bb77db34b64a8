/*
 * Reads the input one capped line at a time, trims any partial UTF-8 character at the cap, decodes
 * the line, ranks it with the suggester and writes one TSV row of fixed width per line.
 */
#include "suggestcommand.h"

#include "classificationtable.h"
#include "suggester.h"
#include "tablewriter.h"

#include <QIODevice>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace jsic {

namespace {

// Bytes of a line kept; the rest of a longer line is skipped. Far beyond what is ranked.
constexpr qint64 maxLineBytes = 64 * 1024;

void write(QIODevice &device, const QString &text)
{
    device.write(text.toUtf8());
}

} // namespace

int writeSuggestions(QIODevice &input, QIODevice &output, QIODevice &errors, int top, const Suggester &suggester)
{
    const ClassificationTable &table = suggester.table();
    TableWriter writer(output, TableFormat::Tsv);
    QStringList header{u"text"_s};
    for (int k = 1; k <= top; ++k)
        header << u"code%1"_s.arg(k) << u"name%1"_s.arg(k) << u"score%1"_s.arg(k);
    writer.write(header);

    int number = 0;
    for (;;) {
        // One byte past the cap lets a line of exactly 64 KiB still bring its newline, so it is
        // not taken as cut.
        QByteArray line = input.readLine(maxLineBytes + 1);
        if (line.isEmpty())
            break; // the end of the input
        ++number;
        // A line longer than is kept: the rest is skipped, and no character is left cut in two.
        const bool cut = !line.endsWith('\n') && !input.peek(1).isEmpty();
        if (cut) {
            for (QByteArray rest = line; !rest.endsWith('\n') && !rest.isEmpty();)
                rest = input.readLine(maxLineBytes + 1);
            // Walks back over continuation bytes to the lead byte and drops a partial character: a
            // lead byte 0xE3 with only one byte after it needs 3 bytes, has 2, and is removed.
            qsizetype lead = line.size() - 1;
            while (lead > 0 && (static_cast<unsigned char>(line[lead]) & 0xC0) == 0x80)
                --lead;
            const auto first = static_cast<unsigned char>(line[lead]);
            const qsizetype length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
            if (line.size() - lead < length)
                line.truncate(lead);
        }
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);

        // A fresh stateless decoder for each line, so an error on one line does not affect the
        // next.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder(line);
        const bool utf8 = !decoder.hasError();
        if (!utf8)
            write(errors, u"line %1: not UTF-8; no candidates\n"_s.arg(number));
        else if (cut || text.size() > Suggester::MaxQueryLength)
            write(errors, u"line %1: longer than %2 characters; ranked from its start\n"_s.arg(number).arg(
                              Suggester::MaxQueryLength));

        QStringList fields{text};
        const Suggestions suggestions = utf8 ? suggester.suggest(text, top) : Suggestions();
        // Rows are padded with empty fields up to `top`, so every row has the header's width.
        for (int k = 0; k < top; ++k) {
            if (static_cast<size_t>(k) < suggestions.candidates.size()) {
                const Candidate &c = suggestions.candidates[static_cast<size_t>(k)];
                fields << table.code(c.entry).toString() << table.name(c.entry).toString()
                       << QString::number(c.score, 'f', 3);
            } else {
                fields << QString() << QString() << QString();
            }
        }
        writer.write(fields);
    }
    return number;
}

} // namespace jsic
