#pragma once

#include "csvfile.h"

#include <QStringList>

class QIODevice;

namespace jsic {

// Where records go, one at a time and in order: a text table on a device (TableWriter) or an Excel
// workbook (WorkbookWriter).
class RecordSink
{
public:
    virtual ~RecordSink() = default;

    virtual void write(const QStringList &fields) = 0;
    // Completes the output after the last record (a workbook is put together only then); false
    // when this or an earlier write has failed.
    virtual bool finish() = 0;
    // A write has failed; fault() says why, in English and in Japanese (the system's reasons are
    // in English in both), without a path.
    virtual bool failed() const = 0;
    virtual FileFault fault() const = 0;
};

// Records written one line each, in one of two forms:
// - Csv: as spreadsheets read it (see csvRecord), each record ended with CR LF;
// - Tsv: tab-separated for terminals and scripts, each record ended with LF; tabs, line breaks and
//   other control characters of a field are written as spaces, so that every record stays one
//   line of the right number of fields.
enum class TableFormat { Csv, Tsv };

class TableWriter final : public RecordSink
{
public:
    TableWriter(QIODevice &device, TableFormat format) : m_device(device), m_format(format) {}

    void write(const QStringList &fields) override;
    // Each record is on the device once written; flushing the device is its owner's.
    bool finish() override { return !m_failed; }
    // A write has failed (a full disk, a closed pipe); the device's error says why.
    bool failed() const override { return m_failed; }
    FileFault fault() const override;

private:
    QIODevice &m_device;
    TableFormat m_format;
    bool m_failed = false;
};

// A field as a Tsv record writes it.
QString tsvField(QString text);

} // namespace jsic
