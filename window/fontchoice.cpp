/*
 * Picks the window's two Japanese font families from ordered preference lists, matched against the
 * families installed, and can add font files from a folder to the process when none of the
 * preferred families is present. Each family is chosen once, at the first call of gothic or
 * proportionalGothic, and kept in a function-local static. Fonts from registerBundledFonts are
 * therefore seen only if it runs before that first call. Both builders go through one helper that
 * sets the pixel size and turns hinting off.
 */
#include "fontchoice.h"

#include <QDir>
#include <QFontDatabase>

using namespace Qt::StringLiterals;

namespace fontchoice {

QStringList gothicFamilies()
{
    return {u"ＭＳ ゴシック"_s, u"MS Gothic"_s, u"IPAGothic"_s};
}

QStringList proportionalGothicFamilies()
{
    return {u"ＭＳ Ｐゴシック"_s, u"MS PGothic"_s, u"IPAPGothic"_s};
}

QString chooseFamily(const QStringList &preferred, const QStringList &available)
{
    for (const QString &family : preferred) {
        if (available.contains(family, Qt::CaseInsensitive))
            return family;
    }
    // Reached when no preferred family is installed, so `preferred` must not be empty. Example:
    // with available ["ipagothic"], the gothic list returns "IPAGothic" from the loop, spelled as
    // in `preferred`; with available empty it returns "IPAGothic" here.
    return preferred.constLast();
}

QStringList registerBundledFonts(const QString &folder, const QStringList &available)
{
    const QDir fonts(folder);
    if (!fonts.exists())
        return {};
    // One installed family from either list is enough to add nothing, so a system with its own
    // Japanese fonts never gets the folder's fonts on top of them.
    for (const QString &family : gothicFamilies() + proportionalGothicFamilies()) {
        if (available.contains(family, Qt::CaseInsensitive))
            return {};
    }
    QStringList added;
    // Only regular files, taken in name order, so fonts register in the same order on every start.
    const QStringList files = fonts.entryList({u"*.ttf"_s, u"*.ttc"_s, u"*.otf"_s}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        // A file the font database rejects gives a negative id and is skipped without a message.
        const int id = QFontDatabase::addApplicationFont(fonts.filePath(file));
        if (id >= 0)
            added += QFontDatabase::applicationFontFamilies(id);
    }
    return added;
}

namespace {

QFont font(const QString &family, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The families installed, listed once at the first font asked for (after the program has
// registered the fonts it carries): they do not change while the program runs.
const QStringList &installedFamilies()
{
    // Read once, at the first call; a font registered after that is not in the list.
    static const QStringList families = QFontDatabase::families();
    return families;
}

} // namespace

QFont gothic(int pixelSize)
{
    // Chosen at the first call only; later calls reuse the same family, whatever has been
    // registered since.
    static const QString family = chooseFamily(gothicFamilies(), installedFamilies());
    QFont gothic = font(family, pixelSize);
    // Where the family is missing and the font system substitutes, this hint asks for a
    // fixed-pitch face.
    gothic.setStyleHint(QFont::TypeWriter);
    return gothic;
}

QFont proportionalGothic(int pixelSize)
{
    static const QString family = chooseFamily(proportionalGothicFamilies(), installedFamilies());
    return font(family, pixelSize);
}

} // namespace fontchoice
