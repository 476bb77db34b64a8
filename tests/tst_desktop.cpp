/*
 * Runs the built program as separate processes and checks it from outside. A staged `cmake
 * --install` must produce a desktop entry, AppStream metainfo and an icon that external validators
 * accept and that all name the same application id. The command line is checked by exit code and
 * by regular expressions over both output streams, run without any display. Every child except the
 * signal and full-disk cases goes through run, so a timeout or crash shows up as exit code -1.
 */
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

// A default-constructed Run has exitCode -1, which no row expects, so a child that hung or crashed
// fails the exit-code comparison.
struct Run
{
    int exitCode = -1;
    QString output; // standard output
    QString errors; // standard error
};

// Waits up to 60 seconds and returns a default Run on a timeout or abnormal exit. Both streams are
// read only once the process has ended, and are decoded as UTF-8.
Run run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Gives an empty string when the file cannot be opened, so a missing file fails the contains
// checks that follow rather than aborting the test.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The program as a desktop application: what `cmake --install` stages, and the command line.
class TestDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stagesAnInstall();
    void readsTheCommandLine_data();
    void readsTheCommandLine();
    void stopsOnASignal();
    void failsOnAFullOutput();
};

void TestDesktop::stagesAnInstall()
{
    QTemporaryDir stage;
    QVERIFY(stage.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // DESTDIR puts every installed file under the temporary stage while the prefix stays
    // /opt/jsic, so each expected path is the stage path followed by the prefix.
    environment.insert(u"DESTDIR"_s, stage.path());
    const Run install =
        run(QStringLiteral(JSIC_CMAKE_COMMAND),
            {u"--install"_s, QStringLiteral(JSIC_BUILD_DIR), u"--prefix"_s, u"/opt/jsic"_s}, environment);
    QVERIFY2(install.exitCode == 0, qPrintable(install.errors));

    const QString id = QStringLiteral(JSIC_APP_ID);
    const QString share = stage.path() + u"/opt/jsic/share/"_s;
    const QString desktop = share + u"applications/"_s + id + u".desktop"_s;
    const QString icon = share + u"icons/hicolor/scalable/apps/"_s + id + u".svg"_s;
    const QString metainfo = share + u"metainfo/"_s + id + u".metainfo.xml"_s;
    for (const QString &file : {stage.path() + u"/opt/jsic/bin/jsic-browser"_s, desktop, icon, metainfo})
        QVERIFY2(QFile::exists(file), qPrintable(file));

    const Run desktopCheck = run(u"desktop-file-validate"_s, {desktop}, QProcessEnvironment::systemEnvironment());
    // The validator must print nothing at all as well as exit with 0, so any message it writes
    // fails the check. A missing tool gives -1 from run, which is why the hint is added.
    QVERIFY2(desktopCheck.exitCode == 0 && desktopCheck.output.isEmpty() && desktopCheck.errors.isEmpty(),
             qPrintable(desktopCheck.output + desktopCheck.errors + u" (is desktop-file-utils installed?)"_s));
    const Run metainfoCheck =
        run(u"appstreamcli"_s, {u"validate"_s, u"--no-net"_s, metainfo}, QProcessEnvironment::systemEnvironment());
    QVERIFY2(metainfoCheck.exitCode == 0, qPrintable(metainfoCheck.output + metainfoCheck.errors));

    // The three files name the one application id.
    const QString entry = readText(desktop);
    // The line breaks on both sides make this a whole-line match, so an Icon value that only
    // begins with the id does not pass.
    QVERIFY(entry.contains(u"\nIcon="_s + id + u'\n'));
    QVERIFY(entry.contains(u"\nExec=jsic-browser\n"_s));
    // Takes the text of every id and launchable element at any depth. The comparison needs exactly
    // one id, so a second id anywhere in the document fails it.
    QXmlStreamReader xml(readText(metainfo));
    QStringList ids;
    QString launchable;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"id"_s)
            ids.append(xml.readElementText());
        else if (xml.name() == u"launchable"_s)
            launchable = xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(ids, QStringList{id});
    QCOMPARE(launchable, id + u".desktop"_s);

    QImageReader svg(icon, "svg");
    const QImage image = svg.read();
    // A null image usually means Qt's SVG image plugin is absent, hence the hint. No scaled size
    // is set, so the size read is the one the icon declares.
    QVERIFY2(!image.isNull(), qPrintable(svg.errorString() + u" (is libqt6svg6 installed?)"_s));
    QCOMPARE(image.size(), QSize(64, 64));
}

void TestDesktop::readsTheCommandLine_data()
{
    // Each row gives the arguments, the expected exit code and a pattern for each stream. A
    // pattern of ^$ demands an empty stream.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // a pattern for standard output
    QTest::addColumn<QString>("errors"); // a pattern for standard error

    QTest::newRow("version") << QStringList{u"--version"_s} << 0 << u"^jsic-browser \\d+\\.\\d+\\n$"_s << u"^$"_s;
    QTest::newRow("help") << QStringList{u"--help"_s} << 0 << u"^Usage: jsic-browser \\[options\\]\\n.*--version"_s
                          << u"^$"_s;
    QTest::newRow("unknown option")
        << QStringList{u"--colour"_s} << 2 << u"^$"_s
        << u"^jsic-browser: Unknown option 'colour'\\.\\nUsage: jsic-browser \\[options\\]\\n$"_s;
    // One line out for every line in; a line that is no old code is kept, and named.
    QTest::newRow("convert, one line per input line")
        << QStringList{u"convert"_s, QStringLiteral(JSIC_FIXTURES_DIR "/previous-codes.txt")} << 0
        << u"^1024\\t蒸留酒・混成酒製造業\\t別の産業に再使用\\t[0-9 ]+\\t[^\\t\\n]+\\t推定\\n"
           u"xyz\\t\\t\\t\\t\\t\\n\\t\\t\\t\\t\\t\\n"
           u"5898\\t乾物小売業\\t廃止\\t[0-9 ]+\\t[^\\t\\n]+\\t推定\\n"
           u"1024\\t蒸留酒・混成酒製造業\\t[^\\n]+\\n$"_s
        << u"^line 2: not a code of the previous revision; kept as it is\\n"
           u"line 3: not a code of the previous revision; kept as it is\\n$"_s;
    // Only the start of standard error is pinned, because the rest is the system's own message for
    // the missing file.
    QTest::newRow("code, a file that is not there") << QStringList{u"code"_s, u"/nonexistent/answers.csv"_s} << 1
                                                    << u"^$"_s << u"^jsic-browser code: /nonexistent/answers.csv: "_s;
    QTest::newRow("convert, an unknown encoding")
        << QStringList{u"convert"_s, u"--encoding"_s, u"latin1"_s} << 2 << u"^$"_s
        << u"--encoding takes auto, utf-8 or cp932, not 'latin1'"_s;
    QTest::newRow("convert, --output without a CSV file")
        << QStringList{u"convert"_s, u"--output"_s, u"out.csv"_s} << 2 << u"^$"_s << u"are for a CSV file"_s;
    QTest::newRow("code, --threshold nan") << QStringList{u"code"_s, u"--threshold"_s, u"nan"_s, u"in.csv"_s} << 2
                                           << u"^$"_s << u"--threshold takes a number of 0 or more, not 'nan'"_s;
    // A file that cannot be reviewed is said before any window opens, so without a display too.
    QTest::newRow("review, a file that was not coded")
        << QStringList{u"review"_s, QStringLiteral(JSIC_FIXTURES_DIR "/previous-codes.txt")} << 1 << u"^$"_s
        << u"^jsic-browser review: .*previous-codes.txt: not a coded file \\(it has no columns 産業分類コード"_s;
    QTest::newRow("reference, one file") << QStringList{u"reference"_s, u"coded.csv"_s} << 2 << u"^$"_s
                                         << u"^jsic-browser reference: CODED.csv and REF.csv expected\\n"_s;
    QTest::newRow("suggest, --top out of range")
        << QStringList{u"suggest"_s, u"--top"_s, u"21"_s} << 2 << u"^$"_s << u"--top takes a number from 1 to 20"_s;
}

// Without a display: QT_QPA_PLATFORM unset and DISPLAY empty.
void TestDesktop::readsTheCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, errors);

    // WAYLAND_DISPLAY is removed as well, so neither display server is reachable and a command
    // that tried to open a window would fail instead of passing.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"QT_QPA_PLATFORM"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.insert(u"DISPLAY"_s, QString());
    const Run result = run(QStringLiteral(JSIC_PROGRAM_PATH), arguments, environment);
    QCOMPARE(result.exitCode, exitCode);
    // Unanchored patterns match anywhere in the text. DotMatchesEverythingOption lets .* cross
    // line breaks, which the help row needs to reach --version on a later line.
    const auto matches = [](const QString &text, const QString &pattern) {
        return QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption).match(text).hasMatch();
    };
    QVERIFY2(matches(result.output, output), qPrintable(result.output));
    QVERIFY2(matches(result.errors, errors), qPrintable(result.errors));
}

// Ctrl+C or a SIGTERM while a file is coded: the run stops, and leaves neither an output nor its
// temporary file.
void TestDesktop::stopsOnASignal()
{
    const QTemporaryDir dir;
    QFile input(dir.filePath(u"in.csv"_s));
    QVERIFY(input.open(QIODevice::WriteOnly));
    input.write("事業\n");
    // With 40,001 lines, coding takes seconds, which leaves time to send the signal while the run
    // is still under way.
    for (int k = 0; k < 40000; ++k)
        input.write("ラーメン屋を営んでいます\n");
    input.close();
    QProcess process;
    process.start(QStringLiteral(JSIC_PROGRAM_PATH), {u"code"_s, input.fileName()});
    QVERIFY(process.waitForStarted());
    // Under way: the file is read, and coding it takes seconds.
    QByteArray errors;
    // Each readAllStandardError call drains the buffer, so the text is accumulated across polls
    // and joined with the remainder when the process ends.
    QTRY_VERIFY_WITH_TIMEOUT((errors += process.readAllStandardError()).contains("read as UTF-8"), 30000);
    QTest::qWait(500);
    // terminate sends SIGTERM on Unix. The program must handle it and exit by itself with 128 + 15
    // = 143, which QProcess reports as a normal exit, not a crash.
    process.terminate();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 128 + 15);
    QVERIFY(QString::fromUtf8(errors + process.readAllStandardError()).contains(u"interrupted; nothing written"_s));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"in.csv"_s});
}

// A write that fails on standard output is a failure, not a success.
void TestDesktop::failsOnAFullOutput()
{
    QProcess process;
    // Every write to /dev/full fails with no space left on the device, so the converted lines
    // cannot be written and exit code 1 is required.
    process.setStandardOutputFile(u"/dev/full"_s);
    process.start(QStringLiteral(JSIC_PROGRAM_PATH),
                  {u"convert"_s, QStringLiteral(JSIC_FIXTURES_DIR "/previous-codes.txt")});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 1);
}

QTEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
