// Benchmarks of every user action, each printed beside a floor measured in the same run, since
// this machine's absolute speed varies from run to run. Run with `make bench`.

#include "Unit1.h"
#include "builtin.h"
#include "bytesearch.h"
#include "classificationmodel.h"
#include "classificationtable.h"
#include "filecoding.h"
#include "fontchoice.h"
#include "links.h"
#include "suggester.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSaveFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const jsic::ClassificationTable &table()
{
    return jsic::builtInTable();
}

constexpr int scanLimit = TForm1::HitLimit + 1;
const QString nowhere = u"ＸＹＺ"_s; // occurs in no name and no description
const QString frequentName = u"業"_s;
const QString frequentDescription = u"、"_s;

void scanColumn(benchmark::State &state, const jsic::TextColumn *column, QString term)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(column->search(term, scanLimit));
}

void scanBytes(benchmark::State &state, const jsic::TextColumn *column, QString term)
{
    const ByteColumn bytes(*column);
    const QByteArray utf8 = term.toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes.search(std::string_view(utf8.constData(), utf8.size()), scanLimit));
}

// The window as a user has it: shown, painted, nothing selected.
struct Window
{
    TForm1 form{table()};
    QLineEdit *edit2 = form.findChild<QLineEdit *>(u"Edit2"_s);
    QTableWidget *list = form.findChild<QTableWidget *>(u"ListView1"_s);
    QTextEdit *pane = form.findChild<QTextEdit *>(u"RichEdit1"_s);
    QTreeView *tree = form.findChild<QTreeView *>(u"TreeView1"_s);

    Window()
    {
        form.show();
        QCoreApplication::processEvents();
    }
};

// A keystroke that makes the description box hold `term`: the search, the list refilled, the
// window repainted. Emptying the box in between is not counted.
void keystroke(benchmark::State &state, QString term)
{
    Window window;
    for (auto _ : state) {
        window.edit2->setText(term);
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.edit2->setText(QString());
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

int longestDescription()
{
    int longest = 0;
    for (int i = 1; i < table().EntryCount; ++i) {
        if (table().Descriptions[i].size() > table().Descriptions[longest].size())
            longest = i;
    }
    return longest;
}

// Selecting the hit with the longest description while the term occurs in it many times:
// loading, colouring and repainting the pane.
void showHit(benchmark::State &state)
{
    Window window;
    window.edit2->setText(frequentDescription);
    const std::vector<int> hits = table().Descriptions.search(frequentDescription, scanLimit);
    const auto row = std::find(hits.begin(), hits.end(), longestDescription()) - hits.begin();
    if (row == static_cast<qsizetype>(hits.size())) {
        state.SkipWithError("the longest description is not among the hits");
        return;
    }
    // Once before timing, so that every timed display starts from the same state.
    window.list->selectRow(static_cast<int>(row));
    window.list->clearSelection();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.list->selectRow(static_cast<int>(row));
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.list->clearSelection();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// Computed once: it reads every description.
int mostLinks()
{
    static const int entry = [] {
        int most = 0;
        size_t count = 0;
        for (int i = 0; i < table().EntryCount; ++i) {
            if (const size_t links = jsic::findLinks(table().Descriptions[i], table()).size(); links > count) {
                most = i;
                count = links;
            }
        }
        return most;
    }();
    return entry;
}

QModelIndex nodeOf(const Window &window, int entry)
{
    return static_cast<const ClassificationModel *>(window.tree->model())->indexOf(entry);
}

// Selecting the entry with the most links in the tree: the description loaded with its links
// drawn, and repainted.
void showLinks(benchmark::State &state)
{
    Window window;
    const QModelIndex source = nodeOf(window, mostLinks());
    const QModelIndex elsewhere = nodeOf(window, 0);
    for (auto _ : state) {
        window.tree->setCurrentIndex(source);
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.tree->setCurrentIndex(elsewhere);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// Clicking the first link of the entry with the most links: the target selected in the tree,
// its description loaded with its own links, and repainted.
void followLink(benchmark::State &state)
{
    Window window;
    const QModelIndex source = nodeOf(window, mostLinks());
    window.tree->setCurrentIndex(source);
    QCoreApplication::processEvents();
    const jsic::Link link = jsic::findLinks(window.pane->document()->toRawText(), table()).front();
    QTextCursor cursor(window.pane->document());
    cursor.setPosition(static_cast<int>(link.position + 1));
    const QPoint onLink = window.pane->cursorRect(cursor).center();
    if (window.pane->anchorAt(onLink).toInt() != link.entry) {
        state.SkipWithError("the link is not where it was looked for");
        return;
    }
    for (auto _ : state) {
        QTest::mouseClick(window.pane->viewport(), Qt::LeftButton, {}, onLink);
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.tree->setCurrentIndex(source);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// Queries of the kinds people type into "事業内容から探す", taken in turn.
const QStringList businessQueries{u"ラーメン屋"_s,      u"うちは小さな居酒屋をやっています"_s,
                                  u"ｺﾝﾋﾞﾆ"_s,           u"エアコンの取り付け工事"_s,
                                  u"used car dealer"_s, u"スマホアプリの開発"_s};

// A keystroke in "事業内容から探す" that makes the box hold a query: the ranking, the candidate
// list refilled, the window repainted. The index is built before timing; emptying the box in
// between is not counted.
void businessKeystroke(benchmark::State &state)
{
    Window window;
    auto *box = window.form.findChild<QLineEdit *>(u"BusinessEdit"_s);
    box->setText(businessQueries.front());
    box->clear();
    qsizetype turn = 0;
    for (auto _ : state) {
        box->setText(businessQueries[turn++ % businessQueries.size()]);
        QCoreApplication::processEvents();
        state.PauseTiming();
        box->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// Its floor: the candidate list filled with the rows of the same queries, ranked beforehand, and
// the window repainted.
void businessRefill(benchmark::State &state)
{
    Window window;
    auto *list = window.form.findChild<QTableWidget *>(u"CandidateList"_s);
    std::vector<QStringList> rows;
    for (const QString &query : businessQueries) {
        QStringList texts;
        for (const jsic::Candidate &c : jsic::builtInSuggester().suggest(query, 20).candidates)
            texts.append(table().nodeText(c.entry).toString());
        rows.push_back(texts);
    }
    list->show();
    list->raise();
    size_t turn = 0;
    for (auto _ : state) {
        const QStringList &texts = rows[turn++ % rows.size()];
        list->setRowCount(static_cast<int>(texts.size()));
        for (int r = 0; r < texts.size(); ++r)
            list->setItem(r, 0, new QTableWidgetItem(texts[r]));
        QCoreApplication::processEvents();
        state.PauseTiming();
        list->setRowCount(0);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The ranking alone, for the table's comparison.
void businessRank(benchmark::State &state)
{
    const jsic::Suggester &suggester = jsic::builtInSuggester();
    qsizetype turn = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(suggester.suggest(businessQueries[turn++ % businessQueries.size()], 20));
}

// Resident memory in kilobytes, from /proc.
double residentKilobytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = status.readAll();
    const qsizetype at = text.indexOf("VmRSS:");
    return at < 0 ? 0 : text.mid(at + 6).trimmed().split(' ').front().toDouble();
}

// A survey file of `records` answers of the kinds people write, numbered, in UTF-8.
QString writeSurveyFile(const QTemporaryDir &dir, int records)
{
    static const QStringList answers{u"ラーメン屋"_s,
                                     u"うちは小さな居酒屋をやっています"_s,
                                     u"歯科医院"_s,
                                     u"ｺﾝﾋﾞﾆ"_s,
                                     u"エアコンの取り付け工事"_s,
                                     u"中古車の販売"_s,
                                     u"used car dealer"_s,
                                     u"税理士事務所"_s,
                                     u"スマホアプリの開発"_s,
                                     u"老人ホームの運営"_s,
                                     u"美容室"_s,
                                     u"運送会社"_s,
                                     u"パン屋さん"_s,
                                     u"不動産の仲介をしています"_s,
                                     u"学習塾"_s,
                                     u"自動車整備工場"_s,
                                     u"建設業（とび・土工）"_s,
                                     u"ホームページ制作"_s,
                                     u"弁当屋"_s,
                                     u"クリーニング店"_s};
    const QString path = dir.filePath(u"survey.csv"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("番号,事業の内容,従業者数\r\n");
    for (int r = 0; r < records; ++r)
        file.write(
            jsic::csvRecord({QString::number(r + 1), answers[r % answers.size()], QString::number(r % 50)}).toUtf8());
    return path;
}

// Records a second: the file read, each answer coded (on `threads` threads, 0 for one per core),
// the output written; with `coding` false, the floor: the same reading and writing, the added
// columns left empty.
double codeFileRate(const QString &path, bool coding, int threads = 0)
{
    QElapsedTimer clock;
    clock.start();
    jsic::FileCodingOptions options;
    options.column = u"事業の内容"_s;
    options.force = true;
    options.threads = threads;
    const auto read = jsic::readSurveyFile(path, options);
    const auto &file = std::get<jsic::SurveyFile>(read);
    if (coding) {
        jsic::codeSurveyFile(file, jsic::builtInSuggester(), options);
    } else {
        jsic::AddedColumns added;
        added.header = jsic::codedColumns(options.top);
        added.fields = [&added](const QString &, int) { return QStringList(added.header.size(), QString()); };
        jsic::writeWithAddedColumns(file, options, u".coded.csv", added);
    }
    return double(file.records) * 1e9 / double(clock.nsecsElapsed());
}

// Floor of showing a hit: the same description put into a bare text pane in the same font, and
// painted.
void showPlainText(benchmark::State &state, int entry)
{
    QTextEdit pane;
    pane.setFont(fontchoice::gothic(13));
    pane.resize(519, 373);
    pane.show();
    const QString text = table().Descriptions[entry].toString();
    for (auto _ : state) {
        pane.setPlainText(text);
        QCoreApplication::processEvents();
        state.PauseTiming();
        pane.clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// Collects each benchmark's time per iteration, in nanoseconds, while printing as usual.
class Collector final : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> nanoseconds;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (!run.error_occurred)
                nanoseconds[run.benchmark_name()] = run.real_accumulated_time * 1e9 / double(run.iterations);
        }
    }
};

struct ProcessFigures
{
    double milliseconds = 0;       // median wall time from start to exit
    double peakKilobytes = 0;      // largest peak resident set seen
    double anonymousKilobytes = 0; // largest anonymous resident memory seen, with the window shown
    double widgetsKilobytes = 0;   // largest resident code of Qt Widgets seen, with the window shown
};

ProcessFigures runProbe(const char *path, int runs)
{
    std::vector<double> times;
    ProcessFigures figures;
    for (int k = 0; k < runs; ++k) {
        int output[2];
        if (pipe(output) != 0)
            return {};
        timespec start{}, end{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        const pid_t child = fork();
        if (child == 0) {
            dup2(output[1], STDOUT_FILENO);
            close(output[0]);
            close(output[1]);
            execl(path, path, static_cast<char *>(nullptr));
            _exit(127);
        }
        close(output[1]);
        std::string printed;
        char buffer[256];
        for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0;)
            printed.append(buffer, static_cast<size_t>(n));
        close(output[0]);
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        clock_gettime(CLOCK_MONOTONIC, &end);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "%s failed\n", path);
            return {};
        }
        times.push_back(double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6);
        figures.peakKilobytes = std::max(figures.peakKilobytes, double(usage.ru_maxrss));
        if (const size_t at = printed.find("RssAnon:"); at != std::string::npos)
            figures.anonymousKilobytes = std::max(figures.anonymousKilobytes, std::atof(printed.c_str() + at + 8));
        if (const size_t at = printed.find("RssQtWidgets:"); at != std::string::npos)
            figures.widgetsKilobytes = std::max(figures.widgetsKilobytes, std::atof(printed.c_str() + at + 13));
    }
    std::sort(times.begin(), times.end());
    figures.milliseconds = times[times.size() / 2];
    return figures;
}

// Pads UTF-8 text to `width` columns, a Japanese character taking two.
std::string padded(std::string_view text, size_t width)
{
    size_t columns = 0;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            columns += byte >= 0xE0 ? 2 : 1;
    }
    return std::string(text) + std::string(width > columns ? width - columns : 0, ' ');
}

// One row of the table: a figure, its floor, and whether it meets its target. A row without a
// target is there for comparison only.
struct Row
{
    const char *what;
    double value;
    double floor;
    const char *unit;
    const char *target; // as printed
    std::optional<bool> met;
};

void printTable(const std::vector<Row> &rows)
{
    std::printf("\n| %s | %13s | %13s | %6s | %-32s | %-4s |\n", padded("measure", 46).c_str(), "value", "floor",
                "ratio", "target", "met");
    std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(48, '-').c_str(), std::string(15, '-').c_str(),
                std::string(15, '-').c_str(), std::string(8, '-').c_str(), std::string(34, '-').c_str(),
                std::string(6, '-').c_str());
    for (const Row &row : rows) {
        std::printf("| %s | %10.3f %-2s | %10.3f %-2s | %6.2f | %-32s | %-4s |\n", padded(row.what, 46).c_str(),
                    row.value, row.unit, row.floor, row.unit, row.floor > 0 ? row.value / row.floor : 0.0, row.target,
                    !row.met   ? "-"
                    : *row.met ? "yes"
                               : "NO");
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    const jsic::TextColumn *names = &table().ItemNames;
    const jsic::TextColumn *descriptions = &table().Descriptions;
    benchmark::RegisterBenchmark("scan/names/nowhere", scanColumn, names, nowhere);
    benchmark::RegisterBenchmark("floor/names/nowhere", scanBytes, names, nowhere);
    benchmark::RegisterBenchmark("scan/names/frequent", scanColumn, names, frequentName);
    benchmark::RegisterBenchmark("floor/names/frequent", scanBytes, names, frequentName);
    benchmark::RegisterBenchmark("scan/descriptions/nowhere", scanColumn, descriptions, nowhere);
    benchmark::RegisterBenchmark("floor/descriptions/nowhere", scanBytes, descriptions, nowhere);
    benchmark::RegisterBenchmark("scan/descriptions/frequent", scanColumn, descriptions, frequentDescription);
    benchmark::RegisterBenchmark("floor/descriptions/frequent", scanBytes, descriptions, frequentDescription);
    benchmark::RegisterBenchmark("keystroke/nowhere", keystroke, nowhere);
    benchmark::RegisterBenchmark("keystroke/frequent", keystroke, frequentDescription);
    benchmark::RegisterBenchmark("hit/longest", showHit);
    benchmark::RegisterBenchmark("floor/hit/plain-text", showPlainText, longestDescription());
    benchmark::RegisterBenchmark("links/show", showLinks);
    benchmark::RegisterBenchmark("floor/links/plain-text", showPlainText, mostLinks());
    benchmark::RegisterBenchmark("links/follow", followLink);
    benchmark::RegisterBenchmark("floor/links/target-plain-text", showPlainText,
                                 jsic::findLinks(table().Descriptions[mostLinks()], table()).front().entry);

    // The business search's index is built when first needed; its time and memory, measured once.
    const double residentBefore = residentKilobytes();
    QElapsedTimer indexing;
    indexing.start();
    jsic::builtInSuggester();
    const double indexMilliseconds = double(indexing.nsecsElapsed()) / 1e6;
    const double indexKilobytes = residentKilobytes() - residentBefore;
    benchmark::RegisterBenchmark("business/keystroke", businessKeystroke);
    benchmark::RegisterBenchmark("floor/business/refill", businessRefill);
    benchmark::RegisterBenchmark("business/rank", businessRank);

    // Coding a survey file of 100,000 answers, once, after the index is built.
    const QTemporaryDir surveyDir;
    const QString survey = writeSurveyFile(surveyDir, 100000);
    // Each the better of two runs, so that a moment's load on the machine does not decide the ratio.
    const double oneCoreRate = std::max(codeFileRate(survey, true, 1), codeFileRate(survey, true, 1));
    const double codingRate = std::max(codeFileRate(survey, true), codeFileRate(survey, true));
    const double copyingRate = codeFileRate(survey, false);

    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    auto ns = [&collector](const char *name) { return collector.nanoseconds[name]; };

    const ProcessFigures program = runProbe(JSIC_STARTUP_PROBE, 15);
    const ProcessFigures empty = runProbe(JSIC_EMPTY_WINDOW_PROBE, 15);
    const ProcessFigures japanese = runProbe(JSIC_JAPANESE_TEXT_PROBE, 15);
    struct stat content
    {
    };
    stat(JSIC_CONTENT_FILE, &content);
    const double contentKilobytes = double(content.st_size) / 1024;

    // "Well under a frame" (16.7 ms at 60 Hz): at most half of one, so the action and the repaint
    // it starts fit into the same frame.
    const auto wellUnderAFrame = [](double milliseconds) { return milliseconds <= 8.0; };
    const auto withinRatio = [](double value, double floor, double ratio) { return value <= ratio * floor; };
    const auto microseconds = [&ns](const char *name) { return ns(name) / 1e3; };
    const auto milliseconds = [&ns](const char *name) { return ns(name) / 1e6; };
    // The window's tree, list, selector, splitter and text browser run Qt Widgets code that the
    // floor's label and text pane never touch; the pages of it that the program maps in are
    // measured, and allowed for beside the content.
    const double widgetCodeKilobytes = std::max(0.0, program.widgetsKilobytes - japanese.widgetsKilobytes);
    const double residentBound = (japanese.peakKilobytes + 3 * contentKilobytes + widgetCodeKilobytes) / 1024;
    const double anonymousBound = (japanese.anonymousKilobytes + 3 * contentKilobytes) / 1024;
    std::vector<Row> rows;
    // A benchmark left out by --benchmark_filter leaves its row out.
    const auto ran = [&collector](const char *name, const char *floorName) {
        return collector.nanoseconds.count(name) && collector.nanoseconds.count(floorName);
    };
    const auto scanRow = [&](const char *what, const char *name, const char *floorName) {
        if (!ran(name, floorName))
            return;
        const double value = microseconds(name);
        const double floor = microseconds(floorName);
        rows.push_back({what, value, floor, "us", "ratio <= 2", withinRatio(value, floor, 2)});
    };
    const auto actionRow = [&](const char *what, const char *name, const char *floorName) {
        if (!ran(name, floorName))
            return;
        const double value = milliseconds(name);
        rows.push_back(
            {what, value, milliseconds(floorName), "ms", "value <= 8 ms (half a frame)", wellUnderAFrame(value)});
    };
    scanRow("scan names, term nowhere", "scan/names/nowhere", "floor/names/nowhere");
    scanRow("scan names, \"業\" to the 201st hit", "scan/names/frequent", "floor/names/frequent");
    scanRow("scan descriptions, term nowhere", "scan/descriptions/nowhere", "floor/descriptions/nowhere");
    scanRow("scan descriptions, \"、\" to the 201st hit", "scan/descriptions/frequent", "floor/descriptions/frequent");
    actionRow("keystroke, description term nowhere", "keystroke/nowhere", "floor/descriptions/nowhere");
    actionRow("keystroke, \"、\" (201 rows)", "keystroke/frequent", "floor/descriptions/frequent");
    actionRow("show hit: longest description, \"、\" in red", "hit/longest", "floor/hit/plain-text");
    actionRow("show the entry with the most links", "links/show", "floor/links/plain-text");
    actionRow("follow a link", "links/follow", "floor/links/target-plain-text");
    actionRow("事業内容から探す: a query typed, 20 rows", "business/keystroke", "floor/business/refill");
    if (ran("business/rank", "floor/business/refill"))
        rows.push_back({"事業内容から探す: the ranking alone",
                        microseconds("business/rank"),
                        microseconds("floor/business/refill"),
                        "us",
                        "(comparison)",
                        {}});
    rows.push_back({"事業内容から探す: its index, built on first use", indexMilliseconds, 0, "ms", "(comparison)", {}});
    rows.push_back({"事業内容から探す: memory of its index", indexKilobytes / 1024, 0, "MB", "(comparison)", {}});
    rows.push_back({"code 100,000 answers on one core, floor: no coding", oneCoreRate, copyingRate, "/s",
                    "value >= 2,000 records a second", oneCoreRate >= 2000});
    rows.push_back({"code 100,000 answers on every core, floor: one core", codingRate, oneCoreRate, "/s",
                    "ratio >= 1.6 on two cores",
                    std::thread::hardware_concurrency() < 2 || codingRate >= 1.6 * oneCoreRate});
    rows.push_back({"start-up, floor: Japanese text", program.milliseconds, japanese.milliseconds, "ms", "ratio <= 1.5",
                    withinRatio(program.milliseconds, japanese.milliseconds, 1.5)});
    rows.push_back(
        {"start-up, floor: empty window", program.milliseconds, empty.milliseconds, "ms", "(comparison)", {}});
    rows.push_back({"peak resident memory, floor: Japanese text", program.peakKilobytes / 1024,
                    japanese.peakKilobytes / 1024, "MB", "<= floor + 3 x content + widgets",
                    program.peakKilobytes / 1024 <= residentBound});
    rows.push_back({"peak resident memory, floor: empty window",
                    program.peakKilobytes / 1024,
                    empty.peakKilobytes / 1024,
                    "MB",
                    "(comparison)",
                    {}});
    rows.push_back({"anonymous memory, floor: Japanese text", program.anonymousKilobytes / 1024,
                    japanese.anonymousKilobytes / 1024, "MB", "value <= floor + 3 x content",
                    program.anonymousKilobytes / 1024 <= anonymousBound});
    rows.push_back({"anonymous memory, floor: empty window",
                    program.anonymousKilobytes / 1024,
                    empty.anonymousKilobytes / 1024,
                    "MB",
                    "(comparison)",
                    {}});
    printTable(rows);

    std::printf("\ncontent file: %.0f kB; Qt Widgets code beyond the floor's: %.1f MB\n", contentKilobytes,
                widgetCodeKilobytes / 1024);
    std::printf("bounds: %.1f MB resident (floor + 3 x content + widgets), %.1f MB anonymous (floor + 3 x content)\n",
                residentBound, anonymousBound);
    const auto missed = std::count_if(rows.begin(), rows.end(), [](const Row &row) { return row.met == false; });
    const auto targets = std::count_if(rows.begin(), rows.end(), [](const Row &row) { return row.met.has_value(); });
    std::printf("targets missed: %ld of %ld\n", static_cast<long>(missed), static_cast<long>(targets));
    return 0;
}
