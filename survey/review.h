#pragma once

#include "codingreference.h"
#include "csvfile.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace jsic {

class ClassificationTable;

// How a record's code was settled, as the reviewed file's column 確定方法 names it.
enum class Settlement {
    Open,           // marked 要確認 and not decided yet (the column is empty)
    Automatic,      // 自動: coded without a person's check, and not looked at since
    Referenced,     // 参照: coded by the coding reference
    Confirmed,      // 確認: a person took the coder's first candidate
    Corrected,      // 修正: a person took another code
    Unclassifiable, // 分類不能: a person took 9999
    Deferred,       // 保留: left for later, not decided
};

QString settlementName(Settlement settlement);

// The review of a coded file (see codeSurveyFile): a person decides the records marked 要確認, one
// at a time, and every decision is written at once to NAME.reviewed.csv beside it: the coded
// file's columns and 確定コード, 確定名 and 確定方法. The coded file itself is never written to. A
// review opened again on the same file goes on from the decisions in its reviewed file.
//
// With a coding reference, the decisions of a person (確認, 修正, 分類不能) go into it too, a
// later one for the same answer replacing an earlier one, so that the next file codes that
// answer by itself.
class Review final
{
public:
    static constexpr QStringView CodeColumn = u"確定コード";
    static constexpr QStringView NameColumn = u"確定名";
    static constexpr QStringView SettlementColumn = u"確定方法";

    // Where the coded file does not say which of its `columns` holds the answers: the name of the
    // one that does, or nothing to give up.
    using ColumnChoice = std::function<std::optional<QString>(const QStringList &columns)>;

    // Reads the coded file at `codedPath` and, where there is one, its reviewed file. The answers
    // are in `column` (a header name or a number from 1); without one, in the only column the
    // coder did not add, or in the one column whose name holds 事業 or 内容, or in the one
    // `choose` names. Refused: a file that cannot be read or was not coded, an unknown or unsure
    // column, a reviewed file that is not this file's, or that holds a code that is no industry.
    // Given up in `choose`: a fault with no text.
    static std::variant<Review, FileFault> open(const QString &codedPath, const QString &column,
                                                const ClassificationTable &table, const ColumnChoice &choose = {});

    // "answers.coded.csv" -> "answers.coded.reviewed.csv"
    static QString reviewedPathOf(const QString &codedPath);

    const QString &codedPath() const { return m_codedPath; }
    const QString &reviewedPath() const { return m_reviewedPath; }
    const QStringList &header() const { return m_header; }
    // Of the coded file's own columns: the ones before the coder's, which hold the survey's fields.
    int surveyColumns() const { return m_codedStart; }
    int answerColumn() const { return m_answerColumn; }

    int size() const { return static_cast<int>(m_records.size()); }
    const QStringList &fields(int record) const { return m_records[static_cast<size_t>(record)].fields; }
    int line(int record) const { return m_records[static_cast<size_t>(record)].line; }
    QString answer(int record) const { return fields(record)[m_answerColumn]; }
    // Marked 要確認 by the coder.
    bool marked(int record) const;
    // The coder's candidates, its first first; none where nothing matched.
    QStringList codes(int record) const;
    Settlement settlement(int record) const { return m_records[static_cast<size_t>(record)].settlement; }
    QString code(int record) const { return m_records[static_cast<size_t>(record)].code; }

    // The records in the order a person goes through them: the marked ones in file order, then,
    // with `all`, the others.
    std::vector<int> order(bool all) const;
    // Marked records not decided yet, those left for later among them.
    int left() const;

    // Decisions go into `reference` from now on (see CodingReference::set), each saved at once.
    void useReference(CodingReference reference);
    const CodingReference *reference() const { return m_reference ? &*m_reference : nullptr; }

    // Takes `code` for `record`: 確認 where it is the coder's first candidate, 分類不能 for 9999,
    // 修正 otherwise. The reviewed file (and the reference) are written before it returns; where
    // that fails, nothing is changed and the reason returned.
    std::optional<FileFault> decide(int record, const QString &code);
    // Leaves `record` for later (保留).
    std::optional<FileFault> defer(int record);
    // Takes back the last decision or deferral not taken back yet, in the files too; the record
    // it was about, or nothing where there is none.
    std::variant<std::monostate, int, FileFault> undo();
    bool canUndo() const { return !m_undo.empty(); }

private:
    struct Record
    {
        QStringList fields;
        int line = 0;
        Settlement settlement = Settlement::Open;
        QString code;
    };
    struct Step
    {
        int record = 0;
        Settlement settlement = Settlement::Open;
        QString code;
        std::optional<QString> referenceCode; // the reference's code of the answer before
    };

    Review(const ClassificationTable &table) : m_table(&table) {}
    std::optional<FileFault> readReviewed();
    std::optional<FileFault> settle(int record, Settlement settlement, const QString &code);
    std::optional<FileFault> write() const;

    const ClassificationTable *m_table;
    QString m_codedPath;
    QString m_reviewedPath;
    QStringList m_header;
    int m_codedStart = 0;
    int m_answerColumn = 0;
    int m_referenceColumn = -1; // the coder's 参照, where it had a reference
    std::vector<Record> m_records;
    std::optional<CodingReference> m_reference;
    std::vector<Step> m_undo;
};

} // namespace jsic
