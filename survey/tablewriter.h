#pragma once

#include <QStringList>

class QIODevice;

namespace jsic {

// Records written one line each, in one of two forms:
// - Csv: as spreadsheets read it (see csvRecord), each record ended with CR LF;
// - Tsv: tab-separated for terminals and scripts, each record ended with LF; tabs, line breaks and
//   other control characters of a field are written as spaces, so that every record stays one
//   line of the right number of fields.
enum class TableFormat { Csv, Tsv };

class TableWriter final
{
public:
    TableWriter(QIODevice &device, TableFormat format) : m_device(device), m_format(format) {}

    void write(const QStringList &fields);
    // A write has failed (a full disk, a closed pipe); the device's error says why.
    bool failed() const { return m_failed; }

private:
    QIODevice &m_device;
    TableFormat m_format;
    bool m_failed = false;
};

// A field as a Tsv record writes it.
QString tsvField(QString text);

} // namespace jsic
