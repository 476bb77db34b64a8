#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace jsic {

// CSV files as spreadsheets read and write them: the text in UTF-8 (with or without a byte order
// mark) or in CP932, the Shift_JIS of Japanese Windows; records of comma-separated fields, the
// first being the header.

enum class CsvEncoding { Auto, Utf8, Cp932 };

// The encoding an option names, as the commands take it: "auto", "utf-8" (or "utf8"), "cp932" (or
// "shift_jis", "sjis"), in any case; nullopt for any other name.
std::optional<CsvEncoding> csvEncodingNamed(QStringView name);

// A decoded file. `encoding` is the one the bytes were read in (never Auto); `bom` tells whether a
// UTF-8 byte order mark began the file (it is not in `text`), so that a file written back can
// keep it.
struct CsvText
{
    QString text;
    CsvEncoding encoding = CsvEncoding::Utf8;
    bool bom = false;
};

// Why a file cannot be read: `line` counts line feeds from 1, the same in the bytes and the text.
struct CsvError
{
    int line = 0;
    QString message;  // "unterminated quote"
    QString japanese; // the same for the window: "引用符（\"）が閉じていません"

    friend bool operator==(const CsvError &a, const CsvError &b) { return a.line == b.line && a.message == b.message; }
};

// What went wrong with a file, whole sentences with its path: in English for the command line,
// in Japanese for the window.
struct FileFault
{
    QString english;
    QString japanese;
};

// Decodes a whole file. Utf8 and Cp932 take the bytes in that encoding or fail. Auto takes UTF-8
// when every byte sequence of the file is UTF-8 (so a file of ASCII only is UTF-8), CP932
// otherwise, and fails when the file is neither. A UTF-8 byte order mark is dropped (a second one
// is kept as U+FEFF).
//
// The error names the first line whose bytes are not in the encoding asked for. When Auto finds
// neither, it names the later of the first line that is not UTF-8 and the first that is not
// CP932: the file is most likely in the encoding that reads further, and that line is where it
// breaks.
std::variant<CsvText, CsvError> decodeCsv(QByteArrayView bytes, CsvEncoding wanted);

// A parsed file: the header's fields, then every record with as many fields as the header, and
// the line on which each record begins (lines[i] for records[i]).
struct CsvTable
{
    QStringList header;
    std::vector<QStringList> records;
    std::vector<int> lines;

    friend bool operator==(const CsvTable &, const CsvTable &) = default;
};

// Parses CSV as spreadsheets write it (RFC 4180 with line feeds allowed alone):
// - Fields are separated by commas and kept as they are, spaces included ("a , b" is "a " and
//   " b"). A quote inside a field that does not begin with one is a character (ab"c is ab"c).
// - A field that begins with a quote ends at the next single quote and may hold commas, doubled
//   quotes and line breaks: "a,""b""<LF>c" is the field a,"b"<LF>c (CR LF stays CR LF). Only a
//   comma or the end of the record may follow its closing quote.
// - A record ends with CR LF, LF or CR alone (as old Mac programs end lines), or at the end of the
//   text; a line counts from each. The empty lines at the end of the text are no records; any
//   other empty line is a record of empty fields.
// - The first record is the header. A record with fewer fields than the header is filled up with
//   empty fields (spreadsheets leave out empty cells at the end of a row); one with more is an
//   error.
// Errors, each with the line on which it is found: "empty file" (nothing but empty lines, line 1),
// "unterminated quote" (the line where the field begins), "N fields, the header has M" (the line
// where the record begins), "text after a closing quote" and "not CSV text (a NUL character)".
// The NUL catches UTF-16 files (which is what spreadsheets write as "Unicode text") read as UTF-8.
std::variant<CsvTable, CsvError> parseCsv(QStringView text);

// A CSV file read one record at a time, as parseCsv reads a whole text, so that a file of any size
// takes the memory of one record. The encoding is decided as decodeCsv decides it (Auto by a first
// pass over the bytes); a UTF-8 byte order mark is dropped. Errors name the file's path and the
// line: "survey.csv:12: unterminated quote", "survey.csv: No such file or directory".
class CsvReader final
{
public:
    explicit CsvReader(const QString &path);
    ~CsvReader();
    CsvReader(const CsvReader &) = delete;
    CsvReader &operator=(const CsvReader &) = delete;

    // Opens the file, settles its encoding and reads the header; false with error() set where it
    // cannot.
    bool open(CsvEncoding wanted);
    CsvEncoding encoding() const;
    bool bom() const;
    const QStringList &header() const;

    // The next record, filled up with empty fields to the header's size, and the line it begins
    // on; false at the end of the file or on an error, which error() then says.
    bool next(QStringList &record, int &line);
    bool failed() const;
    const FileFault &error() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// One record as a line that parseCsv reads back as the same fields, ended with CR LF. A field is
// quoted when it holds a comma, a quote, a CR or an LF, or begins or ends with a space; quotes in
// it are doubled:
//   {"a", "x,y", "say \"hi\"", " b"}  ->  a,"x,y","say ""hi"""," b"\r\n
// A record of one empty field is written as "" so that its line is not an empty one, which would
// be no record at the end of a file. A NUL character cannot be written: parseCsv refuses it.
QString csvRecord(const QStringList &fields);

// Why `path` cannot be written, for `reason` in either language: "out.csv: No space left on
// device", "out.csv に書き込めません（No space left on device）".
FileFault cannotWrite(const QString &path, const FileFault &reason);

// Writes `records` (lines of csvRecord) to `path`, in UTF-8 with a byte order mark, in one step: a
// temporary file beside it is put in place once complete, so that a crash or a kill leaves the
// file as it was or as it is meant to be. The fault where it cannot.
std::optional<FileFault> writeCsvFile(const QString &path, const QString &records);

} // namespace jsic
