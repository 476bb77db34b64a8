/*
 * Writes each record as one line on the device, as CSV through csvRecord or as tab-separated
 * fields made one-line by tsvField, and remembers any short write for finish() and failed().
 */
#include "tablewriter.h"

#include "csvfile.h"

#include <QIODevice>

namespace jsic {

QString tsvField(QString text)
{
    for (QChar &c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return text;
}

void TableWriter::write(const QStringList &fields)
{
    QString line;
    if (m_format == TableFormat::Csv) {
        line = csvRecord(fields);
    } else {
        for (qsizetype k = 0; k < fields.size(); ++k) {
            if (k > 0)
                line += u'\t';
            line += tsvField(fields[k]);
        }
        line += u'\n';
    }
    const QByteArray bytes = line.toUtf8();
    // A short write only sets the flag; later records are still written, and the flag never
    // clears.
    if (m_device.write(bytes) != bytes.size())
        m_failed = true;
}

FileFault TableWriter::fault() const
{
    return FileFault{m_device.errorString(), m_device.errorString()};
}

} // namespace jsic
