#include "Unit1.h"

#include "builtin.h"
#include "commandline.h"
#include "fontchoice.h"
#include "qttranslations.h"
#include "review.h"
#include "reviewpanel.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// Qt ends the process when no platform plugin can start, as where there is no display to connect
// to. Until the application object stands, such a fault ends the program with a plain message
// instead of an abort; everything else is printed as Qt prints it.
QtMessageHandler qtHandler = nullptr;

void startupMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        qtHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n%s: cannot start: the program needs a graphical display (is DISPLAY set?)\n",
                 qPrintable(message), JSIC_PROGRAM);
    std::exit(EXIT_FAILURE);
}

} // namespace

int main(int argc, char *argv[])
{
    // The application's title: error boxes carry it.
    QCoreApplication::setApplicationName(u"産業分類"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(JSIC_VERSION));

    // The command line is read before the application object is made, so that --help and
    // --version need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const QString program = QStringLiteral(JSIC_PROGRAM);
    if (arguments.size() > 1) {
        const QString command = arguments.at(1);
        const auto run = command == u"suggest"     ? commandline::suggest
                         : command == u"code"      ? commandline::code
                         : command == u"convert"   ? commandline::convert
                         : command == u"reference" ? commandline::reference
                                                   : nullptr;
        if (run) {
            arguments.removeAt(1);
            return run(arguments, {&jsic::builtInTable, &jsic::builtInSuggester, &jsic::builtInPreviousRevision});
        }
    }
    // A review is opened before the window, so that a file that cannot be reviewed is said on the
    // command line.
    std::unique_ptr<jsic::Review> review;
    if (arguments.size() > 1 && arguments.at(1) == u"review") {
        arguments.removeAt(1);
        auto opened = commandline::review(
            arguments, {&jsic::builtInTable, &jsic::builtInSuggester, &jsic::builtInPreviousRevision});
        if (const int *status = std::get_if<int>(&opened))
            return *status;
        review = std::move(std::get<0>(opened));
        arguments = arguments.first(1);
    }
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"日本標準産業分類の閲覧・検索 (Japan Standard Industrial Classification browser)\n\n"
        u"%1 suggest [--top N] [FILE]: 事業内容の文から産業の候補を出します "
        u"(industries for each line of text; see %1 suggest --help)\n"
        u"%1 code [options] INPUT.csv: 調査票のファイルを一括符号化します "
        u"(codes a column of a CSV file; see %1 code --help)\n"
        u"%1 reference CODED.csv REF.csv: 符号化済みのファイルを符号化辞書に取り込みます "
        u"(takes a coded file's decisions into a coding reference; see %1 reference --help)\n"
        u"%1 review CODED.csv: 要確認の回答を一件ずつ確認します "
        u"(opens the review of a coded file in the window)\n"
        u"%1 convert [FILE]: 前の改定のコードの今の分類を示します "
        u"(what codes of the 2013 revision became; see %1 convert --help)"_s.arg(program));
    const QCommandLineOption help({u"h"_s, u"help"_s}, u"この説明を表示します (show this help)"_s);
    const QCommandLineOption version({u"v"_s, u"version"_s}, u"版を表示します (show the version)"_s);
    parser.addOptions({help, version});
    // The parser names the program from the application object, which does not exist yet.
    const QString helpText = parser.helpText().replace(u"<executable_name>"_s, program);
    if (!parser.parse(arguments) || !parser.positionalArguments().isEmpty()) {
        const QString error = parser.positionalArguments().isEmpty()
                                  ? parser.errorText()
                                  : u"Unexpected argument '%1'."_s.arg(parser.positionalArguments().constFirst());
        std::fprintf(stderr, "%s: %s\n%s\n", qPrintable(program), qPrintable(error),
                     qPrintable(helpText.section(u'\n', 0, 0)));
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(helpText), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(program), JSIC_VERSION);
        return 0;
    }

    qtHandler = qInstallMessageHandler(startupMessageHandler);
    QApplication application(argc, argv);
    qInstallMessageHandler(qtHandler);
    QGuiApplication::setDesktopFileName(QStringLiteral(JSIC_APP_ID));
    installQtTranslations(application);
    // Where the build has no SVG icon (Windows), the windows take the icon the executable carries.
    if (const QString icon = u":/icon.svg"_s; QFile::exists(icon))
        QApplication::setWindowIcon(QIcon(icon));
    // The Windows packages carry the IPA fonts in a folder beside the program, for a system
    // without Japanese fonts; elsewhere there is no such folder.
    const QString bundledFonts = QCoreApplication::applicationDirPath() + u"/fonts"_s;
    if (QFile::exists(bundledFonts))
        fontchoice::registerBundledFonts(bundledFonts, QFontDatabase::families());
    TForm1 form(jsic::builtInTable(), &jsic::builtInSuggester, &jsic::builtInPreviousRevision());
    form.show();
    if (review)
        form.reviewPanel()->start(std::move(review));
    return application.exec();
}
