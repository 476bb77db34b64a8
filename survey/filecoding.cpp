/*
 * Reads a survey CSV once to learn its header, record count, a preview and how much of each column
 * is words, and picks the column of answers. It then reads the file a second time to write a copy
 * with added columns. writeWithAddedColumns does that second pass in batches: it gathers up to
 * batchSize records, has addFields compute their added fields on several threads, and writes them
 * in order, checking for faults and cancellation after each batch. codeSurveyFile fills the added
 * columns through codeAnswer and counts the outcomes as each record is written. The output gets
 * its name only once it is complete, through QSaveFile or a renamed temporary file.
 */
#include "filecoding.h"

#include "classificationtable.h"
#include "codingreference.h"
#include "suggester.h"
#include "tablewriter.h"
#include "workbookwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;

namespace jsic {

namespace {

// Records read, coded and written together: enough to keep every core busy, few enough that
// stopping is immediate and the memory stays flat.
constexpr int batchSize = 256;

// Converts through UTF-16, so names with kana or ideographs reach std::filesystem without passing
// through a narrow local encoding.
std::filesystem::path fileSystemPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

// The same file, under whatever name (a hard link, a bind mount): device and inode, or the
// Windows file index.
bool isSameFile(const QString &a, const QString &b)
{
    // The error_code overload turns a missing file or any other error into false instead of an
    // exception; callers check first that the output exists.
    std::error_code error;
    return std::filesystem::equivalent(fileSystemPath(a), fileSystemPath(b), error);
}

// True as soon as one character is a letter: "製造業" and "shop 2" count, while "123-45", an empty
// value and blanks do not.
bool holdsLetter(const QString &value)
{
    return std::any_of(value.cbegin(), value.cend(), [](QChar c) { return c.isLetter(); });
}

using Result = std::variant<QString, FileFault>;

// Wraps the English and Japanese messages as the failing alternative of Result, so early returns
// and lambdas yield the same type as a success.
Result failure(const QString &english, const QString &japanese)
{
    return Result(FileFault{english, japanese});
}

// Computes the added fields of a batch, on as many threads as `added` asks, each taking the next
// record not yet taken, so that no thread waits on another's slower share.
void addFields(const AddedColumns &added, const std::vector<QString> &values, const std::vector<int> &lines,
               std::vector<QStringList> &fields)
{
    // fields gets one empty list per record before any thread starts, so each thread only assigns
    // to its own elements and the vector never reallocates under them.
    const size_t count = values.size();
    fields.assign(count, {});
    std::atomic<size_t> next = 0;
    const auto work = [&] {
        // The atomic post-increment hands each index to exactly one thread; a thread stops on the
        // first index past count.
        for (size_t k = next++; k < count; k = next++)
            fields[k] = added.fields(values[k], lines[k]);
    };
    // Uses added.threads when it is positive, otherwise the reported core count held between 1 and
    // 8 (hardware_concurrency may report 0).
    const size_t threads = added.threads > 0 ? static_cast<size_t>(added.threads)
                                             : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::thread> helpers;
    // The calling thread is one worker, so min(threads, count) - 1 helpers start: three for 4
    // threads and 256 records, and none for a batch of one record or of none.
    for (size_t t = 1; t < std::min(threads, count); ++t)
        helpers.emplace_back(work);
    work();
    // Every helper is joined before returning, so every element of fields is set when the caller
    // reads it.
    for (std::thread &helper : helpers)
        helper.join();
}

} // namespace

QString defaultOutputPath(const QString &inputPath, QStringView suffix)
{
    const QFileInfo input(inputPath);
    // Only a .csv suffix, in any case, is replaced: "answers.CSV" gives "answers.coded.csv" and
    // "a.b.csv" gives "a.b.coded.csv", while "data.txt" gives "data.txt.coded.csv". The result
    // stays in the input's directory.
    const QString base =
        input.suffix().compare(u"csv"_s, Qt::CaseInsensitive) == 0 ? input.completeBaseName() : input.fileName();
    return input.dir().filePath(base + suffix.toString());
}

std::variant<SurveyFile, FileFault> readSurveyFile(const QString &path, const FileCodingOptions &options)
{
    CsvReader reader(path);
    if (!reader.open(options.encoding))
        return reader.error();
    SurveyFile file;
    file.path = path;
    file.encoding = reader.encoding();
    file.header = reader.header();
    std::vector<int> withWords(static_cast<size_t>(file.header.size()), 0);
    QStringList record;
    int line = 0;
    // One pass counts the records, tallies letters per column and keeps the first PreviewRecords
    // records. The records themselves are not kept, because writeWithAddedColumns reads the file
    // again.
    while (reader.next(record, line)) {
        ++file.records;
        for (qsizetype c = 0; c < record.size(); ++c)
            withWords[static_cast<size_t>(c)] += holdsLetter(record[c]);
        if (file.preview.size() < SurveyFile::PreviewRecords)
            file.preview.push_back(record);
    }
    // A read fault ends the loop just as the end of the file does, so it is told apart here,
    // before the counts are used.
    if (reader.failed())
        return reader.error();
    for (int count : withWords)
        file.wordShares.push_back(file.records == 0 ? 1.0 : double(count) / file.records);

    const QStringList &header = file.header;
    const QString quotedNames = u"「"_s + header.join(u"」「"_s) + u"」"_s;
    // Without a name, only a file of one column passes here; unlike answerColumnOf, no guess is
    // made from 事業 or 内容 in the header names.
    if (options.column.isEmpty()) {
        if (header.size() != 1)
            return FileFault{u"%1: %2 columns; name the one to code with --column NAME or NUMBER: %3"_s.arg(path)
                                 .arg(header.size())
                                 .arg(quotedNames),
                             u"%1: 列が %2 個あります。符号化する列を選んでください: %3"_s.arg(path)
                                 .arg(header.size())
                                 .arg(quotedNames)};
        file.column = 0;
        return file;
    }
    const auto named = answerColumnOf(path, header, options.column);
    if (const FileFault *fault = std::get_if<FileFault>(&named))
        return *fault;
    file.column = std::get<int>(named);
    return file;
}

std::variant<int, FileFault> answerColumnOf(const QString &path, const QStringList &columns, const QString &column)
{
    const QString names = u"「"_s + columns.join(u"」「"_s) + u"」"_s;
    // Without a name, a file of one column gives 0 at once. Otherwise exactly one header must hold
    // 事業 or 内容: {ID, 事業の内容, 備考} gives 1, while two such headers or none give the fault that lists
    // every name.
    if (column.isEmpty()) {
        QList<int> likely;
        for (int c = 0; c < columns.size(); ++c) {
            if (columns[c].contains(u"事業"_s) || columns[c].contains(u"内容"_s))
                likely << c;
        }
        if (columns.size() == 1)
            return 0;
        if (likely.size() == 1)
            return likely.front();
        return FileFault{u"%1: name the column of the answers with --column NAME or NUMBER: %2"_s.arg(path, names),
                         u"%1: 事業の内容の列を選んでください: %2"_s.arg(path, names)};
    }
    bool isNumber = false;
    const int number = column.toInt(&isNumber);
    // Names are tried before numbers, so a column literally named "2" is taken by its name. A name
    // found twice is refused, with both positions counted from 1, rather than taking the first.
    if (const qsizetype first = columns.indexOf(column); first >= 0) {
        if (const qsizetype second = columns.indexOf(column, first + 1); second >= 0)
            return FileFault{u"%1: two columns are named %2 (%3 and %4); name the one to code by its number"_s.arg(path)
                                 .arg(column)
                                 .arg(first + 1)
                                 .arg(second + 1),
                             u"%1: 「%2」という列が二つあります（%3 列目と %4 列目）。番号で選んでください"_s.arg(path)
                                 .arg(column)
                                 .arg(first + 1)
                                 .arg(second + 1)};
        return static_cast<int>(first);
    }
    // Numbers count from 1: "3" among five columns gives index 2. Zero, negatives and numbers past
    // the last column fall through to the fault.
    if (isNumber && number >= 1 && number <= columns.size())
        return number - 1;
    return FileFault{u"%1: no column %2; the columns are %3"_s.arg(path, column, names),
                     u"%1: 列「%2」はありません。列は %3 です"_s.arg(path, column, names)};
}

bool holdsAnswers(const SurveyFile &file, int column)
{
    // Columns out of range, -1 included, hold no answers; otherwise the share must reach
    // LeastWordShare, so exactly half passes.
    return column >= 0 && static_cast<size_t>(column) < file.wordShares.size() &&
           file.wordShares[static_cast<size_t>(column)] >= LeastWordShare;
}

QString summaryLine(const FileCodingSummary &summary)
{
    // The percent coded automatically, printed without decimals: 250 of 314 is 79.6, shown as 80.
    // No records gives 0 instead of a division by zero.
    const double share = summary.records == 0 ? 0 : 100.0 * summary.automatic / summary.records;
    const QString referenced = summary.referenced > 0 ? u" (%1 by the reference)"_s.arg(summary.referenced) : QString();
    return u"%1 records: %2 coded automatically%3 (%4%), %5 to be checked, %6 with nothing matched; written to %7"_s
        .arg(summary.records)
        .arg(summary.automatic)
        .arg(referenced)
        .arg(share, 0, 'f', 0)
        .arg(summary.toCheck)
        .arg(summary.unmatched)
        .arg(summary.output);
}

QStringList codedColumns(int top, bool withReference)
{
    // Must match codeAnswer field for field: five fixed columns, 参照 with a reference, 確実度, then
    // two per further candidate. With top 3 and a reference that is 5 + 1 + 1 + 4 = 11 columns.
    QStringList columns{u"産業分類コード"_s, u"産業分類名"_s, u"スコア"_s, u"差"_s, u"要確認"_s};
    if (withReference)
        columns << u"参照"_s;
    columns << u"確実度"_s;
    for (int k = 2; k <= top; ++k)
        columns << u"候補%1"_s.arg(k) << u"候補%1名"_s.arg(k);
    return columns;
}

int codedColumnsStart(const QStringList &header)
{
    // The columns up to 要確認, as every coded file has them (one coded before the certainty too).
    const QStringList first = codedColumns(1).first(5);
    // Tried from the last possible start backwards, so where these five names appear twice the
    // later run wins. A header shorter than five never enters the loop and gives -1.
    for (qsizetype start = header.size() - first.size(); start >= 0; --start) {
        if (header.sliced(start, first.size()) == first)
            return static_cast<int>(start);
    }
    return -1;
}

QStringList codeAnswer(const Suggester &suggester, const QString &answer, const FileCodingOptions &options)
{
    const ClassificationTable &table = suggester.table();
    if (options.reference) {
        // A reference hit skips ranking. Score, lead and 要確認 stay empty, so the record counts as
        // automatic; 参照 is set and the certainty is empty. Then come empty pairs for the other top
        // - 1 candidates, the same field count as the ranked path.
        if (const QString code = options.reference->codeOf(answer); !code.isEmpty()) {
            QStringList fields{code, table.name(table.entryOfCode(code)).toString(), {}, {}, {}, u"参照"_s, {}};
            return fields + QStringList(2 * (options.top - 1), QString());
        }
    }
    // At least two candidates are asked for, even when top is 1; only the first top of them are
    // written.
    const Suggestions found = suggester.suggest(answer, std::max(options.top, 2));
    QStringList fields;
    if (found.candidates.empty()) {
        // Nothing matched: code, name, score and lead are empty and 要確認 is set; the summary counts
        // this as unmatched because the code is empty.
        fields << QString() << QString() << QString() << QString() << u"1"_s;
    } else {
        const Candidate &first = found.candidates.front();
        fields << table.code(first.entry).toString() << table.name(first.entry).toString()
               << QString::number(first.score, 'f', 3) << QString::number(found.lead, 'f', 3)
               << (isTakenAutomatically(found, options.threshold) ? QString() : u"1"_s);
    }
    // The 参照 column exists only with a reference, and a ranked answer leaves it empty.
    if (options.reference)
        fields << QString();
    fields << (found.candidates.empty() ? QString() : QString::number(found.certainty, 'f', 2));
    // Candidates 2 to top each become a code and a name. Missing ones become empty pairs, so every
    // record has the same number of fields.
    for (int k = 1; k < options.top; ++k) {
        if (static_cast<size_t>(k) < found.candidates.size()) {
            const int entry = found.candidates[static_cast<size_t>(k)].entry;
            fields << table.code(entry).toString() << table.name(entry).toString();
        } else {
            fields << QString() << QString();
        }
    }
    return fields;
}

std::variant<QString, FileFault> writeWithAddedColumns(const SurveyFile &file, const FileCodingOptions &options,
                                                       QStringView suffix, const AddedColumns &added,
                                                       const std::function<bool(int, int)> &progress)
{
    const QString outputPath = options.output.isEmpty() ? defaultOutputPath(file.path, suffix) : options.output;
    const auto exists = [&outputPath] {
        return failure(u"%1 exists; --force replaces it"_s.arg(outputPath),
                       u"%1 は既にあります。置き換えるには「既にあれば置き換える」を選んでください"_s.arg(outputPath));
    };
    // Checked before --force, so not even force lets the output replace the input, whatever path
    // reaches it.
    if (QFileInfo::exists(outputPath) && isSameFile(file.path, outputPath))
        return failure(
            u"%1: the output would replace the input"_s.arg(outputPath),
            u"%1: 出力が入力のファイルを置き換えてしまいます。別の出力ファイルを選んでください"_s.arg(outputPath));
    if (QFileInfo::exists(outputPath) && !options.force)
        return exists();
    const bool workbook = isWorkbookPath(outputPath);
    // Refused before anything is opened, using the record count from the first pass.
    if (workbook && file.records > WorkbookWriter::MostRecords)
        return failure(
            u"%1: %2 records, more than a worksheet holds (%3); write a CSV file instead"_s.arg(file.path)
                .arg(file.records)
                .arg(WorkbookWriter::MostRecords),
            u"%1: %2 件あり、ワークシートに入る %3 件を超えています。CSV ファイルに書き出してください"_s.arg(file.path)
                .arg(file.records)
                .arg(WorkbookWriter::MostRecords));

    CsvReader reader(file.path);
    // Reopened with the encoding found on the first pass rather than Auto, so the records read the
    // same both times.
    if (!reader.open(file.encoding))
        return Result(reader.error());
    // The output is written beside itself under another name, removed whatever happens until it
    // is complete. With --force, QSaveFile puts it in place in one step on every system; without,
    // a temporary file is renamed only where no file has the name yet (on Linux it has no name
    // until then, so that not even a kill leaves it behind).
    QSaveFile replacing(outputPath);
    QTemporaryFile temporary(outputPath + u".XXXXXX"_s);
    // Both devices are QFileDevice, so the writers and the flushes work on either; only opening,
    // committing and renaming differ.
    QFileDevice &output = options.force ? static_cast<QFileDevice &>(replacing) : temporary;
    const auto writeFault = [&](const FileFault &reason) { return Result(cannotWrite(outputPath, reason)); };
    const auto deviceFault = [&](const QFileDevice &device) {
        return writeFault(FileFault{device.errorString(), device.errorString()});
    };
    if (!(options.force ? replacing.open(QIODevice::WriteOnly) : temporary.open()))
        return deviceFault(output);
    // A workbook is written to the device only once complete, by finish().
    std::unique_ptr<RecordSink> writer;
    if (workbook) {
        writer = std::make_unique<WorkbookWriter>(output);
    } else {
        // The UTF-8 byte order mark, written once ahead of the header row.
        output.write("\xEF\xBB\xBF");
        writer = std::make_unique<TableWriter>(output, TableFormat::Csv);
    }
    writer->write(reader.header() + added.header);

    // Reused from batch to batch, so at most batchSize records are held at a time.
    std::vector<QStringList> records;
    std::vector<QString> values;
    std::vector<int> lines;
    std::vector<QStringList> fields;
    int done = 0;
    for (bool more = true; more;) {
        records.clear();
        values.clear();
        lines.clear();
        QStringList record;
        int line = 0;
        // Once the batch is full, the condition stops before calling next, so more stays true and
        // the next batch follows. It turns false only when next yields no record or fails. A file
        // whose record count is an exact multiple of 256 ends with an empty batch, which passes
        // through harmlessly.
        while (records.size() < batchSize && (more = reader.next(record, line))) {
            // A record shorter than the chosen column gives an empty value, not an out-of-range
            // index.
            values.push_back(file.column < record.size() ? record[file.column] : QString());
            lines.push_back(line);
            records.push_back(std::move(record));
        }
        addFields(added, values, lines, fields);
        // Writing, the written callback and progress all run here, on the calling thread and in
        // record order.
        for (size_t k = 0; k < records.size(); ++k) {
            writer->write(records[k] + fields[k]);
            if (added.written)
                added.written(fields[k]);
            // Returning here drops the uncommitted QSaveFile or the still auto-removed temporary
            // file, so a cancelled run leaves no output.
            if (progress && !progress(++done, file.records))
                return failure(u"cancelled; nothing written"_s, u"中止しました。何も書き込んでいません。"_s);
        }
        // Write faults are checked once per batch, and the flush hands the batch to the file, so a
        // full disk stops the run now rather than at the end.
        if (writer->failed())
            return writeFault(writer->fault());
        if (!output.flush())
            return deviceFault(output);
    }
    // A read fault also ends the loop, so it is told apart from the end of the file here.
    if (reader.failed())
        return Result(reader.error());
    if (!writer->finish())
        return writeFault(writer->fault());
    if (!output.flush())
        return deviceFault(output);

    // The output takes the input's permission bits before it gets its name.
    if (!output.setPermissions(QFile::permissions(file.path)))
        return deviceFault(output);
    if (options.force) {
        if (!replacing.commit())
            return deviceFault(replacing);
        return Result(std::in_place_index<0>, outputPath);
    }
    // Without force, the temporary file may only take a name that no file holds yet.
    if (!temporary.rename(outputPath)) {
        // Another run, or another program, made the output meanwhile.
        if (QFileInfo::exists(outputPath))
            return exists();
        return deviceFault(temporary);
    }
    // Auto-removal is switched off only now: before this point any return deleted the temporary
    // file, and from here the renamed file must stay.
    temporary.setAutoRemove(false);
    return Result(std::in_place_index<0>, outputPath);
}

std::variant<FileCodingSummary, FileFault> codeSurveyFile(const SurveyFile &file, const Suggester &suggester,
                                                          const FileCodingOptions &options,
                                                          const std::function<bool(int, int)> &progress)
{
    // Refused before any output is opened. The message gives the column counted from 1 and its
    // percent of values with letters.
    if (!holdsAnswers(file, file.column)) {
        // A column of -1 gives a share of 0, and header.value gives an empty name rather than
        // failing.
        const double share = file.column >= 0 ? file.wordShares[static_cast<size_t>(file.column)] : 0;
        const QString column = file.header.value(file.column);
        const QString percent = QString::number(100 * share, 'f', 0);
        return FileFault{
            u"%1: column %2 「%3」 holds no answers to code: %4% of its values have words, the rest "
            u"are numbers, codes or empty"_s.arg(file.path)
                .arg(file.column + 1)
                .arg(column, percent),
            u"%1: %2 列目「%3」は事業の内容ではありません（文字のある値は %4%、残りは数字、コード、空欄）"_s
                .arg(file.path)
                .arg(file.column + 1)
                .arg(column, percent)};
    }
    FileCodingSummary summary;
    summary.encoding = file.encoding;
    AddedColumns added;
    added.header = codedColumns(options.top, options.reference != nullptr);
    // The line is ignored; each call codes from the answer alone.
    added.fields = [&](const QString &answer, int) { return codeAnswer(suggester, answer, options); };
    added.threads = options.threads;
    // Called on this thread and in order, so summary needs no locking. Field 0 is the code, field
    // 4 the 要確認 mark and field 5 the 参照 mark, which exists only with a reference. A referenced
    // record has an empty mark, so it is counted as automatic too.
    added.written = [&summary, &options](const QStringList &fields) {
        ++summary.records;
        if (fields[0].isEmpty())
            ++summary.unmatched;
        else if (fields[4].isEmpty())
            ++summary.automatic;
        else
            ++summary.toCheck;
        if (options.reference && fields[5] == u"参照")
            ++summary.referenced;
    };
    const auto written = writeWithAddedColumns(file, options, u".coded.csv", added, progress);
    if (const FileFault *fault = std::get_if<FileFault>(&written))
        return *fault;
    summary.output = std::get<0>(written);
    return summary;
}

} // namespace jsic
