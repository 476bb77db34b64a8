#pragma once

// Qt's own strings (the file dialog's "Look in", the buttons "Cancel", "Close", the line edit's
// context menu) in Japanese, as the rest of the window, whatever the system's language.

class QCoreApplication;

// Loads Qt's Japanese translation, from Qt's own folder (Debian: qt6-translations-l10n) or from
// "translations" beside the program (the Windows packages); false where neither has it, and Qt's
// strings stay English.
bool installQtTranslations(QCoreApplication &application);
