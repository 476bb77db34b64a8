#pragma once

#include "candidatepolicy.h"
#include "csvfile.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <variant>
#include <vector>

namespace jsic {

class CodingReference;
class Suggester;

// Coding a survey file: each record's answer in one column ranked by the suggester, the first
// candidate taken as its code where it is certain enough (Suggestions::certainty), the rest marked
// to be checked by a person.
struct FileCodingOptions
{
    QString column;     // a header name, or a number from 1; empty: the only column
    QString output;     // empty: NAME.coded.csv beside the input; a name ending in .xlsx: a workbook
    bool force = false; // replace an existing output
    CsvEncoding encoding = CsvEncoding::Auto;
    double threshold = DefaultAutomaticCertainty; // the least certainty of the first candidate coded automatically
    int top = 3;                                  // candidates per record, the first included
    int threads = 0;                              // threads that code at once; 0: one per core
    // Answers decided before, taken as they stand (marked 参照) before any ranking.
    const CodingReference *reference = nullptr;
};

struct FileCodingSummary
{
    int records = 0;
    int automatic = 0;                        // coded automatically
    int toCheck = 0;                          // coded, but to be checked: the first stands too little ahead
    int unmatched = 0;                        // nothing matched (an empty answer is offered 9999, to be checked)
    int referenced = 0;                       // coded by the reference, counted among the automatic
    CsvEncoding encoding = CsvEncoding::Utf8; // the one the input was read in
    QString output;
};

// A file read once through and ready to code: what it holds, without its records, which are read
// again as they are coded.
struct SurveyFile
{
    static constexpr int PreviewRecords = 10;

    QString path;
    CsvEncoding encoding = CsvEncoding::Utf8; // the one it was read in
    QStringList header;
    int column = -1;
    int records = 0;
    std::vector<QStringList> preview; // the first records, at most PreviewRecords
    // Each column's share of records whose value holds a letter (kana, ideographs, Latin): a column
    // of answers is mostly words, one of numbers, codes or blanks is not.
    std::vector<double> wordShares;
};

// Reads `path` through and picks the column: by header name, by number (from 1), or without a
// name the only one. Errors say what is wrong: a file that cannot be read, neither encoding, a
// malformed record with its line, an unknown column, a name that two columns have or, for a file
// of several columns and no name, the header names to choose from.
std::variant<SurveyFile, FileFault> readSurveyFile(const QString &path, const FileCodingOptions &options);

// The column of answers among `columns` of the file at `path`: the one `column` names (a header name
// that no other column has, or a number from 1); without a name the only column, or the one column
// whose name holds 事業 or 内容. Otherwise an error that lists the columns.
std::variant<int, FileFault> answerColumnOf(const QString &path, const QStringList &columns, const QString &column);

// A column holds answers to code where at least half its values hold a letter.
constexpr double LeastWordShare = 0.5;
bool holdsAnswers(const SurveyFile &file, int column);

// The added columns' header names, for `top` candidates: the code and name of the first, its score,
// the lead, 要確認, with a reference 参照, the first's certainty (確実度), then each further
// candidate's code and name (候補2, 候補2名, ...), so that a person checking the file reads what
// each code stands for.
QStringList codedColumns(int top, bool withReference = false);

// Where the added columns begin in a coded file's header (at its last 産業分類コード followed by
// 産業分類名, スコア, 差 and 要確認); -1 for a file that was not coded.
int codedColumnsStart(const QStringList &header);

// The fields added to one record for `answer`. Safe to call from several threads at once.
QStringList codeAnswer(const Suggester &suggester, const QString &answer, const FileCodingOptions &options);

// Codes `file` and writes the output: UTF-8 with a BOM, CR LF, every record once and in order with
// its fields as they were, then the added columns. An output named *.xlsx (in any case) is an Excel
// workbook of the same rows instead, every field a text cell (see WorkbookWriter); a file of more
// records than a worksheet holds is refused for it. The records are read, coded (on every core,
// unless options.threads says otherwise) and written in order, a few hundred at a time, so the memory does not grow
// with the file.
//
// The output is written to a temporary file beside it ("out.csv.XXXXXX") and renamed into place
// when complete, with the input's permission bits; `progress` is told of the records done and
// may stop the run by returning false, which leaves nothing written, as does any fault (a write
// error stops the run at once). An existing output is kept unless options.force, also one that
// appears while the run goes on; the input is never written to, under whatever name it is reached.
// A column that does not hold answers (see holdsAnswers) is refused. Returns the summary, or an
// error.
std::variant<FileCodingSummary, FileFault>
codeSurveyFile(const SurveyFile &file, const Suggester &suggester, const FileCodingOptions &options,
               const std::function<bool(int done, int total)> &progress = {});

// "314 records: 250 coded automatically (80%), 60 to be checked, 4 with nothing matched; written to
// answers.coded.csv"
QString summaryLine(const FileCodingSummary &summary);

// The output path for `inputPath` without --output: "answers.csv" -> "answers.coded.csv" (or
// another `suffix`: "answers.converted.csv").
QString defaultOutputPath(const QString &inputPath, QStringView suffix = u".coded.csv");

// Columns added to every record of a file, as codeSurveyFile adds them (its guarantees hold).
struct AddedColumns
{
    QStringList header;
    // A record's added fields, for the value of its chosen column and the line the record begins
    // on. With more than one thread, it is called from several at once.
    std::function<QStringList(const QString &value, int line)> fields;
    int threads = 1; // 0: one per core
    // Told of each record's added fields, in order, on the calling thread.
    std::function<void(const QStringList &added)> written;
};

// Writes `file` again with `added` columns. Returns the output's path, or an error.
std::variant<QString, FileFault> writeWithAddedColumns(const SurveyFile &file, const FileCodingOptions &options,
                                                       QStringView suffix, const AddedColumns &added,
                                                       const std::function<bool(int done, int total)> &progress = {});

} // namespace jsic
