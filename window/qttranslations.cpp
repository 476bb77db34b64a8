/*
 * Installs the first "qtbase_ja" translation found, searching Qt's translation folder before the
 * program's own "translations" folder.
 */
#include "qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

using namespace Qt::StringLiterals;

bool installQtTranslations(QCoreApplication &application)
{
    auto translator = std::make_unique<QTranslator>();
    for (const QString &folder : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                  QCoreApplication::applicationDirPath() + u"/translations"_s}) {
        if (translator->load(u"qtbase_ja"_s, folder)) {
            // The application becomes the owner, so the translator lives as long as it; on failure
            // the unique_ptr deletes it.
            translator->setParent(&application);
            return QCoreApplication::installTranslator(translator.release());
        }
    }
    return false;
}
