/*
 * Lets a person settle the codes of a coded CSV file record by record, keeping the decisions in a
 * second CSV beside it. open reads the coded file and finds where its added columns begin. It
 * takes records whose code needs no check as settled already, then lays over them the decisions of
 * an earlier review when that file exists. decide and defer both go through settle, which rewrites
 * the whole reviewed file after each decision and also records a person's decisions in the
 * reference when one is in use. settle pushes an undo step only once every write succeeds, and
 * undo takes those steps back, latest first.
 */
#include "review.h"

#include "classificationtable.h"
#include "filecoding.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace jsic {

namespace {

constexpr int MarkOffset = 4; // 要確認, after the code, name, score and lead

} // namespace

// These names are what the reviewed file stores; readReviewed maps them back by comparing against
// each, so an empty or unknown name reads as Open.
QString settlementName(Settlement settlement)
{
    switch (settlement) {
    case Settlement::Open:
        return {};
    case Settlement::Automatic:
        return u"自動"_s;
    case Settlement::Referenced:
        return u"参照"_s;
    case Settlement::Confirmed:
        return u"確認"_s;
    case Settlement::Corrected:
        return u"修正"_s;
    case Settlement::Unclassifiable:
        return u"分類不能"_s;
    case Settlement::Deferred:
        return u"保留"_s;
    }
    return {};
}

QString Review::reviewedPathOf(const QString &codedPath)
{
    // Derived from the coded path: "answers.coded.csv" gives "answers.coded.reviewed.csv".
    return defaultOutputPath(codedPath, u".reviewed.csv");
}

std::variant<Review, FileFault> Review::open(const QString &codedPath, const QString &column,
                                             const ClassificationTable &table, const ColumnChoice &choose)
{
    // Refused by its name alone, before any reading, since only CSV is read here.
    if (codedPath.endsWith(u".xlsx"_s, Qt::CaseInsensitive))
        return FileFault{
            u"%1: a workbook; the review reads CSV files (code to a .csv output)"_s.arg(codedPath),
            u"%1 は Excel ブックです。確認できるのは CSV ファイルです（.csv に符号化してください）"_s.arg(codedPath)};
    CsvReader reader(codedPath);
    if (!reader.open(CsvEncoding::Auto))
        return reader.error();
    Review review(table);
    review.m_codedPath = codedPath;
    review.m_reviewedPath = reviewedPathOf(codedPath);
    review.m_header = reader.header();
    // -1 when the header has no run from 産業分类コード to 要確認; every later column index is taken
    // relative to this start.
    review.m_codedStart = codedColumnsStart(review.m_header);
    if (review.m_codedStart < 0)
        return FileFault{
            u"%1: not a coded file (it has no columns 産業分類コード … 要確認)"_s.arg(codedPath),
            u"%1 は符号化したファイルではありません（「産業分類コード」から「要確認」の列がありません）"_s.arg(
                codedPath)};
    // CodeColumn is one of the three columns that write appends, so a header that holds it marks a
    // reviewed file.
    if (review.m_header.contains(CodeColumn))
        return FileFault{u"%1: a reviewed file; open the coded file it was made from"_s.arg(codedPath),
                         u"%1 は確認済みのファイルです。元の符号化したファイルを開いてください"_s.arg(codedPath)};
    // Searched only from the added columns on, so a survey column named 参照 is never taken; -1 for
    // a file coded without a reference.
    review.m_referenceColumn = static_cast<int>(review.m_header.indexOf(u"参照"_s, review.m_codedStart));

    // The answer column is chosen among the survey's own columns only, so it can never be an added
    // one.
    const QStringList survey = review.m_header.first(review.m_codedStart);
    auto chosen = answerColumnOf(codedPath, survey, column);
    // choose is asked only when no column was named and the automatic pick failed. A bad named
    // column returns its fault as it stands, and an empty FileFault is returned when choose gives
    // no name.
    if (std::holds_alternative<FileFault>(chosen) && column.isEmpty() && choose) {
        const std::optional<QString> named = choose(survey);
        if (!named)
            return FileFault{};
        chosen = answerColumnOf(codedPath, survey, *named);
    }
    if (const FileFault *fault = std::get_if<FileFault>(&chosen))
        return *fault;
    review.m_answerColumn = std::get<int>(chosen);

    Record record;
    while (reader.next(record.fields, record.line)) {
        const QString &code = record.fields[review.m_codedStart];
        // A record with a code and no 要確認 mark is settled already: Referenced when its 参照 field is
        // set, otherwise Automatic. All others keep a fresh Record's settlement and code.
        if (!code.isEmpty() && record.fields[review.m_codedStart + MarkOffset].isEmpty()) {
            const bool referenced = review.m_referenceColumn >= 0 && !record.fields[review.m_referenceColumn].isEmpty();
            record.settlement = referenced ? Settlement::Referenced : Settlement::Automatic;
            record.code = code;
        }
        review.m_records.push_back(record);
        // Reset because next is given only fields and line, so settlement and code would otherwise
        // carry into the following record.
        record = Record();
    }
    if (reader.failed())
        return reader.error();
    // Decisions are loaded only when the reviewed file exists; a fault there fails the whole open,
    // so records that were partly overlaid are never used.
    if (QFileInfo::exists(review.m_reviewedPath)) {
        if (auto fault = review.readReviewed())
            return *fault;
    }
    return review;
}

// The decisions of an earlier review of the same file: its records must be the coded file's, in
// the same order.
std::optional<FileFault> Review::readReviewed()
{
    const QString &path = m_reviewedPath;
    const auto notThisFile = [&](const QString &why, const QString &japanese) {
        return FileFault{
            u"%1 is not the review of %2 (%3); move it away to start again"_s.arg(path, m_codedPath, why),
            u"%1 は %2 の確認結果ではありません（%3）。始めからやり直すには、別の場所に移してください"_s.arg(
                path, m_codedPath, japanese)};
    };
    CsvReader reader(path);
    if (!reader.open(CsvEncoding::Auto))
        return reader.error();
    const QStringList expected =
        m_header + QStringList{CodeColumn.toString(), NameColumn.toString(), SettlementColumn.toString()};
    // The reviewed file must have exactly the coded header plus the three review columns.
    if (reader.header() != expected)
        return notThisFile(u"other columns"_s, u"列が違います"_s);
    QStringList fields;
    int line = 0;
    size_t count = 0;
    const auto width = static_cast<qsizetype>(m_header.size());
    while (reader.next(fields, line)) {
        // A record beyond the coded ones, or with any field differing from the coded record at the
        // same position, is refused along with its line.
        if (count >= m_records.size() || fields.first(width) != m_records[count].fields)
            return notThisFile(u"line %1 differs"_s.arg(line), u"%1 行目が違います"_s.arg(line));
        Record &record = m_records[count++];
        // After the coded fields come the code at width, the name at width + 1 (not read; write
        // looks it up again) and the settlement name at width + 2.
        const QString name = fields[width + 2];
        Settlement settlement = Settlement::Open;
        for (Settlement s : {Settlement::Automatic, Settlement::Referenced, Settlement::Confirmed,
                             Settlement::Corrected, Settlement::Unclassifiable, Settlement::Deferred}) {
            if (name == settlementName(s))
                settlement = s;
        }
        const QString code = fields[width];
        // Every settlement except Open and Deferred must carry a known industry code, Automatic
        // and Referenced included; Open and Deferred have their code dropped.
        const bool needsCode = settlement != Settlement::Open && settlement != Settlement::Deferred;
        if (needsCode && m_table->industryOfCode(code) < 0)
            return FileFault{u"%1:%2: %3 is not an industry code"_s.arg(path).arg(line).arg(code),
                             u"%1 の %2 行目:「%3」は細分類のコードではありません"_s.arg(path).arg(line).arg(code)};
        record.settlement = settlement;
        record.code = needsCode ? code : QString();
    }
    if (reader.failed())
        return reader.error();
    // A reviewed file with fewer records than the coded one is refused too.
    if (count != m_records.size())
        return notThisFile(u"%1 records of %2"_s.arg(count).arg(m_records.size()),
                           u"%2 件のうち %1 件しかありません"_s.arg(count).arg(m_records.size()));
    return std::nullopt;
}

bool Review::marked(int record) const
{
    return !fields(record)[m_codedStart + MarkOffset].isEmpty();
}

QStringList Review::codes(int record) const
{
    // Returns the first code, then the field of each column named 候補 followed by digits, in header
    // order. 候補2名 does not match, so names stay out. Empty fields are skipped, so a record with no
    // match gives an empty list.
    const QStringList &all = fields(record);
    QStringList codes;
    if (!all[m_codedStart].isEmpty())
        codes << all[m_codedStart];
    static const QRegularExpression further(u"^候補\\d+$"_s);
    for (int c = m_codedStart; c < m_header.size(); ++c) {
        if (further.match(m_header[c]).hasMatch() && !all[c].isEmpty())
            codes << all[c];
    }
    return codes;
}

std::vector<int> Review::order(bool all) const
{
    // Marked records come first, in file order; with all, the unmarked follow, also in file order.
    std::vector<int> order;
    for (int r = 0; r < size(); ++r) {
        if (marked(r))
            order.push_back(r);
    }
    if (all) {
        for (int r = 0; r < size(); ++r) {
            if (!marked(r))
                order.push_back(r);
        }
    }
    return order;
}

int Review::left() const
{
    // Counts marked records that are still Open or Deferred; unmarked records never count,
    // whatever their settlement.
    int left = 0;
    for (int r = 0; r < size(); ++r) {
        const Settlement s = settlement(r);
        left += marked(r) && (s == Settlement::Open || s == Settlement::Deferred);
    }
    return left;
}

void Review::useReference(CodingReference reference)
{
    // From here on, settle also records each decision a person makes in this reference.
    m_reference = std::move(reference);
}

std::optional<FileFault> Review::decide(int record, const QString &code)
{
    // The code must name an industry in the table before anything changes.
    if (m_table->industryOfCode(code) < 0)
        return FileFault{u"%1 is not an industry code"_s.arg(code),
                         u"「%1」は細分類のコードではありません"_s.arg(code)};
    const QStringList candidates = codes(record);
    // 9999 means unclassifiable, the first candidate means a confirmation, and any other code, a
    // later candidate included, means a correction: with candidates {A, B}, deciding B gives
    // Corrected.
    const Settlement settlement = code == u"9999"_s                                     ? Settlement::Unclassifiable
                                  : !candidates.isEmpty() && candidates.front() == code ? Settlement::Confirmed
                                                                                        : Settlement::Corrected;
    return settle(record, settlement, code);
}

std::optional<FileFault> Review::defer(int record)
{
    return settle(record, Settlement::Deferred, {});
}

std::optional<FileFault> Review::settle(int index, Settlement settlement, const QString &code)
{
    Record &record = m_records[static_cast<size_t>(index)];
    // The step keeps the record's settlement and code from before, so a failed write, or a later
    // undo, can put them back.
    Step step{index, record.settlement, record.code, std::nullopt};
    const bool byPerson = settlement == Settlement::Confirmed || settlement == Settlement::Corrected ||
                          settlement == Settlement::Unclassifiable;
    record.settlement = settlement;
    record.code = code;
    // The reviewed file is written first; if that fails, the record is restored and nothing else
    // changes.
    if (auto fault = write()) {
        record.settlement = step.settlement;
        record.code = step.code;
        return fault;
    }
    // Only decisions made by a person go to the reference, not Deferred. The earlier reference
    // code is kept in the step so undo can restore it.
    if (m_reference && byPerson) {
        step.referenceCode = m_reference->codeOf(answer(index));
        m_reference->set(answer(index), code);
        // If saving fails, the reference, the record and the reviewed file are all put back; the
        // result of that last write is not checked.
        if (auto fault = m_reference->save()) {
            m_reference->set(answer(index), *step.referenceCode);
            record.settlement = step.settlement;
            record.code = step.code;
            write();
            return fault;
        }
    }
    // Pushed only after every write succeeded, so undo never reverses a decision that was not
    // stored.
    m_undo.push_back(step);
    return std::nullopt;
}

std::variant<std::monostate, int, FileFault> Review::undo()
{
    // monostate means there was nothing to undo; an int is the index of the record restored.
    if (m_undo.empty())
        return std::monostate();
    const Step step = m_undo.back();
    Record &record = m_records[static_cast<size_t>(step.record)];
    const Record now = record;
    record.settlement = step.settlement;
    record.code = step.code;
    if (auto fault = write()) {
        record = now;
        return *fault;
    }
    // Only steps that changed the reference restore its earlier code. The step is popped only once
    // both writes succeed.
    if (m_reference && step.referenceCode) {
        m_reference->set(answer(step.record), *step.referenceCode);
        if (auto fault = m_reference->save())
            return *fault;
    }
    m_undo.pop_back();
    return step.record;
}

// The whole file again, put in place in one step, so that a crash or a kill leaves either the
// file before the decision or the one after it.
std::optional<FileFault> Review::write() const
{
    QString text =
        csvRecord(m_header + QStringList{CodeColumn.toString(), NameColumn.toString(), SettlementColumn.toString()});
    for (const Record &record : m_records) {
        // An empty code gives an empty name; each name comes from the table at the time of
        // writing.
        const int entry = record.code.isEmpty() ? -1 : m_table->entryOfCode(record.code);
        const QString name = entry < 0 ? QString() : m_table->name(entry).toString();
        text += csvRecord(record.fields + QStringList{record.code, name, settlementName(record.settlement)});
    }
    return writeCsvFile(m_reviewedPath, text);
}

} // namespace jsic
