/*
 * Holds a coding dictionary as the CSV's header and its rows in file order, with an index from
 * each answer's key to its rows. read builds and checks both, codeOf and set go through the index,
 * and save writes the rows back unchanged. Rows whose answer has an empty key are kept and saved
 * but never indexed.
 */
#include "codingreference.h"

#include "classificationtable.h"
#include "filecoding.h"
#include "textanalysis.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace jsic {

namespace {

FileFault notAnIndustry(const QString &path, int line, const QString &code)
{
    return {
        u"%1:%2: %3 is not an industry code (four digits, as 0111 or 9999)"_s.arg(path).arg(line).arg(code),
        u"%1 の %2 行目:「%3」は細分類のコード（0111、9999 など 4 桁）ではありません"_s.arg(path).arg(line).arg(code)};
}

FileFault twoCodes(const QString &path, int firstLine, int line, const QString &answer, const QString &earlier,
                   const QString &code)
{
    return {u"%1:%2 and %1:%3: the answer 「%4」 has two codes, %5 and %6"_s.arg(path).arg(firstLine).arg(line).arg(
                answer, earlier, code),
            u"%1 の %2 行目と %3 行目: 同じ事業の内容「%4」に二つのコード %5 と %6 があります"_s.arg(path)
                .arg(firstLine)
                .arg(line)
                .arg(answer, earlier, code)};
}

} // namespace

CodingReference::CodingReference(const QString &path) : m_path(path) {}

QString CodingReference::keyOf(QStringView answer)
{
    // Only width, case and kana are folded, not the later steps of the search chain, so "ラーメン屋"
    // and "ラーメン" remain different keys.
    QString key = foldKana(foldWidthAndCase(answer)).text;
    // Removing every space, full-width ones included, makes "ﾗｰﾒﾝ 屋" and "ラーメン屋" one key.
    key.removeIf([](QChar c) { return c.isSpace(); });
    return key;
}

std::variant<CodingReference, FileFault> CodingReference::read(const QString &path, const ClassificationTable &table,
                                                               CsvEncoding encoding)
{
    CsvReader reader(path);
    if (!reader.open(encoding))
        return reader.error();
    CodingReference reference(path);
    reference.m_header = reader.header();
    reference.m_answerColumn = static_cast<int>(reference.m_header.indexOf(AnswerColumn));
    reference.m_codeColumn = static_cast<int>(reference.m_header.indexOf(CodeColumn));
    if (reference.m_answerColumn < 0 || reference.m_codeColumn < 0)
        return FileFault{
            u"%1: not a coding reference: it needs the columns %2 and %3"_s.arg(path, AnswerColumn, CodeColumn),
            u"%1 は符号化辞書ではありません（「%2」と「%3」の列が要ります）"_s.arg(path, AnswerColumn, CodeColumn)};
    QHash<QString, int> firstLines; // key -> the line that gave it its code
    QStringList record;
    int line = 0;
    while (reader.next(record, line)) {
        const QString answer = record[reference.m_answerColumn];
        const QString code = record[reference.m_codeColumn].trimmed();
        const QString key = keyOf(answer);
        // A record with an answer of spaces but a code is still checked and kept, unindexed.
        if (key.isEmpty() && code.isEmpty())
            continue; // an empty line of a spreadsheet
        if (table.industryOfCode(code) < 0)
            return notAnIndustry(path, line, code);
        record[reference.m_codeColumn] = code;
        if (const auto first = firstLines.constFind(key); first != firstLines.cend()) {
            // The key's first row holds the code every later row must repeat; the same code again
            // is kept as a further row.
            const QString earlier =
                reference.m_rows[static_cast<size_t>(reference.m_index[key].front())][reference.m_codeColumn];
            if (earlier != code)
                return twoCodes(path, *first, line, answer, earlier, code);
        } else if (!key.isEmpty()) {
            firstLines.insert(key, line);
        }
        reference.m_rows.push_back(record);
        if (!key.isEmpty())
            reference.m_index[key].push_back(static_cast<int>(reference.m_rows.size()) - 1);
    }
    if (reader.failed())
        return reader.error();
    return reference;
}

std::variant<CodingReference, FileFault> CodingReference::readOrStart(const QString &path,
                                                                      const ClassificationTable &table)
{
    // A missing file is no error: the reference starts with the two default columns and exists on
    // disk only after save.
    if (!QFileInfo::exists(path))
        return CodingReference(path);
    return read(path, table);
}

QString CodingReference::codeOf(QStringView answer) const
{
    // Of several rows of one answer the first row's code is taken; read and set keep them equal.
    const auto rows = m_index.constFind(keyOf(answer));
    if (rows == m_index.cend())
        return {};
    return m_rows[static_cast<size_t>(rows->front())][m_codeColumn];
}

void CodingReference::set(const QString &answer, const QString &code)
{
    const QString key = keyOf(answer);
    if (key.isEmpty())
        return;
    const auto rows = m_index.find(key);
    if (code.isEmpty()) {
        if (rows == m_index.end())
            return;
        // Erasing from the highest row down keeps the rows still to erase in place: rows 2 and 5
        // go as 5, then 2.
        std::vector<int> gone = *rows;
        std::sort(gone.begin(), gone.end(), std::greater<>());
        for (int row : gone)
            m_rows.erase(m_rows.begin() + row);
        // Erasing shifts every later row, so the index is rebuilt rather than patched.
        index();
        return;
    }
    if (rows != m_index.end()) {
        for (int row : *rows)
            m_rows[static_cast<size_t>(row)][m_codeColumn] = code;
        return;
    }
    // A new row has every header column, the others empty, so it saves as wide as the rest.
    QStringList record(m_header.size(), QString());
    record[m_answerColumn] = answer;
    record[m_codeColumn] = code;
    m_rows.push_back(record);
    m_index[key].push_back(static_cast<int>(m_rows.size()) - 1);
}

void CodingReference::index()
{
    m_index.clear();
    for (size_t row = 0; row < m_rows.size(); ++row) {
        if (const QString key = keyOf(m_rows[row][m_answerColumn]); !key.isEmpty())
            m_index[key].push_back(static_cast<int>(row));
    }
}

std::optional<FileFault> CodingReference::save() const
{
    QString text = csvRecord(m_header);
    for (const QStringList &row : m_rows)
        text += csvRecord(row);
    return writeCsvFile(m_path, text);
}

std::variant<ReferenceImport, FileFault> importCodedFile(CodingReference &reference, const QString &path,
                                                         const QString &column, const QString &codeColumn,
                                                         const ClassificationTable &table, CsvEncoding encoding)
{
    CsvReader reader(path);
    if (!reader.open(encoding))
        return reader.error();
    const QStringList &header = reader.header();
    const qsizetype settledColumn = header.indexOf(u"確定方法"_s);
    QString codeName = codeColumn;
    if (codeName.isEmpty())
        codeName = settledColumn >= 0 ? u"確定コード"_s : CodingReference::CodeColumn.toString();
    const auto codeAt = answerColumnOf(path, header, codeName);
    if (const FileFault *fault = std::get_if<FileFault>(&codeAt))
        return *fault;
    // The answers are among the survey's own columns, before any the coder added.
    const int surveyColumns = codedColumnsStart(header);
    const auto answerAt = answerColumnOf(path, surveyColumns < 0 ? header : header.first(surveyColumns), column);
    if (const FileFault *fault = std::get_if<FileFault>(&answerAt))
        return *fault;
    const int answerColumn = std::get<int>(answerAt);
    const int code = std::get<int>(codeAt);

    struct Taken
    {
        QString answer;
        QString code;
        int line = 0;
    };
    // Answers reach the reference in file order, a new one stored in its first spelling.
    QHash<QString, Taken> taken; // key -> the first record that gave it its code
    std::vector<QString> order;
    QStringList record;
    int line = 0;
    while (reader.next(record, line)) {
        const QString value = record[code].trimmed();
        const QString key = CodingReference::keyOf(record[answerColumn]);
        // Records without a code or with an answer of spaces are skipped before any check, so they
        // raise no fault.
        if (value.isEmpty() || key.isEmpty())
            continue;
        // Any other 確定方法 value, empty included, leaves the record out.
        if (settledColumn >= 0 && !QStringList{u"確認"_s, u"修正"_s, u"分類不能"_s}.contains(record[settledColumn]))
            continue;
        if (table.industryOfCode(value) < 0)
            return notAnIndustry(path, line, value);
        if (const auto first = taken.constFind(key); first != taken.cend()) {
            if (first->code != value)
                return twoCodes(path, first->line, line, record[answerColumn], first->code, value);
            continue;
        }
        taken.insert(key, {record[answerColumn], value, line});
        order.push_back(key);
    }
    if (reader.failed())
        return reader.error();
    // The reference changes only after the whole file has passed, so a refused file leaves it
    // untouched.
    ReferenceImport summary;
    for (const QString &key : order) {
        const Taken &t = taken[key];
        const QString before = reference.codeOf(t.answer);
        ++summary.answers;
        // Counts compare with the reference before this answer: one at 0113 given 0114 counts as
        // changed, given 0113 again as neither.
        summary.added += before.isEmpty();
        summary.changed += !before.isEmpty() && before != t.code;
        reference.set(t.answer, t.code);
    }
    return summary;
}

} // namespace jsic
