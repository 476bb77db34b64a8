/*
 * Checks how the window picks its Japanese gothic fonts. chooseFamily gets invented lists of
 * installed families and must return the preferred family it finds, or the fallback pair when it
 * finds none. registerBundledFonts runs against a temporary folder that does or does not hold a
 * font. The window's two fonts are compared with what chooseFamily picks from the real font
 * database.
 */
#include "fontchoice.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestFontChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The Windows fonts where a font database offers them, under either name; the IPA fonts
    // otherwise, and where nothing fits.
    void choice_data()
    {
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QString>("gothic");
        QTest::addColumn<QString>("proportional");

        QTest::newRow("Japanese Windows") << QStringList{u"Arial"_s, u"ＭＳ ゴシック"_s, u"ＭＳ Ｐゴシック"_s,
                                                         u"ＭＳ 明朝"_s, u"Meiryo"_s}
                                          << u"ＭＳ ゴシック"_s << u"ＭＳ Ｐゴシック"_s;
        QTest::newRow("English names") << QStringList{u"MS Gothic"_s, u"MS PGothic"_s, u"Tahoma"_s}
                                       << u"MS Gothic"_s << u"MS PGothic"_s;
        // The preference list decides, not the database's order: the Windows families come last
        // here and still win over the fallback ones.
        QTest::newRow("Windows fonts before IPA")
            << QStringList{u"IPAGothic"_s, u"IPAPGothic"_s, u"ＭＳ ゴシック"_s, u"ＭＳ Ｐゴシック"_s}
            << u"ＭＳ ゴシック"_s << u"ＭＳ Ｐゴシック"_s;
        QTest::newRow("Debian") << QStringList{u"DejaVu Sans"_s, u"IPAGothic"_s, u"IPAPGothic"_s}
                                << u"IPAGothic"_s << u"IPAPGothic"_s;
        // Matching ignores case, yet the name returned is spelled as in the preference list, not
        // as the database lists it.
        QTest::newRow("case of the names") << QStringList{u"ipagothic"_s, u"ms pgothic"_s}
                                           << u"IPAGothic"_s << u"MS PGothic"_s;
        // The two choices are made apart, so the fixed-width and proportional fonts may come from
        // different families.
        QTest::newRow("only one of the pair") << QStringList{u"ＭＳ ゴシック"_s, u"IPAPGothic"_s}
                                              << u"ＭＳ ゴシック"_s << u"IPAPGothic"_s;
        // Where no preferred family is found, the fallback names come back even though the
        // database lacks them.
        QTest::newRow("no Japanese font") << QStringList{u"Tahoma"_s, u"Segoe UI"_s} << u"IPAGothic"_s
                                          << u"IPAPGothic"_s;
        QTest::newRow("empty database") << QStringList{} << u"IPAGothic"_s << u"IPAPGothic"_s;
    }

    void choice()
    {
        QFETCH(QStringList, available);
        QFETCH(QString, gothic);
        QFETCH(QString, proportional);
        QCOMPARE(fontchoice::chooseFamily(fontchoice::gothicFamilies(), available), gothic);
        QCOMPARE(fontchoice::chooseFamily(fontchoice::proportionalGothicFamilies(), available), proportional);
    }

    // The fonts beside the program are registered only where none of the window's families is
    // installed, and only where the folder is there.
    void bundledFonts_data()
    {
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<bool>("folderThere");
        QTest::addColumn<QStringList>("added");

        QTest::newRow("no Japanese gothic") << QStringList{u"Tahoma"_s} << true << QStringList{u"IPAGothic"_s};
        QTest::newRow("Windows gothic installed") << QStringList{u"ＭＳ Ｐゴシック"_s} << true << QStringList{};
        QTest::newRow("IPA installed") << QStringList{u"IPAGothic"_s} << true << QStringList{};
        QTest::newRow("no folder") << QStringList{u"Tahoma"_s} << false << QStringList{};
    }

    void bundledFonts()
    {
        QFETCH(QStringList, available);
        QFETCH(bool, folderThere);
        QFETCH(QStringList, added);

        // The skip covers every row, the one without a folder included.
        if (!QFile::exists(QStringLiteral(JSIC_IPA_FONT_FILE)))
            QSKIP("the IPA fonts are not installed");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(u"fonts"_s);
        if (folderThere) {
            QVERIFY(QDir().mkdir(folder));
            QVERIFY(QFile::copy(QStringLiteral(JSIC_IPA_FONT_FILE), folder + u"/ipag.ttf"_s));
            // An empty file that is not a font lies beside the real one. Only the font's family is
            // expected back, so that file must be passed over without failing the call.
            QFile notAFont(folder + u"/readme.txt"_s);
            QVERIFY(notAFont.open(QIODevice::WriteOnly));
        }
        const QStringList registered = fontchoice::registerBundledFonts(folder, available);
        QCOMPARE(registered, added);
        // Registered fonts stay in the application's font database until removed, so each row ends
        // by removing them and the next row starts as before.
        QFontDatabase::removeAllApplicationFonts();
    }

    // The window's fonts come out of the installed families, at the sizes asked.
    void windowFonts()
    {
        // The real installed families, so the expected names vary by machine and are worked out
        // with chooseFamily rather than written down.
        const QStringList installed = QFontDatabase::families();
        const QFont gothic = fontchoice::gothic(13);
        QCOMPARE(gothic.family(), fontchoice::chooseFamily(fontchoice::gothicFamilies(), installed));
        QCOMPARE(gothic.pixelSize(), 13);
        const QFont proportional = fontchoice::proportionalGothic(12);
        QCOMPARE(proportional.family(),
                 fontchoice::chooseFamily(fontchoice::proportionalGothicFamilies(), installed));
        QCOMPARE(proportional.pixelSize(), 12);
        // QFontInfo tells which family was actually matched. It is checked only where the chosen
        // family is installed, since a fallback name may be absent and resolve to another font.
        if (installed.contains(gothic.family()))
            QCOMPARE(QFontInfo(gothic).family(), gothic.family());
    }
};

QTEST_MAIN(TestFontChoice)
#include "tst_fontchoice.moc"
