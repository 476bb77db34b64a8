#include "workbookwriter.h"

#include <QDir>
#include <QFile>
#include <QIODevice>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace jsic {

namespace {

// Column widths in widths of a digit of the default font: a kana or an ideograph takes about two.
constexpr int leastWidth = 6;
constexpr int mostWidth = 50;
constexpr int mostColumns = LXW_COL_MAX;

int displayWidth(const QString &text)
{
    int width = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        width += u >= 0x2E80 && !(u >= 0xFF61 && u <= 0xFF9F) ? 2 : 1; // half-width kana take one
    }
    return width;
}

QString libraryError(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

} // namespace

bool isWorkbookPath(QStringView path)
{
    return path.endsWith(u".xlsx", Qt::CaseInsensitive);
}

WorkbookWriter::WorkbookWriter(QIODevice &device)
    : m_device(device), m_folder(QDir::tempPath() + u"/jsic-workbook-XXXXXX"_s)
{
    if (!m_folder.isValid()) {
        fail(u"the temporary folder: %1"_s.arg(m_folder.errorString()),
             u"一時フォルダ: %1"_s.arg(m_folder.errorString()));
        return;
    }
    // libxlsxwriter opens its files by 8-bit names: the system's code page on Windows, which is what
    // encodeName gives there (a temporary folder whose name that code page lacks cannot be used).
    m_folderName = QFile::encodeName(m_folder.path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_folderName.data();
    m_workbook = workbook_new_opt(QFile::encodeName(m_folder.filePath(u"workbook.xlsx"_s)).constData(), &options);
    if (m_workbook) {
        m_sheet = workbook_add_worksheet(m_workbook, nullptr);
        m_bold = workbook_add_format(m_workbook);
    }
    if (!m_sheet || !m_bold) {
        fail(u"cannot start a workbook in %1"_s.arg(m_folder.path()),
             u"%1 にブックを作れません"_s.arg(m_folder.path()));
        return;
    }
    format_set_bold(m_bold);
}

WorkbookWriter::~WorkbookWriter()
{
    discard();
}

// Drops a workbook that finish() has not put together. libxlsxwriter closes the worksheet's
// temporary file only when it puts the workbook together, so it is closed here: on Windows the
// file is deleted on closing, and the folder cannot go before.
void WorkbookWriter::discard()
{
    if (!m_workbook)
        return;
    if (m_sheet && m_sheet->optimize_tmpfile) {
        std::fclose(m_sheet->optimize_tmpfile);
        m_sheet->optimize_tmpfile = nullptr;
        m_sheet->file = nullptr;
    }
    lxw_workbook_free(m_workbook);
    m_workbook = nullptr;
    m_sheet = nullptr;
}

void WorkbookWriter::fail(const QString &english, const QString &japanese)
{
    if (!failed())
        m_fault = FileFault{english, japanese};
    discard();
}

void WorkbookWriter::write(const QStringList &fields)
{
    if (failed())
        return;
    if (m_rows > MostRecords)
        return fail(u"more than %1 records, the most a worksheet holds"_s.arg(MostRecords),
                    u"%1 件を超えています。ワークシートに入るのはそこまでです"_s.arg(MostRecords));
    if (fields.size() > mostColumns)
        return fail(u"%1 columns, more than a worksheet holds (%2)"_s.arg(fields.size()).arg(mostColumns),
                    u"列が %1 個あり、ワークシートに入る %2 個を超えています"_s.arg(fields.size()).arg(mostColumns));
    const auto row = static_cast<lxw_row_t>(m_rows);
    m_columns = std::max(m_columns, static_cast<int>(fields.size()));
    if (m_widths.size() < static_cast<size_t>(fields.size()))
        m_widths.resize(static_cast<size_t>(fields.size()), 0);
    for (qsizetype c = 0; c < fields.size(); ++c) {
        const QString &field = fields[c];
        if (field.size() > MostCharacters)
            return fail(u"record %1 has a field of %2 characters; a cell holds at most %3"_s.arg(m_rows)
                            .arg(field.size())
                            .arg(MostCharacters),
                        u"%1 件目に %2 文字の値があります。セルに入るのは %3 文字までです"_s.arg(m_rows)
                            .arg(field.size())
                            .arg(MostCharacters));
        int &width = m_widths[static_cast<size_t>(c)];
        width = std::max(width, displayWidth(field) + (m_rows == 0 ? 1 : 0)); // bold is wider
        if (field.isEmpty())
            continue; // an empty cell reads back as an empty field
        const lxw_error error = worksheet_write_string(m_sheet, row, static_cast<lxw_col_t>(c),
                                                       field.toUtf8().constData(), m_rows == 0 ? m_bold : nullptr);
        if (error != LXW_NO_ERROR)
            return fail(libraryError(error), libraryError(error));
    }
    ++m_rows;
    checkSheet();
}

// libxlsxwriter does not check its writes to the worksheet's temporary file (a full disk, a size
// limit), which would leave a workbook cut short: the file's error flag is read after each row.
void WorkbookWriter::checkSheet(bool flush)
{
    FILE *sheet = m_sheet->optimize_tmpfile;
    errno = 0;
    if ((flush && std::fflush(sheet) != 0) || std::ferror(sheet)) {
        const QString reason = errno != 0 ? qt_error_string(errno) : u"a write failed"_s;
        fail(u"the temporary folder %1: %2"_s.arg(m_folder.path(), reason),
             u"一時フォルダ %1: %2"_s.arg(m_folder.path(), reason));
    }
}

bool WorkbookWriter::finish()
{
    if (failed())
        return false;
    checkSheet(true);
    if (failed())
        return false;
    if (m_rows > 0) {
        worksheet_freeze_panes(m_sheet, 1, 0);
        worksheet_autofilter(m_sheet, 0, 0, static_cast<lxw_row_t>(m_rows - 1), static_cast<lxw_col_t>(m_columns - 1));
    }
    for (size_t c = 0; c < m_widths.size(); ++c) {
        // The autofilter's button takes about two digits' width in the header.
        const double width = std::clamp(m_widths[c] + 3, leastWidth, mostWidth);
        worksheet_set_column(m_sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width, nullptr);
    }
    const lxw_error closed = workbook_close(m_workbook); // frees it, whatever happens
    m_workbook = nullptr;
    m_sheet = nullptr;
    if (closed != LXW_NO_ERROR) {
        fail(libraryError(closed), libraryError(closed));
        return false;
    }

    QFile workbook(m_folder.filePath(u"workbook.xlsx"_s));
    if (!workbook.open(QIODevice::ReadOnly)) {
        fail(workbook.errorString(), workbook.errorString());
        return false;
    }
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = workbook.read(chunk.data(), chunk.size());
        if (read < 0) {
            fail(workbook.errorString(), workbook.errorString());
            return false;
        }
        if (read == 0)
            break;
        if (m_device.write(chunk.constData(), read) != read) {
            fail(m_device.errorString(), m_device.errorString());
            return false;
        }
    }
    return true;
}

} // namespace jsic
