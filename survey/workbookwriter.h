#pragma once

#include "tablewriter.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <vector>

class QIODevice;
struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace jsic {

// A path that names an Excel workbook: one ending in .xlsx, in any case.
bool isWorkbookPath(QStringView path);

// Records as the one worksheet of an Excel workbook (.xlsx), as offices open them in a spreadsheet:
// every field a text cell, so that codes keep their leading zeros (0113, never 113) and no field
// is read as a number, a date or a formula; the first record is the header, bold, frozen above
// the rest and with an autofilter over every column and record; each column as wide as its widest
// value, within bounds.
//
// The worksheet is written as the records come (libxlsxwriter's constant memory mode: the memory
// of one row) into a folder of its own in the system's temporary folder, and put together as a
// workbook only by finish(), which then copies it to the device; the device is not written to
// before. Whatever is left in the folder goes with the writer.
class WorkbookWriter final : public RecordSink
{
public:
    // A worksheet's rows, the header's aside, and a cell's characters (UTF-16 units), as Excel
    // counts them.
    static constexpr int MostRecords = 1'048'575;
    static constexpr int MostCharacters = 32'767;

    explicit WorkbookWriter(QIODevice &device);
    ~WorkbookWriter() override;
    WorkbookWriter(const WorkbookWriter &) = delete;
    WorkbookWriter &operator=(const WorkbookWriter &) = delete;

    void write(const QStringList &fields) override;
    bool finish() override;
    bool failed() const override { return !m_fault.english.isEmpty(); }
    FileFault fault() const override { return m_fault; }

private:
    void fail(const QString &english, const QString &japanese);
    void discard();
    void checkSheet(bool flush = false);

    QIODevice &m_device;
    QTemporaryDir m_folder;
    QByteArray m_folderName; // libxlsxwriter keeps the pointer
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_bold = nullptr;
    int m_rows = 0;
    int m_columns = 0;
    std::vector<int> m_widths; // each column's widest value, in widths of a digit
    FileFault m_fault;
};

} // namespace jsic
