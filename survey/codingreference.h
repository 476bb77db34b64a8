#pragma once

#include "csvfile.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

namespace jsic {

class ClassificationTable;

// A coding dictionary (符号化辞書): answers already decided by a person, each with its industry
// code, so that the same answer is coded the same way the next time without a person's look.
//
// A CSV file with the columns 事業の内容 and 産業分類コード, further columns allowed and kept as
// they are; read as any input file (UTF-8 or CP932, with or without a BOM, CR LF or LF), written
// in UTF-8 with a BOM and CR LF. Answers are the same when their keys are (see keyOf): "ﾗｰﾒﾝ 屋"
// is "ラーメン屋".
class CodingReference final
{
public:
    static constexpr QStringView AnswerColumn = u"事業の内容";
    static constexpr QStringView CodeColumn = u"産業分類コード";

    // An empty reference that save() writes to `path`.
    explicit CodingReference(const QString &path = {});

    // Reads `path`. Refused, with the lines named: a file that cannot be read or has not both
    // columns, a code that is no industry of `table` ("0113", "9999"), and an answer given two
    // different codes ("ref.csv:4 and ref.csv:9: ... 0113 and 0114").
    static std::variant<CodingReference, FileFault> read(const QString &path, const ClassificationTable &table,
                                                         CsvEncoding encoding = CsvEncoding::Auto);
    // As read, or an empty reference where no file has the name yet.
    static std::variant<CodingReference, FileFault> readOrStart(const QString &path, const ClassificationTable &table);

    // The answer as compared: folded as the search folds it (width, case, katakana to hiragana,
    // the long-vowel mark dropped) and without spaces. Empty for an answer of spaces only.
    static QString keyOf(QStringView answer);

    const QString &path() const { return m_path; }
    int size() const { return static_cast<int>(m_index.size()); }
    // The code decided for `answer`; empty where there is none.
    QString codeOf(QStringView answer) const;

    // Decides `answer` as `code`, a later decision replacing an earlier one (every line of that
    // answer takes the code); an empty code takes the answer out. A new answer is a new line at
    // the end. An answer with no key is not kept.
    void set(const QString &answer, const QString &code);

    // Writes the file in one step (a temporary file renamed into place); the reason where it
    // cannot.
    std::optional<FileFault> save() const;

private:
    void index();

    QString m_path;
    QStringList m_header{AnswerColumn.toString(), CodeColumn.toString()};
    int m_answerColumn = 0;
    int m_codeColumn = 1;
    std::vector<QStringList> m_rows;
    QHash<QString, std::vector<int>> m_index; // key -> its rows
};

struct ReferenceImport
{
    int answers = 0; // distinct answers taken
    int added = 0;   // answers new to the reference
    int changed = 0; // answers whose code changed
};

// Takes the answers of a coded file into `reference`: each record's answer (in `column`, see
// answerColumnOf) with its code (in `codeColumn`; without one 確定コード where the file has it,
// else 産業分類コード). Of a reviewed file (one with 確定方法), only a person's decisions (確認,
// 修正, 分類不能) are taken. Records without a code are passed over. Refused, with nothing taken:
// a code that is no industry, and one answer with two codes in the file, both lines named.
std::variant<ReferenceImport, FileFault> importCodedFile(CodingReference &reference, const QString &path,
                                                         const QString &column, const QString &codeColumn,
                                                         const ClassificationTable &table,
                                                         CsvEncoding encoding = CsvEncoding::Auto);

} // namespace jsic
