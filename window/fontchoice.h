#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The window's two Japanese typefaces. A Japanese Windows has "ＭＳ ゴシック" (fixed pitch) and
// "ＭＳ Ｐゴシック" (proportional); elsewhere the IPA fonts stand in for them. The Windows packages
// carry the IPA fonts beside the program, for a Windows without Japanese fonts.
namespace fontchoice {

// Each list is in order of preference; a font database may list the Windows fonts under their
// Japanese or their English names.
QStringList gothicFamilies();
QStringList proportionalGothicFamilies();

// The first of `preferred` that `available` holds, or else the last of `preferred`, which the font
// system then stands in for as it does for any missing family. Family names match without regard
// to case, as font databases match them.
QString chooseFamily(const QStringList &preferred, const QStringList &available);

// Where `available` holds none of the families above, adds every TrueType and OpenType file in
// `folder` to the fonts of this process, and returns the families they brought; otherwise, or
// where there is no such folder, adds nothing.
QStringList registerBundledFonts(const QString &folder, const QStringList &available);

// The window's fonts, chosen from the families installed (and registered) now. Sizes are
// character heights in pixels.
QFont gothic(int pixelSize);
QFont proportionalGothic(int pixelSize);

} // namespace fontchoice
