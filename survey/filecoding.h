#pragma once

#include "candidatepolicy.h"
#include "csvfile.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

namespace jsic {

class Suggester;

// Coding a survey file: each record's answer in one column ranked by the suggester, the first
// candidate taken as its code where it stands far enough ahead of the second, the rest marked to
// be checked by a person.
struct FileCodingOptions
{
    QString column;     // a header name, or a number from 1; empty: the only column
    QString output;     // empty: NAME.coded.csv beside the input
    bool force = false; // replace an existing output
    CsvEncoding encoding = CsvEncoding::Auto;
    double threshold = DefaultAutomaticLead; // the least lead of the first candidate coded automatically
    int top = 3;                             // candidates per record, the first included
};

struct FileCodingSummary
{
    int records = 0;
    int automatic = 0;                        // coded automatically
    int toCheck = 0;                          // coded, but to be checked: the first stands too little ahead
    int unmatched = 0;                        // nothing matched (an empty answer among them)
    CsvEncoding encoding = CsvEncoding::Utf8; // the one the input was read in
    QString output;
};

// A file read and ready to code: its table and the column chosen.
struct SurveyFile
{
    CsvText text;
    CsvTable table;
    int column = -1;
};

// Reads and parses `path` and picks the column: by header name, by number (from 1), or without a
// name the only one. Errors say what is wrong: a file that cannot be read, neither encoding, a
// malformed record with its line, an unknown column or, for a file of several columns and no
// name, the header names to choose from.
std::variant<SurveyFile, QString> readSurveyFile(const QString &path, const FileCodingOptions &options);

// The added columns' header names, for `top` candidates.
QStringList codedColumns(int top);

// The fields added to one record for `answer`.
QStringList codeAnswer(const Suggester &suggester, const QString &answer, const FileCodingOptions &options,
                       FileCodingSummary &summary);

// Codes `file` and writes the output: UTF-8 with a BOM, CR LF, every record once and in order with
// its fields as they were, then the added columns. The output is written to a temporary file in
// its folder and renamed into place when complete; `progress` is told of every record done and
// may stop the run by returning false, which leaves nothing written. An existing output is kept
// unless options.force; the input is never written to. Returns the summary, or an error.
std::variant<FileCodingSummary, QString> codeSurveyFile(const QString &inputPath, const SurveyFile &file,
                                                        const Suggester &suggester, const FileCodingOptions &options,
                                                        const std::function<bool(int done, int total)> &progress = {});

// "314 records: 250 coded automatically (80%), 60 to be checked, 4 with nothing matched; written to
// answers.coded.csv"
QString summaryLine(const FileCodingSummary &summary);

// The output path for `inputPath` without --output: "answers.csv" -> "answers.coded.csv" (or
// another `suffix`: "answers.converted.csv").
QString defaultOutputPath(const QString &inputPath, QStringView suffix = u".coded.csv");

// Writes `file` again with columns added to every record, as codeSurveyFile does (its guarantees
// hold): `header` names the added columns, `fields` gives a record's added fields for the value of
// its chosen column. Returns the output's path, or an error.
std::variant<QString, QString> writeWithAddedColumns(const QString &inputPath, const SurveyFile &file,
                                                     const FileCodingOptions &options, QStringView suffix,
                                                     const QStringList &header,
                                                     const std::function<QStringList(const QString &)> &fields,
                                                     const std::function<bool(int done, int total)> &progress = {});

} // namespace jsic
