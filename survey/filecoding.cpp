#include "filecoding.h"

#include "classificationtable.h"
#include "suggester.h"
#include "tablewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace jsic {

QString defaultOutputPath(const QString &inputPath, QStringView suffix)
{
    const QFileInfo input(inputPath);
    const QString base =
        input.suffix().compare(u"csv"_s, Qt::CaseInsensitive) == 0 ? input.completeBaseName() : input.fileName();
    return input.dir().filePath(base + suffix.toString());
}

std::variant<SurveyFile, QString> readSurveyFile(const QString &path, const FileCodingOptions &options)
{
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly))
        return u"%1: %2"_s.arg(path, input.errorString());
    const QByteArray bytes = input.readAll();
    SurveyFile file;
    auto decoded = decodeCsv(bytes, options.encoding);
    if (const auto *error = std::get_if<CsvError>(&decoded))
        return u"%1:%2: %3"_s.arg(path).arg(error->line).arg(error->message);
    file.text = std::move(std::get<CsvText>(decoded));
    auto parsed = parseCsv(file.text.text);
    if (const auto *error = std::get_if<CsvError>(&parsed))
        return u"%1:%2: %3"_s.arg(path).arg(error->line).arg(error->message);
    file.table = std::move(std::get<CsvTable>(parsed));

    const QStringList &header = file.table.header;
    const QString quotedNames = u"「"_s + header.join(u"」「"_s) + u"」"_s;
    if (options.column.isEmpty()) {
        if (header.size() != 1)
            return u"%1: %2 columns; name the one to code with --column NAME or NUMBER: %3"_s.arg(path)
                .arg(header.size())
                .arg(quotedNames);
        file.column = 0;
        return file;
    }
    bool isNumber = false;
    const int number = options.column.toInt(&isNumber);
    if (header.contains(options.column))
        file.column = static_cast<int>(header.indexOf(options.column));
    else if (isNumber && number >= 1 && number <= header.size())
        file.column = number - 1;
    else
        return u"%1: no column %2; the columns are %3"_s.arg(path, options.column, quotedNames);
    return file;
}

QString summaryLine(const FileCodingSummary &summary)
{
    const double share = summary.records == 0 ? 0 : 100.0 * summary.automatic / summary.records;
    return u"%1 records: %2 coded automatically (%3%), %4 to be checked, %5 with nothing matched; written to %6"_s
        .arg(summary.records)
        .arg(summary.automatic)
        .arg(share, 0, 'f', 0)
        .arg(summary.toCheck)
        .arg(summary.unmatched)
        .arg(summary.output);
}

QStringList codedColumns(int top)
{
    QStringList columns{u"産業分類コード"_s, u"産業分類名"_s, u"スコア"_s, u"差"_s, u"要確認"_s};
    for (int k = 2; k <= top; ++k)
        columns.append(u"候補%1"_s.arg(k));
    return columns;
}

QStringList codeAnswer(const Suggester &suggester, const QString &answer, const FileCodingOptions &options,
                       FileCodingSummary &summary)
{
    const ClassificationTable &table = suggester.table();
    const Suggestions found = suggester.suggest(answer, std::max(options.top, 2));
    QStringList fields;
    ++summary.records;
    if (found.candidates.empty()) {
        ++summary.unmatched;
        fields << QString() << QString() << QString() << QString() << u"1"_s;
    } else {
        const Candidate &first = found.candidates.front();
        const QStringView code = table.code(first.entry);
        const bool sure = found.lead >= options.threshold;
        ++(sure ? summary.automatic : summary.toCheck);
        fields << code.toString() << table.name(first.entry).toString() << QString::number(first.score, 'f', 3)
               << QString::number(found.lead, 'f', 3) << (sure ? QString() : u"1"_s);
    }
    for (int k = 1; k < options.top; ++k)
        fields << (static_cast<size_t>(k) < found.candidates.size()
                       ? table.code(found.candidates[static_cast<size_t>(k)].entry).toString()
                       : QString());
    return fields;
}

std::variant<QString, QString> writeWithAddedColumns(const QString &inputPath, const SurveyFile &file,
                                                     const FileCodingOptions &options, QStringView suffix,
                                                     const QStringList &header,
                                                     const std::function<QStringList(const QString &)> &fields,
                                                     const std::function<bool(int, int)> &progress)
{
    using Result = std::variant<QString, QString>;
    const auto failure = [](const QString &message) { return Result(std::in_place_index<1>, message); };
    const QString outputPath = options.output.isEmpty() ? defaultOutputPath(inputPath, suffix) : options.output;
    const QFileInfo output(outputPath);
    if (output.exists() && QFileInfo(inputPath).canonicalFilePath() == output.canonicalFilePath())
        return failure(u"%1: the output would replace the input"_s.arg(outputPath));
    if (output.exists() && !options.force)
        return failure(u"%1 exists; --force replaces it"_s.arg(outputPath));

    QSaveFile save(outputPath);
    if (!save.open(QIODevice::WriteOnly))
        return failure(u"%1: %2"_s.arg(outputPath, save.errorString()));
    TableWriter writer(save, TableFormat::Csv);
    save.write("\xEF\xBB\xBF");
    writer.write(file.table.header + header);
    const int total = static_cast<int>(file.table.records.size());
    for (int r = 0; r < total; ++r) {
        const QStringList &record = file.table.records[static_cast<size_t>(r)];
        writer.write(record + fields(file.column < record.size() ? record[file.column] : QString()));
        if (progress && !progress(r + 1, total)) {
            save.cancelWriting();
            return failure(u"cancelled; nothing written"_s);
        }
    }
    if (!save.commit())
        return failure(u"%1: %2"_s.arg(outputPath, save.errorString()));
    return Result(std::in_place_index<0>, outputPath);
}

std::variant<FileCodingSummary, QString> codeSurveyFile(const QString &inputPath, const SurveyFile &file,
                                                        const Suggester &suggester, const FileCodingOptions &options,
                                                        const std::function<bool(int, int)> &progress)
{
    FileCodingSummary summary;
    summary.encoding = file.text.encoding;
    const auto written = writeWithAddedColumns(
        inputPath, file, options, u".coded.csv", codedColumns(options.top),
        [&](const QString &answer) { return codeAnswer(suggester, answer, options, summary); }, progress);
    if (written.index() == 1)
        return std::get<1>(written);
    summary.output = std::get<0>(written);
    return summary;
}

} // namespace jsic
