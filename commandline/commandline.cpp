/*
 * Runs the commands that need no display, all in one pattern: each builds its own
 * QCommandLineParser, checks the options, and returns 2 with the usage line on a misuse or 1 when
 * a file cannot be read or written. It then hands the real work to a jsic function. Shared helpers
 * give the program name, the --encoding option and a guard for SIGINT and SIGTERM. The signal
 * handler only sets a flag, which the progress callbacks of code and convert poll and answer with
 * false; the command then exits with 128 plus the signal number. review alone returns an opened
 * Review in place of a status.
 */
#include "commandline.h"

#include "classificationtable.h"
#include "codingreference.h"
#include "conversion.h"
#include "filecoding.h"
#include "previousrevision.h"
#include "review.h"
#include "suggestcommand.h"
#include "suggester.h"
#include "tablewriter.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <optional>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace commandline {

namespace {

// The name shown in every usage, help and error line, fixed at build time by the JSIC_PROGRAM
// macro.
QString programName()
{
    return QStringLiteral(JSIC_PROGRAM);
}

// Shared by code, reference, review and convert; suggest builds its own option with the same names
// and text.
const QCommandLineOption helpOption({u"h"_s, u"help"_s}, u"この説明を表示します (show this help)"_s);

// The default "auto" means parser.value always yields a string for csvEncodingNamed to check, even
// when the option is absent.
QCommandLineOption encodingOption(const QString &description)
{
    return QCommandLineOption(u"encoding"_s, description, u"auto|utf-8|cp932"_s, u"auto"_s);
}

// SIGINT (Ctrl+C) and SIGTERM while a file is written: the run stops at the next few records and
// removes its temporary file, as a cancelled run does, instead of dying with it half written.
volatile std::sig_atomic_t interruption = 0;

// Only records which signal came; the actual stopping happens wherever interrupted() is polled.
extern "C" void interrupt(int signal)
{
    interruption = signal;
}

bool interrupted()
{
    return interruption != 0;
}

// Installs the handler for its lifetime and puts back the earlier handlers when destroyed, so
// Ctrl+C acts normally outside a file write. Copying is deleted so that the saved handlers are
// restored exactly once.
class InterruptGuard
{
public:
    InterruptGuard()
    {
        // Clears a signal left from an earlier guard in the same process, so it cannot cancel this
        // run.
        interruption = 0;
        m_int = std::signal(SIGINT, interrupt);
        m_term = std::signal(SIGTERM, interrupt);
    }
    ~InterruptGuard()
    {
        std::signal(SIGINT, m_int);
        std::signal(SIGTERM, m_term);
    }
    InterruptGuard(const InterruptGuard &) = delete;
    InterruptGuard &operator=(const InterruptGuard &) = delete;

private:
    void (*m_int)(int) = nullptr;
    void (*m_term)(int) = nullptr;
};

// The shell's status for a run ended by a signal: 128 and its number.
int interruptedStatus(const QString &program, const QString &command)
{
    std::fprintf(stderr, "%s %s: interrupted; nothing written\n", qPrintable(program), qPrintable(command));
    // SIGINT, number 2 on POSIX systems, gives 130.
    return 128 + interruption;
}

QString encodingError(const QString &value)
{
    return u"--encoding takes auto, utf-8 or cp932, not '%1'"_s.arg(value);
}

} // namespace

// `jsic-browser suggest [--top N] [FILE]`: see writeSuggestions. Needs no display.
int suggest(const QStringList &arguments, const Data &data)
{
    const QString program = programName();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"事業内容の文から産業分類の候補を出します (industries for a business described in your own words)"_s);
    // A local help option, not the shared helpOption, with the same names.
    const QCommandLineOption help({u"h"_s, u"help"_s}, u"この説明を表示します (show this help)"_s);
    const QCommandLineOption top(u"top"_s, u"候補の数 1～20、既定 5 (candidates per line, 1 to 20, default 5)"_s,
                                 u"N"_s, u"5"_s);
    parser.addOptions({help, top});
    parser.addPositionalArgument(
        u"FILE"_s, u"一行に一つの文、なければ標準入力 (one text a line; standard input without it)"_s, u"[FILE]"_s);
    const QString usage = u"usage: %1 suggest [--top N] [FILE]"_s.arg(program);
    // Status 2 marks bad arguments, as opposed to the status 1 returned below for an input that
    // cannot be opened.
    const auto fail = [&](const QString &message) {
        std::fprintf(stderr, "%s suggest: %s\n%s\n", qPrintable(program), qPrintable(message), qPrintable(usage));
        return 2;
    };
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (parser.isSet(help)) {
        // Puts the program and subcommand in place of the "<executable_name>" placeholder, so the
        // help's usage line reads as the command is really typed.
        std::fputs(qPrintable(parser.helpText().replace(u"<executable_name>"_s, program + u" suggest"_s)), stdout);
        return 0;
    }
    bool number = false;
    // A non-number or an empty value leaves `number` false; "0" or "21" fails the 1 to MaxTop (20)
    // range check.
    const int count = parser.value(top).toInt(&number);
    if (!number || count < 1 || count > jsic::MaxTop)
        return fail(u"--top takes a number from 1 to %1, not '%2'"_s.arg(jsic::MaxTop).arg(parser.value(top)));
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return fail(u"one FILE at most"_s);

    QFile input;
    // Without FILE, standard input is wrapped in a QFile so writeSuggestions reads it like any
    // other device.
    if (files.isEmpty()) {
        if (!input.open(stdin, QIODevice::ReadOnly))
            return fail(u"cannot read standard input"_s);
    } else {
        input.setFileName(files.constFirst());
        if (!input.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s suggest: %s: %s\n", qPrintable(program), qPrintable(files.constFirst()),
                         qPrintable(input.errorString()));
            // The arguments were fine but the file was not, hence 1 rather than 2.
            return 1;
        }
    }
    QFile output;
    QFile errors;
    // stderr is wrapped as well, because writeSuggestions writes its per-line notes to a
    // QIODevice.
    if (!output.open(stdout, QIODevice::WriteOnly) || !errors.open(stderr, QIODevice::WriteOnly))
        return 1;
    jsic::writeSuggestions(input, output, errors, count, data.suggester());
    // Flushing first makes a write fault still held in the buffer show up in error() and so in the
    // exit status.
    output.flush();
    return output.error() == QFileDevice::NoError ? 0 : 1;
}

// `jsic-browser code [--column NAME|NUMBER] [--output FILE] [--force] [--encoding auto|utf-8|cp932]
// [--threshold X] [--top N] [--reference REF.csv] INPUT.csv`: see jsic::codeSurveyFile. Needs no
// display.
int code(const QStringList &arguments, const Data &data)
{
    const QString program = programName();
    QCommandLineParser parser;
    parser.setApplicationDescription(u"調査票の「事業の内容」の列を産業分類で符号化します "
                                     u"(codes a column of a CSV file with industry codes)"_s);
    const QCommandLineOption column(u"column"_s,
                                    u"符号化する列: 見出しの名前か 1 からの番号 (the column: header name or number)"_s,
                                    u"NAME|NUMBER"_s);
    const QCommandLineOption output(u"output"_s,
                                    u"出力ファイル、既定は NAME.coded.csv。.xlsx なら Excel ブック (the output file; "
                                    u"NAME.xlsx: an Excel workbook)"_s,
                                    u"FILE"_s);
    const QCommandLineOption force(u"force"_s, u"既存の出力を置き換えます (replace an existing output)"_s);
    const QCommandLineOption encoding =
        encodingOption(u"入力の文字コード: auto, utf-8, cp932 (the input's encoding)"_s);
    const QCommandLineOption threshold(
        u"threshold"_s,
        u"自動で符号化する最小の確実度 0～1、既定 %1 (the least certainty coded automatically)"_s.arg(
            jsic::DefaultAutomaticCertainty),
        u"X"_s, QString::number(jsic::DefaultAutomaticCertainty));
    const QCommandLineOption top(u"top"_s, u"候補の数 1～20、既定 3 (candidates per record, 1 to 20)"_s, u"N"_s,
                                 u"3"_s);
    const QCommandLineOption reference(
        u"reference"_s, u"符号化辞書: 同じ事業の内容はそのコードにします (a coding reference, applied first)"_s,
        u"REF.csv"_s);
    parser.addOptions({helpOption, column, output, force, encoding, threshold, top, reference});
    parser.addPositionalArgument(u"INPUT.csv"_s, u"見出し行のある CSV ファイル (a CSV file with a header line)"_s);
    const QString usage =
        u"usage: %1 code [--column NAME|NUMBER] [--output FILE] [--force] "
        u"[--encoding auto|utf-8|cp932] [--threshold X] [--top N] [--reference REF.csv] INPUT.csv"_s.arg(program);
    const auto fail = [&](const QString &message) {
        std::fprintf(stderr, "%s code: %s\n%s\n", qPrintable(program), qPrintable(message), qPrintable(usage));
        return 2;
    };
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (parser.isSet(helpOption)) {
        std::fputs(qPrintable(parser.helpText().replace(u"<executable_name>"_s, program + u" code"_s)), stdout);
        return 0;
    }
    jsic::FileCodingOptions options;
    options.column = parser.value(column);
    options.output = parser.value(output);
    options.force = parser.isSet(force);
    // An unknown name gives an empty result and a usage failure.
    if (const auto named = jsic::csvEncodingNamed(parser.value(encoding)))
        options.encoding = *named;
    else
        return fail(encodingError(parser.value(encoding)));
    bool valid = false;
    options.threshold = parser.value(threshold).toDouble(&valid);
    if (!valid || !std::isfinite(options.threshold) || options.threshold < 0)
        return fail(u"--threshold takes a number of 0 or more, not '%1'"_s.arg(parser.value(threshold)));
    options.top = parser.value(top).toInt(&valid);
    if (!valid || options.top < 1 || options.top > jsic::MaxTop)
        return fail(u"--top takes a number from 1 to %1, not '%2'"_s.arg(jsic::MaxTop).arg(parser.value(top)));
    if (parser.positionalArguments().size() != 1)
        return fail(u"one INPUT.csv expected"_s);
    const QString input = parser.positionalArguments().constFirst();

    // Kept in this scope because options.reference only points at it; it must outlive
    // codeSurveyFile below.
    std::optional<jsic::CodingReference> references;
    if (parser.isSet(reference)) {
        auto read = jsic::CodingReference::read(parser.value(reference), data.table());
        // read holds either the loaded reference or the fault that stopped reading it.
        if (const jsic::FileFault *fault = std::get_if<jsic::FileFault>(&read)) {
            std::fprintf(stderr, "%s code: %s\n", qPrintable(program), qPrintable(fault->english));
            return 1;
        }
        references = std::move(std::get<jsic::CodingReference>(read));
        options.reference = &*references;
    }
    const auto read = jsic::readSurveyFile(input, options);
    if (const jsic::FileFault *fault = std::get_if<jsic::FileFault>(&read)) {
        std::fprintf(stderr, "%s code: %s\n", qPrintable(program), qPrintable(fault->english));
        return 1;
    }
    const jsic::SurveyFile &file = std::get<jsic::SurveyFile>(read);
    // With auto, the encoding the file was read as goes to stderr, so a wrong guess can be
    // noticed.
    if (options.encoding == jsic::CsvEncoding::Auto)
        std::fprintf(stderr, "%s: read as %s\n", qPrintable(input),
                     file.encoding == jsic::CsvEncoding::Cp932 ? "CP932 (Shift_JIS)" : "UTF-8");

    // On a terminal, a line of progress now and then: records done, rate, time left.
    const bool terminal = isatty(fileno(stderr));
    // Times both the throttle between progress lines and the rate shown.
    QElapsedTimer clock;
    clock.start();
    // The elapsed time at which the last progress line was printed.
    qint64 shown = 0;
    // Made just before coding so the handlers cover only codeSurveyFile. They are restored when
    // code returns.
    const InterruptGuard interrupts;
    // Returning false asks codeSurveyFile to stop. Lines come at most every 200 ms, but the final
    // one (done == total) always prints; for example, 500 of 1000 done after 3000 ms shows 167 a
    // second and 3 s left.
    const auto progress = [&](int done, int total) {
        if (interrupted())
            return false;
        if (!terminal || (clock.elapsed() - shown < 200 && done < total))
            return true;
        shown = clock.elapsed();
        // The floor of 1 ms avoids dividing by zero on a first call, and the floor of 1.0 below
        // does the same for the time left while nothing is done yet.
        const double rate = done * 1000.0 / std::max<qint64>(1, clock.elapsed());
        // The carriage return rewrites the same terminal line; the trailing spaces cover what
        // remains of a longer earlier line.
        std::fprintf(stderr, "\r%d / %d records, %.0f a second, %.0f s left   ", done, total, rate,
                     (total - done) / std::max(rate, 1.0));
        // The newline comes only after the last record, so the summary starts on its own line.
        if (done == total)
            std::fputc('\n', stderr);
        return true;
    };
    const auto coded = jsic::codeSurveyFile(file, data.suggester(), options, progress);
    // Checked before the result, so a cancelled run always exits with 128 plus the signal,
    // whatever codeSurveyFile returned.
    if (interrupted())
        return interruptedStatus(program, u"code"_s);
    if (const jsic::FileFault *fault = std::get_if<jsic::FileFault>(&coded)) {
        std::fprintf(stderr, "%s code: %s\n", qPrintable(program), qPrintable(fault->english));
        return 1;
    }
    const jsic::FileCodingSummary &summary = std::get<jsic::FileCodingSummary>(coded);
    // The summary goes to stderr, as does the rest of this command's output.
    std::fprintf(stderr, "%s\n", qPrintable(jsic::summaryLine(summary)));
    return 0;
}

// `jsic-browser reference [--column NAME|NUMBER] [--code-column NAME|NUMBER] [--encoding ...]
// CODED.csv REF.csv`: takes the answers of a coded file with their codes into a coding reference,
// made where it does not exist yet; see jsic::importCodedFile.
int reference(const QStringList &arguments, const Data &data)
{
    const QString program = programName();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"符号化済みのファイルの事業の内容とコードを符号化辞書に取り込みます。code --reference で使います "
        u"(takes a coded file's answers and codes into a coding reference for code --reference)"_s);
    const QCommandLineOption column(u"column"_s, u"事業の内容の列: 見出しの名前か 1 からの番号 (the answers' column)"_s,
                                    u"NAME|NUMBER"_s);
    const QCommandLineOption codeColumn(
        u"code-column"_s, u"コードの列、既定は 確定コード か 産業分類コード (the codes' column)"_s, u"NAME|NUMBER"_s);
    const QCommandLineOption encoding =
        encodingOption(u"入力の文字コード: auto, utf-8, cp932 (the input's encoding)"_s);
    parser.addOptions({helpOption, column, codeColumn, encoding});
    parser.addPositionalArgument(u"CODED.csv"_s, u"符号化済みの CSV ファイル (a coded CSV file)"_s);
    parser.addPositionalArgument(u"REF.csv"_s, u"符号化辞書、なければ作ります (the reference, made if missing)"_s);
    const QString usage = u"usage: %1 reference [--column NAME|NUMBER] [--code-column NAME|NUMBER] "
                          u"[--encoding auto|utf-8|cp932] CODED.csv REF.csv"_s.arg(program);
    const auto fail = [&](const QString &message) {
        std::fprintf(stderr, "%s reference: %s\n%s\n", qPrintable(program), qPrintable(message), qPrintable(usage));
        return 2;
    };
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (parser.isSet(helpOption)) {
        std::fputs(qPrintable(parser.helpText().replace(u"<executable_name>"_s, program + u" reference"_s)), stdout);
        return 0;
    }
    // The encoding is checked before the file count, so a bad value is reported first.
    const auto named = jsic::csvEncodingNamed(parser.value(encoding));
    if (!named)
        return fail(encodingError(parser.value(encoding)));
    const QStringList files = parser.positionalArguments();
    if (files.size() != 2)
        return fail(u"CODED.csv and REF.csv expected"_s);
    // File faults exit with 1, separate from fail's 2 for misuse.
    const auto failed = [&](const jsic::FileFault &fault) {
        std::fprintf(stderr, "%s reference: %s\n", qPrintable(program), qPrintable(fault.english));
        return 1;
    };
    // files[1] is REF.csv; readOrStart gives a reference to fill even when that file is not there
    // yet.
    auto read = jsic::CodingReference::readOrStart(files[1], data.table());
    if (const jsic::FileFault *fault = std::get_if<jsic::FileFault>(&read))
        return failed(*fault);
    jsic::CodingReference &references = std::get<jsic::CodingReference>(read);
    // Fills the reference in memory only; save is reached only after the import succeeds.
    const auto imported = jsic::importCodedFile(references, files[0], parser.value(column), parser.value(codeColumn),
                                                data.table(), *named);
    if (const jsic::FileFault *fault = std::get_if<jsic::FileFault>(&imported))
        return failed(*fault);
    // An empty result means the reference was written.
    if (const auto fault = references.save())
        return failed(*fault);
    const jsic::ReferenceImport &summary = std::get<jsic::ReferenceImport>(imported);
    // The summary counts come from the import; the total is the reference's size after it.
    std::fprintf(stderr, "%d answers taken (%d new, %d with another code); %s holds %d answers\n", summary.answers,
                 summary.added, summary.changed, qPrintable(files[1]), references.size());
    return 0;
}

// Parses like the other commands but hands back the opened Review for the window; the int
// alternatives are 0 for help, 2 for misuse and 1 for a file fault.
std::variant<std::unique_ptr<jsic::Review>, int> review(const QStringList &arguments, const Data &data)
{
    const QString program = programName();
    QCommandLineParser parser;
    parser.setApplicationDescription(u"符号化したファイルの要確認の記録を一件ずつ確認します。決定は NAME.reviewed.csv "
                                     u"に書き込みます (reviews a coded file in the window)"_s);
    const QCommandLineOption column(u"column"_s, u"事業の内容の列: 見出しの名前か 1 からの番号 (the answers' column)"_s,
                                    u"NAME|NUMBER"_s);
    const QCommandLineOption reference(
        u"reference"_s, u"決定を書き込む符号化辞書、なければ作ります (the coding reference decisions go into)"_s,
        u"REF.csv"_s);
    parser.addOptions({helpOption, column, reference});
    parser.addPositionalArgument(u"CODED.csv"_s, u"code で符号化した CSV ファイル (a file coded by code)"_s);
    const QString usage = u"usage: %1 review [--column NAME|NUMBER] [--reference REF.csv] CODED.csv"_s.arg(program);
    const auto fail = [&](const QString &message) {
        std::fprintf(stderr, "%s review: %s\n%s\n", qPrintable(program), qPrintable(message), qPrintable(usage));
        return 2;
    };
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (parser.isSet(helpOption)) {
        std::fputs(qPrintable(parser.helpText().replace(u"<executable_name>"_s, program + u" review"_s)), stdout);
        return 0;
    }
    if (parser.positionalArguments().size() != 1)
        return fail(u"one CODED.csv expected"_s);
    const auto failed = [&](const jsic::FileFault &fault) {
        std::fprintf(stderr, "%s review: %s\n", qPrintable(program), qPrintable(fault.english));
        return 1;
    };
    auto opened = jsic::Review::open(parser.positionalArguments().constFirst(), parser.value(column), data.table());
    if (const jsic::FileFault *fault = std::get_if<jsic::FileFault>(&opened))
        return failed(*fault);
    // Moved out of the variant into a unique_ptr, the form the caller receives.
    auto review = std::make_unique<jsic::Review>(std::move(std::get<jsic::Review>(opened)));
    if (parser.isSet(reference)) {
        auto read = jsic::CodingReference::readOrStart(parser.value(reference), data.table());
        if (const jsic::FileFault *fault = std::get_if<jsic::FileFault>(&read))
            return failed(*fault);
        // The reference is attached only after the coded file opened; a fault reading it ends the
        // command before any window.
        review->useReference(std::move(std::get<jsic::CodingReference>(read)));
    }
    return review;
}

// `jsic-browser convert [--column NAME|NUMBER] [--output FILE] [--force] [--encoding ...] [FILE]`:
// codes of the previous revision, one a line (standard input without FILE) or a column of a CSV
// file, with what became of each.
int convert(const QStringList &arguments, const Data &data)
{
    const QString program = programName();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"前の改定（第13回）の分類コードが今どの分類に当たるかを示します。対応はコードと名称の比較による推定で、"
        u"公式の対応表ではありません (what the previous revision's codes became; inferred, not the official table)"_s);
    const QCommandLineOption column(u"column"_s, u"CSV のコードの列: 見出しの名前か 1 からの番号 (the CSV column)"_s,
                                    u"NAME|NUMBER"_s);
    const QCommandLineOption output(u"output"_s,
                                    u"CSV の出力ファイル、既定は NAME.converted.csv。.xlsx なら Excel ブック "
                                    u"(the output file; NAME.xlsx: an Excel workbook)"_s,
                                    u"FILE"_s);
    const QCommandLineOption force(u"force"_s, u"既存の出力を置き換えます (replace an existing output)"_s);
    const QCommandLineOption encoding = encodingOption(u"CSV の文字コード: auto, utf-8, cp932 (the CSV's encoding)"_s);
    parser.addOptions({helpOption, column, output, force, encoding});
    parser.addPositionalArgument(
        u"FILE"_s, u"一行に一つのコード、または CSV ファイル (one code a line, or a CSV file)"_s, u"[FILE]"_s);
    const QString usage = u"usage: %1 convert [--column NAME|NUMBER] [--output FILE] [--force] "
                          u"[--encoding auto|utf-8|cp932] [FILE]"_s.arg(program);
    const auto fail = [&](const QString &message) {
        std::fprintf(stderr, "%s convert: %s\n%s\n", qPrintable(program), qPrintable(message), qPrintable(usage));
        return 2;
    };
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (parser.isSet(helpOption)) {
        std::fputs(qPrintable(parser.helpText().replace(u"<executable_name>"_s, program + u" convert"_s)), stdout);
        return 0;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return fail(u"one FILE at most"_s);
    const auto named = jsic::csvEncodingNamed(parser.value(encoding));
    if (!named)
        return fail(encodingError(parser.value(encoding)));
    // CSV mode comes from --column or a FILE ending in .csv in any case: "codes.CSV" is read as
    // CSV, while "codes.txt" or standard input is read as one code a line.
    const bool csv =
        parser.isSet(column) || (!files.isEmpty() && files.front().endsWith(u".csv"_s, Qt::CaseInsensitive));
    // These options only make sense when writing a CSV file, so line mode refuses them rather than
    // ignoring them.
    if (!csv && (parser.isSet(output) || parser.isSet(force) || parser.isSet(encoding)))
        return fail(u"--output, --force and --encoding are for a CSV file; codes one a line go to standard output"_s);
    const jsic::PreviousRevision &previous = data.previous();
    const jsic::ClassificationTable &table = data.table();
    // Binds the table and suggester so both modes produce the same conversion columns for an item.
    const auto fieldsOf = [&](const jsic::PreviousRevision::Item &item) {
        return jsic::conversionFields(item, table, data.suggester());
    };
    const QStringList conversionColumns = jsic::conversionColumns();

    if (csv) {
        // readSurveyFile takes a path, so CSV mode needs a FILE.
        if (files.isEmpty())
            return fail(u"a CSV file is read from a FILE, not from standard input"_s);
        jsic::FileCodingOptions options;
        options.column = parser.value(column);
        options.output = parser.value(output);
        options.force = parser.isSet(force);
        options.encoding = *named;
        const auto read = jsic::readSurveyFile(files.front(), options);
        if (const jsic::FileFault *fault = std::get_if<jsic::FileFault>(&read)) {
            std::fprintf(stderr, "%s convert: %s\n", qPrintable(program), qPrintable(fault->english));
            return 1;
        }
        const jsic::SurveyFile &file = std::get<jsic::SurveyFile>(read);
        jsic::AddedColumns added;
        added.header = conversionColumns;
        // For each record's code, the added fields. An unknown code is reported with the file's
        // line, and its fields are left empty in the same count, so every row keeps the header's
        // width.
        added.fields = [&](const QString &code, int line) {
            const int index = previous.indexOfCode(code);
            if (index < 0) {
                std::fprintf(stderr, "%s:%d: not a code of the previous revision: %s\n", qPrintable(files.front()),
                             line, qPrintable(code));
                return QStringList(conversionColumns.size(), QString());
            }
            return fieldsOf(previous.item(index));
        };
        int row = 0;
        // Counts rows written, for the closing message.
        added.written = [&row](const QStringList &) { ++row; };
        const InterruptGuard interrupts;
        // The progress callback ignores the counts and only stops the write on an interrupt.
        const auto written = jsic::writeWithAddedColumns(file, options, u".converted.csv", added,
                                                         [](int, int) { return !interrupted(); });
        if (interrupted())
            return interruptedStatus(program, u"convert"_s);
        if (const jsic::FileFault *fault = std::get_if<jsic::FileFault>(&written)) {
            std::fprintf(stderr, "%s convert: %s\n", qPrintable(program), qPrintable(fault->english));
            return 1;
        }
        // The first alternative of the result is the name written to.
        std::fprintf(stderr, "%d records; written to %s\n", row, qPrintable(std::get<0>(written)));
        return 0;
    }

    QFile input;
    // The comma operator sets the file name before opening it, so both inputs share one failure
    // branch.
    if (files.isEmpty() ? !input.open(stdin, QIODevice::ReadOnly)
                        : (input.setFileName(files.front()), !input.open(QIODevice::ReadOnly))) {
        std::fprintf(stderr, "%s convert: %s: %s\n", qPrintable(program),
                     qPrintable(files.isEmpty() ? u"standard input"_s : files.front()),
                     qPrintable(input.errorString()));
        return 1;
    }
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 1;
    jsic::TableWriter writer(out, jsic::TableFormat::Tsv);
    int number = 0;
    // readLine returns empty only at the end of input; a blank line still holds its newline and
    // does not end the loop.
    for (QByteArray line = input.readLine(); !line.isEmpty(); line = input.readLine()) {
        ++number;
        // Strips any mix of trailing LF and CR, so both CR LF and LF line endings work.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // The text passes through tsvField before the lookup, so the lookup and the echoed field
        // see the same form.
        const QString text = jsic::tsvField(QString::fromUtf8(line));
        const int index = previous.indexOfCode(text);
        QStringList fields{text};
        if (index < 0) {
            std::fprintf(stderr, "line %d: not a code of the previous revision; kept as it is\n", number);
            // An unknown code keeps its text as given, padded with empty fields to the full width.
            fields += QStringList(conversionColumns.size(), QString());
        } else {
            // A known code is echoed in the stored item's form, not as typed.
            fields = QStringList{previous.item(index).code.toString()} + fieldsOf(previous.item(index));
        }
        writer.write(fields);
    }
    // Both the device flush and the writer's own failure flag are checked, so a failed write
    // yields 1.
    if (!out.flush() || writer.failed()) {
        std::fprintf(stderr, "%s convert: standard output: %s\n", qPrintable(program), qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}

} // namespace commandline
