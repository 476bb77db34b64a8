// Measures the suggester: the share of queries whose right code comes first and within the first
// five, by kind of query and by part of the set (tuned on, held out), on the project's query set
// and on queries made from the content's own ○ examples with variants applied.
//
//   jsic-evaluate eval/queries.tsv [eval/survey.tsv eval/checks.tsv]   the tables, and the coding
//                                                                      reference on repeated answers
//
// A file of three fields a line (check, kind, answer, expectation) holds checks instead: see
// printChecks.
//   jsic-evaluate --misses held eval/queries.tsv   also each query of that part not right first
//   jsic-evaluate --dump DIR eval/queries.tsv      the indexed phrases and the queries' terms, as
//                                                  TSV, for comparing with another ranking
//   jsic-evaluate --fit-certainty eval/queries.tsv eval/survey.tsv eval/survey-tune2.tsv
//                 eval/survey-tune3.tsv eval/survey-tune4.tsv eval/vague-tune.tsv
//                                                  fits the certainty's weights on the parts tuned
//                                                  on, and prints them and the threshold curve of
//                                                  answers each estimated without itself

#include "builtin.h"
#include "candidatepolicy.h"
#include "certainty.h"
#include "classificationtable.h"
#include "codingreference.h"
#include "descriptionblocks.h"
#include "filecoding.h"
#include "review.h"
#include "suggester.h"
#include "textanalysis.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

using namespace Qt::StringLiterals;

namespace {

struct Query
{
    QString split;
    QString kind;
    QString text;
    QStringList codes;
    QString writer; // of a survey set's answer
};

struct Tally
{
    int count = 0;
    int first = 0;
    int five = 0;
    int boxesFirst = 0; // the window's two exact boxes, the better of the two
    int boxesFive = 0;
    void add(int rank, int boxesRank = -1)
    {
        ++count;
        first += rank == 0;
        five += rank >= 0 && rank < 5;
        boxesFirst += boxesRank == 0;
        boxesFive += boxesRank >= 0 && boxesRank < 5;
    }
    void add(const Tally &other)
    {
        count += other.count;
        first += other.first;
        five += other.five;
        boxesFirst += other.boxesFirst;
        boxesFive += other.boxesFive;
    }
};

// Where the right code comes in the hit list of the name box or of the description box (all
// levels, in table order, as the window lists them), the better of the two; -1 for neither.
int boxesRankOf(const QString &query, const QStringList &codes, const jsic::ClassificationTable &table)
{
    int best = -1;
    for (const jsic::TextColumn *column : {&table.ItemNames, &table.Descriptions}) {
        const std::vector<int> hits = column->search(query, 201);
        for (size_t k = 0; k < hits.size(); ++k) {
            if (codes.contains(table.code(hits[k]).toString())) {
                if (best < 0 || static_cast<int>(k) < best)
                    best = static_cast<int>(k);
                break;
            }
        }
    }
    return best;
}

// The rank (from 0) of the first right code among the candidates, or -1.
int rankOf(const jsic::Suggestions &suggestions, const QStringList &codes, const jsic::ClassificationTable &table)
{
    for (size_t k = 0; k < suggestions.candidates.size(); ++k) {
        if (codes.contains(table.code(suggestions.candidates[k].entry).toString()))
            return static_cast<int>(k);
    }
    return -1;
}

QString percent(int part, int whole)
{
    return whole == 0 ? u"-"_s : QString::number(100.0 * part / whole, 'f', 0) + u'%';
}

void printTable(QTextStream &out, const QString &title, const QMap<QString, Tally> &rows, bool boxes = false)
{
    out << title << u'\n';
    out << u"  kind          queries  first  within 5"_s << (boxes ? u"   boxes: first  within 5"_s : QString())
        << u'\n';
    const auto line = [&out, boxes](const QString &name, const Tally &t) {
        out << u"  "_s << name.leftJustified(12) << QString::number(t.count).rightJustified(9)
            << percent(t.first, t.count).rightJustified(7) << percent(t.five, t.count).rightJustified(10);
        if (boxes)
            out << percent(t.boxesFirst, t.count).rightJustified(15)
                << percent(t.boxesFive, t.count).rightJustified(10);
        out << u'\n';
    };
    Tally all;
    Tally japanese;
    for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
        line(row.key(), *row);
        all.add(*row);
        if (row.key() != u"english")
            japanese.add(*row);
    }
    if (rows.contains(u"english"_s)) // the Japanese queries together, beside the English ones
        line(u"Japanese"_s, japanese);
    line(u"all"_s, all);
    out << u'\n';
}

std::vector<Query> readQueries(const QString &path)
{
    std::vector<Query> queries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "jsic-evaluate: %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        std::exit(1);
    }
    int number = 0;
    while (!file.atEnd()) {
        ++number;
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        // The query set: split, kind, query, codes; a survey set: split, writer, kind, answer,
        // codes, evidence.
        if (fields.size() == 4) {
            queries.push_back({fields[0], fields[1], fields[2], fields[3].split(u','), {}});
        } else if (fields.size() == 6) {
            queries.push_back({fields[0], fields[2], fields[3], fields[4].split(u','), fields[1]});
        } else {
            std::fprintf(stderr, "jsic-evaluate: %s:%d: 4 or 6 fields expected\n", qPrintable(path), number);
            std::exit(1);
        }
    }
    return queries;
}

QString toHiragana(QString text)
{
    for (QChar &c : text) {
        if (c.unicode() >= 0x30A1 && c.unicode() <= 0x30F6)
            c = QChar(c.unicode() - 0x60);
    }
    return text;
}

// One query from the first ○ example of each industry, in one of four forms in turn: as written,
// in hiragana, with a shop suffix for its trade ending, and inside a sentence.
// An example found in two industries or more is left out: either code would be right.
std::vector<Query> exampleQueries(const jsic::ClassificationTable &table)
{
    // The first line of an industry's ○ examples, and an example without its remark.
    const auto firstExamples = [&table](int entry) -> QStringView {
        if (table.level(entry) != jsic::IndustryLevel)
            return {};
        for (const jsic::BlockLine &line : jsic::blockLines(table.Descriptions[entry])) {
            if (line.block == jsic::Block::Examples && line.first)
                return line.text;
        }
        return {};
    };
    const auto withoutRemark = [](QStringView example) {
        const qsizetype open = example.indexOf(u'（');
        return open < 0 ? example : example.first(open);
    };
    QHash<QString, int> industries;
    for (int entry = table.principleCount(); entry < table.EntryCount; ++entry) {
        for (QStringView example : firstExamples(entry).tokenize(u'；'))
            ++industries[withoutRemark(example).toString()];
    }
    std::vector<Query> queries;
    int turn = 0;
    for (int entry = table.principleCount(); entry < table.EntryCount; ++entry) {
        const QStringView examples = firstExamples(entry);
        if (examples.isNull())
            continue;
        const QStringView example =
            withoutRemark(examples.first(examples.indexOf(u'；') < 0 ? examples.size() : examples.indexOf(u'；')));
        if (example.size() < 2 || industries.value(example.toString()) > 1)
            continue;
        QString text = example.toString();
        QString kind;
        switch (turn++ % 4) {
        case 0:
            kind = u"as written"_s;
            break;
        case 1:
            kind = u"hiragana"_s;
            text = toHiragana(text);
            break;
        case 2:
            kind = u"shop suffix"_s;
            if (text.endsWith(u'業'))
                text = text.chopped(1) + u"屋さん"_s;
            else
                text += u"の店"_s;
            break;
        default:
            kind = u"sentence"_s;
            text = u"うちは"_s + text + u"をやっています"_s;
            break;
        }
        queries.push_back({u"examples"_s, kind, text, {table.code(entry).toString()}, {}});
    }
    return queries;
}

// An answer as the file coder would take it.
struct Coded
{
    double lead;
    double certainty;
    bool codable; // a candidate, and an answer that says something of the business
    bool matched; // a candidate
    bool right;   // the first
};

// The share of `answers` coded automatically at each threshold on `measure` and the share of those
// right. A threshold on the lead counts every answer with a candidate, as the coder did before it
// took the certainty; on the certainty, those that isTakenAutomatically allows.
void printCurve(QTextStream &out, const std::vector<Coded> &answers, double Coded::*measure,
                std::initializer_list<double> thresholds, double chosen)
{
    out << u"  threshold  coded automatically  right of those\n"_s;
    for (double threshold : thresholds) {
        int coded = 0;
        int right = 0;
        for (const Coded &c : answers) {
            const bool taken = measure == &Coded::lead ? c.matched : c.codable;
            if (taken && c.*measure >= threshold) {
                ++coded;
                right += c.right;
            }
        }
        out << u"  "_s << QString::number(threshold, 'f', 2).rightJustified(9)
            << percent(coded, static_cast<int>(answers.size())).rightJustified(21)
            << percent(right, coded).rightJustified(16) << u"  ("_s << right << u" of "_s << coded << u")"_s
            << (threshold == chosen ? u"  <- the default"_s : QString()) << u'\n';
    }
    out << u'\n';
}

// A logistic regression by Newton's method, the weights but the intercept (the last) held back by
// an L2 penalty `penalty`: the weights for rows `x` (without the intercept's 1) and outcomes `y`.
std::vector<double> fitLogistic(const std::vector<std::vector<double>> &x, const std::vector<bool> &y, double penalty)
{
    const size_t n = x.front().size() + 1;
    std::vector<double> w(n, 0.0);
    for (int iteration = 0; iteration < 50; ++iteration) {
        std::vector<double> gradient(n, 0.0);
        std::vector<std::vector<double>> hessian(n, std::vector<double>(n, 0.0));
        for (size_t i = 0; i < x.size(); ++i) {
            std::vector<double> row = x[i];
            row.push_back(1.0);
            double sum = 0;
            for (size_t k = 0; k < n; ++k)
                sum += w[k] * row[k];
            const double p = 1 / (1 + std::exp(-sum));
            for (size_t k = 0; k < n; ++k) {
                gradient[k] += (p - (y[i] ? 1.0 : 0.0)) * row[k];
                for (size_t l = 0; l < n; ++l)
                    hessian[k][l] += p * (1 - p) * row[k] * row[l];
            }
        }
        for (size_t k = 0; k + 1 < n; ++k) {
            gradient[k] += penalty * w[k];
            hessian[k][k] += penalty;
        }
        // Solve hessian * step = gradient (Gaussian elimination with partial pivoting).
        std::vector<double> step = gradient;
        for (size_t c = 0; c < n; ++c) {
            size_t pivot = c;
            for (size_t r = c + 1; r < n; ++r) {
                if (std::abs(hessian[r][c]) > std::abs(hessian[pivot][c]))
                    pivot = r;
            }
            std::swap(hessian[c], hessian[pivot]);
            std::swap(step[c], step[pivot]);
            for (size_t r = c + 1; r < n; ++r) {
                const double f = hessian[r][c] / hessian[c][c];
                for (size_t k = c; k < n; ++k)
                    hessian[r][k] -= f * hessian[c][k];
                step[r] -= f * step[c];
            }
        }
        for (size_t c = n; c-- > 0;) {
            for (size_t k = c + 1; k < n; ++k)
                step[c] -= hessian[c][k] * step[k];
            step[c] /= hessian[c][c];
        }
        double largest = 0;
        for (size_t k = 0; k < n; ++k) {
            w[k] -= step[k];
            largest = std::max(largest, std::abs(step[k]));
        }
        if (largest < 1e-9)
            break;
    }
    return w;
}

double logistic(const std::vector<double> &w, const std::vector<double> &x)
{
    double sum = w.back();
    for (size_t k = 0; k < x.size(); ++k)
        sum += w[k] * x[k];
    return 1 / (1 + std::exp(-sum));
}

// The certainty's weights fitted on the answers of the parts tuned on (the rows of the part held
// out are skipped unread), printed as the constants of certainty.cpp; then, to choose the default
// threshold, the curve of the same answers each estimated by a model fitted on the other four
// fifths.
void fitCertainty(QTextStream &out, const QStringList &paths, const jsic::Suggester &suggester)
{
    constexpr double penalty = 1.0;
    std::vector<std::vector<double>> x;
    std::vector<bool> y;
    std::vector<Coded> answers;
    for (const QString &path : paths) {
        for (const Query &query : readQueries(path)) {
            if (query.split != u"tune")
                continue;
            const jsic::Suggestions suggestions = suggester.suggest(query.text, 5);
            const bool right = rankOf(suggestions, query.codes, suggester.table()) == 0;
            answers.push_back(
                {suggestions.lead, 0, isTakenAutomatically(suggestions, 0), !suggestions.candidates.empty(), right});
            if (!answers.back().codable)
                continue; // certain to be checked: no part of the fit
            const auto terms = jsic::certaintyTerms(suggestions.inputs);
            x.emplace_back(terms.begin(), terms.end());
            y.push_back(right);
        }
    }
    const std::vector<double> w = fitLogistic(x, y, penalty);
    out << u"// fitted on "_s << x.size() << u" answers, penalty "_s << penalty << u'\n';
    out << u"constexpr double intercept = "_s << QString::number(w.back(), 'f', 3) << u";\n"_s;
    for (int k = 0; k < jsic::CertaintyTermCount; ++k)
        out << u"constexpr double "_s << jsic::certaintyTermNames()[static_cast<size_t>(k)] << u" = "_s
            << QString::number(w[static_cast<size_t>(k)], 'f', 3) << u";\n"_s;

    constexpr size_t folds = 5;
    std::vector<double> estimated(x.size());
    for (size_t fold = 0; fold < folds; ++fold) {
        std::vector<std::vector<double>> trainX;
        std::vector<bool> trainY;
        for (size_t i = 0; i < x.size(); ++i) {
            if (i % folds != fold) {
                trainX.push_back(x[i]);
                trainY.push_back(y[i]);
            }
        }
        const std::vector<double> foldWeights = fitLogistic(trainX, trainY, penalty);
        for (size_t i = fold; i < x.size(); i += folds)
            estimated[i] = logistic(foldWeights, x[i]);
    }
    size_t next = 0;
    for (Coded &answer : answers) {
        if (answer.codable)
            answer.certainty = estimated[next++];
    }
    out << u"\nThe parts tuned on, each answer's certainty estimated without it (five folds)\n"_s;
    printCurve(out, answers, &Coded::certainty,
               {0.0, 0.3, 0.5, 0.6, 0.7, 0.72, 0.74, 0.76, 0.78, 0.8, 0.82, 0.84, 0.86, 0.88, 0.9, 0.92, 0.95},
               jsic::DefaultAutomaticCertainty);
    out << u"The same, with the fitted weights as they stand in the program\n"_s;
    for (size_t i = 0, k = 0; i < answers.size(); ++i) {
        if (answers[i].codable)
            answers[i].certainty = logistic(w, x[k++]);
    }
    printCurve(out, answers, &Coded::certainty, {0.5, 0.6, 0.7, 0.75, 0.8, 0.85, 0.9}, jsic::DefaultAutomaticCertainty);
    out << u"The same answers on the lead, the rule before the certainty\n"_s;
    printCurve(out, answers, &Coded::lead, {0.04, 0.06, 0.08, 0.1, 0.12, 0.15, 0.2}, -1);
}

} // namespace

// The share right first and within five by kind, on the part tuned on and the part held out (and,
// for a survey set, by writer), and the threshold curve of coding a file on the part held out.
void evaluateSet(QTextStream &out, const QString &name, const std::vector<Query> &queries, const QString &misses,
                 const jsic::Suggester &suggester)
{
    const jsic::ClassificationTable &table = suggester.table();
    QMap<QString, QMap<QString, Tally>> parts;
    QMap<QString, QMap<QString, Tally>> writers;
    QMap<QString, std::vector<Coded>> coded; // by part, for the threshold curves
    for (const Query &query : queries) {
        const jsic::Suggestions suggestions = suggester.suggest(query.text, 5);
        const int rank = rankOf(suggestions, query.codes, table);
        const int boxesRank = boxesRankOf(query.text, query.codes, table);
        parts[query.split][query.kind].add(rank, boxesRank);
        parts[u"all"_s][query.kind].add(rank, boxesRank);
        if (!query.writer.isEmpty())
            writers[query.split][u"writer "_s + query.writer].add(rank, boxesRank);
        coded[query.split].push_back({suggestions.lead, suggestions.certainty, isTakenAutomatically(suggestions, 0),
                                      !suggestions.candidates.empty(), rank == 0});
        if (query.split == misses && rank != 0) {
            out << u"  miss ("_s << query.kind << u") "_s << query.text << u" -> want "_s << query.codes.join(u',')
                << u" at "_s << (rank < 0 ? u"-"_s : QString::number(rank + 1)) << u"; got"_s;
            for (const jsic::Candidate &c : suggestions.candidates)
                out << u' ' << table.nodeText(c.entry) << u" ["_s << jsic::fieldName(c.evidence.field) << u": "_s
                    << c.evidence.phrase
                    << (c.evidence.rewrittenTo.isEmpty() ? QString() : u" <- "_s + c.evidence.rewrittenFrom) << u' '
                    << QString::number(c.score, 'f', 2) << u']';
            out << u'\n';
        }
    }
    out << u'\n';
    for (const QString &split : {u"tune"_s, u"held"_s, u"all"_s}) {
        if (!parts.contains(split))
            continue;
        const QString part = split == u"tune"_s   ? u"the part tuned on"_s
                             : split == u"held"_s ? u"the part held out"_s
                                                  : u"all"_s;
        printTable(out, name + u", "_s + part, parts[split], true);
        if (writers.contains(split))
            printTable(out, name + u", "_s + part + u", by writer"_s, writers[split]);
    }
    // The trade-off of coding a file: the share of answers coded automatically (the first
    // candidate at least the threshold certain) and the share of those right; on the part tuned on,
    // where the default was chosen, and on the part held out. Beside it, the same on the lead, the
    // rule before the certainty.
    for (const QString &split : {u"tune"_s, u"held"_s}) {
        if (!coded.contains(split))
            continue;
        const QString part = split == u"tune"_s ? u"the part tuned on"_s : u"the part held out"_s;
        out << name << u", coding a file, "_s << part << u": the threshold on the first candidate's certainty\n"_s;
        printCurve(out, coded[split], &Coded::certainty,
                   {0.0, 0.2, 0.4, 0.5, 0.6, 0.7, 0.75, 0.8, 0.85, 0.88, 0.9, 0.91, 0.92, 0.93, 0.94, 0.95, 0.96},
                   jsic::DefaultAutomaticCertainty);
    }
    if (coded.contains(u"held"_s)) {
        out << name << u", coding a file, the part held out: the threshold on the first candidate's lead\n"_s;
        printCurve(out, coded[u"held"_s], &Coded::lead,
                   {0.0, 0.02, 0.04, 0.06, 0.08, 0.1, 0.12, 0.15, 0.2, 0.25, 0.3, 0.4, 0.5}, -1);
    }
}

// Answers with an expectation rather than a code: "-" never coded automatically (as the file coder
// decides at the default threshold), a code first in the list and not coded automatically either,
// a major group's two digits the major group of the first in the list (coded automatically or not:
// an everyday word for a business, "バス会社" in 43).
void printChecks(QTextStream &out, const QString &name, const std::vector<Query> &checks,
                 const jsic::Suggester &suggester)
{
    const jsic::ClassificationTable &table = suggester.table();
    QMap<QString, Tally> kinds;
    QStringList failed;
    for (const Query &check : checks) {
        const jsic::Suggestions suggestions = suggester.suggest(check.text, 5);
        const bool automatic = jsic::isTakenAutomatically(suggestions);
        const QString first =
            suggestions.candidates.empty() ? QString() : table.code(suggestions.candidates.front().entry).toString();
        const auto majorGroupOfFirst = [&] {
            return suggestions.candidates.empty()
                       ? QString()
                       : table.code(table.ancestor(suggestions.candidates.front().entry, jsic::MajorGroupLevel))
                             .toString();
        };
        const bool majorGroup = check.codes.size() == 1 && check.codes.front().size() == 2;
        const bool kept = check.codes == QStringList{u"-"_s} ? !automatic
                          : majorGroup                       ? check.codes.front() == majorGroupOfFirst()
                                                             : check.codes.contains(first) && !automatic;
        kinds[check.kind].add(kept ? 0 : -1);
        if (!kept)
            failed.append(
                u"  "_s + check.kind + u": 「"_s + check.text + u"」 -> "_s +
                (first.isEmpty() ? u"nothing"_s : table.nodeText(suggestions.candidates.front().entry).toString()) +
                (automatic ? u" (automatic, %1)"_s : u" (to check, %1)"_s)
                    .arg(QString::number(suggestions.certainty, 'f', 2)));
    }
    out << name << u": checks kept (\"first\" column)\n"_s;
    printTable(out, QString(), kinds);
    for (const QString &line : failed)
        out << line << u'\n';
    out << u'\n';
}

// A survey file as real returns are: the same answers again and again, a few very often and most
// rarely. `count` records drawn from `pool` with a Zipf distribution (the answer of popularity rank
// r drawn in proportion to 1/r), the ranks given to the pool's answers by `order`.
std::vector<const Query *> zipfFile(const std::vector<const Query *> &order, int count, unsigned seed)
{
    std::vector<double> weights;
    for (size_t r = 1; r <= order.size(); ++r)
        weights.push_back(1.0 / static_cast<double>(r));
    std::mt19937 random(seed);
    std::discrete_distribution<size_t> draw(weights.begin(), weights.end());
    std::vector<const Query *> file;
    for (int k = 0; k < count; ++k)
        file.push_back(order[draw(random)]);
    return file;
}

QString writeAnswers(const QTemporaryDir &dir, const QString &name, const std::vector<const Query *> &records)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::exit(1);
    QString text = jsic::csvRecord({u"番号"_s, u"事業の内容"_s});
    for (size_t k = 0; k < records.size(); ++k)
        text += jsic::csvRecord({QString::number(k + 1), records[k]->text});
    file.write(text.toUtf8());
    return path;
}

struct CodedShare
{
    int records = 0;
    int automatic = 0;
    int right = 0; // of the automatic
    int referenced = 0;
};

// Codes the file of `records` at `path` (through the file coder, as `code` does) and counts against
// the records' codes.
CodedShare codeAndCount(const QString &path, const std::vector<const Query *> &records,
                        const jsic::CodingReference *reference, const jsic::Suggester &suggester)
{
    jsic::FileCodingOptions options;
    options.column = u"事業の内容"_s;
    options.reference = reference;
    options.force = true;
    const auto read = jsic::readSurveyFile(path, options);
    const auto coded = jsic::codeSurveyFile(std::get<jsic::SurveyFile>(read), suggester, options);
    if (!std::holds_alternative<jsic::FileCodingSummary>(coded)) {
        std::fprintf(stderr, "jsic-evaluate: %s\n", qPrintable(std::get<jsic::FileFault>(coded).english));
        std::exit(1);
    }
    auto review = jsic::Review::open(std::get<jsic::FileCodingSummary>(coded).output, {}, suggester.table());
    const jsic::Review &r = std::get<jsic::Review>(review);
    CodedShare share;
    for (int k = 0; k < r.size(); ++k) {
        ++share.records;
        if (r.marked(k) || r.code(k).isEmpty())
            continue;
        ++share.automatic;
        share.right += records[static_cast<size_t>(k)]->codes.contains(r.code(k));
        share.referenced += r.settlement(k) == jsic::Settlement::Referenced;
    }
    return share;
}

// The coding reference measured: two files of the same kind, the first reviewed (every record
// marked 要確認 decided with its right code, the decisions going into a reference), the second
// coded without and with that reference. And the keys the review takes per record where the right
// code is among its candidates (1 to 5 take one; further rows Down and Enter).
void evaluateReference(QTextStream &out, const std::vector<Query> &pool, const jsic::Suggester &suggester)
{
    constexpr int records = 2000;
    std::vector<const Query *> order;
    for (const Query &query : pool)
        order.push_back(&query);
    std::shuffle(order.begin(), order.end(), std::mt19937(20261214));
    const std::vector<const Query *> earlier = zipfFile(order, records, 1);
    const std::vector<const Query *> later = zipfFile(order, records, 2);
    QTemporaryDir dir;
    const QString earlierPath = writeAnswers(dir, u"earlier.csv"_s, earlier);
    const QString laterPath = writeAnswers(dir, u"later.csv"_s, later);
    QSet<QString> distinct;
    for (const Query *query : later)
        distinct.insert(query->text);

    // The review of the earlier file, a person taking the right code for each marked record.
    codeAndCount(earlierPath, earlier, nullptr, suggester);
    auto opened = jsic::Review::open(dir.filePath(u"earlier.coded.csv"_s), {}, suggester.table());
    jsic::Review &review = std::get<jsic::Review>(opened);
    review.useReference(jsic::CodingReference(dir.filePath(u"reference.csv"_s)));
    int keys = 0;
    int amongCandidates = 0;
    int marked = 0;
    QElapsedTimer clock;
    clock.start();
    for (int k : review.order(false)) {
        ++marked;
        const Query &query = *earlier[static_cast<size_t>(k)];
        const jsic::Suggestions shown = suggester.suggest(query.text, 5);
        const int rank = rankOf(shown, query.codes, suggester.table());
        if (rank >= 0) {
            ++amongCandidates;
            keys += rank < 5 ? 1 : rank + 1;
        }
        review.decide(k, query.codes.front());
    }
    const double writing = marked == 0 ? 0.0 : double(clock.elapsed()) / marked;
    const jsic::CodingReference &reference = *review.reference();

    const CodedShare without = codeAndCount(laterPath, later, nullptr, suggester);
    const CodedShare with = codeAndCount(laterPath, later, &reference, suggester);
    out << u"Repeated answers (both sets' answers drawn with a Zipf distribution, "_s << records
        << u" records a file, "_s << distinct.size() << u" distinct in the second)\n"_s;
    out << u"  the first file's review: "_s << marked << u" records marked, the right code among the candidates for "_s
        << percent(amongCandidates, marked) << u", keys per such record "_s
        << QString::number(amongCandidates == 0 ? 0.0 : double(keys) / amongCandidates, 'f', 2) << u"; "_s
        << reference.size() << u" answers into the reference; "_s << QString::number(writing, 'f', 1)
        << u" ms a decision (ranking, the reviewed file and the reference written)\n"_s;
    out << u"                                 coded automatically  right of those  by the reference\n"_s;
    for (const auto &[name, share] : {std::pair{u"  second file, without reference"_s, without},
                                      std::pair{u"  second file, with the reference"_s, with}})
        out << name << percent(share.automatic, share.records).rightJustified(21)
            << percent(share.right, share.automatic).rightJustified(16)
            << percent(share.referenced, share.records).rightJustified(18) << u'\n';
    out << u'\n';
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    QString misses;
    QString dump;
    bool fit = false;
    if (!arguments.isEmpty() && arguments.front() == u"--fit-certainty") {
        fit = true;
        arguments = arguments.mid(1);
    }
    if (arguments.size() >= 2 && arguments.front() == u"--misses") {
        misses = arguments.at(1);
        arguments = arguments.mid(2);
    }
    if (arguments.size() >= 2 && arguments.front() == u"--dump") {
        dump = arguments.at(1);
        arguments = arguments.mid(2);
    }
    if (arguments.isEmpty()) {
        std::fputs("usage: jsic-evaluate [--misses PART | --dump DIR | --fit-certainty] QUERIES.tsv [MORE.tsv ...]\n",
                   stderr);
        return 2;
    }
    const jsic::ClassificationTable &table = jsic::builtInTable();
    const jsic::Suggester &suggester = jsic::builtInSuggester();
    QTextStream out(stdout);
    if (fit) {
        fitCertainty(out, arguments, suggester);
        return 0;
    }

    if (!dump.isEmpty()) {
        QFile phrases(dump + u"/phrases.tsv"_s);
        QFile queries(dump + u"/queries.tsv"_s);
        if (!phrases.open(QIODevice::WriteOnly) || !queries.open(QIODevice::WriteOnly))
            return 1;
        QTextStream p(&phrases);
        suggester.forEachPhrase([&](int entry, jsic::EvidenceField field, float weight, const QStringList &terms) {
            p << table.code(entry) << u'\t' << static_cast<int>(field) << u'\t' << weight << u'\t' << terms.join(u' ')
              << u'\n';
        });
        QTextStream q(&queries);
        for (const Query &query : readQueries(arguments.front())) {
            q << query.split << u'\t' << query.kind << u'\t' << query.codes.join(u',');
            for (const QString &rewrite : suggester.queryTerms(query.text))
                q << u'\t' << rewrite;
            q << u'\n';
        }
        return 0;
    }

    std::vector<Query> answers; // of every set, for the measure of repeated answers
    for (const QString &path : arguments) {
        const QString name = QFileInfo(path).fileName();
        const std::vector<Query> queries = readQueries(path);
        if (!queries.empty() && queries.front().split == u"check") {
            printChecks(out, name, queries, suggester);
        } else {
            evaluateSet(out, name, queries, misses, suggester);
            answers.insert(answers.end(), queries.begin(), queries.end());
        }
    }
    if (misses.isEmpty() && !answers.empty())
        evaluateReference(out, answers, suggester);
    if (misses == u"examples") {
        evaluateSet(out, u"○ examples"_s, exampleQueries(table), misses, suggester);
        return 0;
    }

    QMap<QString, Tally> examples;
    for (const Query &query : exampleQueries(table))
        examples[query.kind].add(rankOf(suggester.suggest(query.text, 5), query.codes, table));
    printTable(out, u"Queries made from the first ○ example of each industry"_s, examples);
    return 0;
}
