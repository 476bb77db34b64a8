/*
 * Starts the Qt application and shows a TForm1 made from the built-in classification table; the
 * exit status is the event loop's.
 */
#include "Unit1.h"

#include "classificationtable.h"

#include <QApplication>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // The application's title: error boxes carry it.
    QCoreApplication::setApplicationName(u"産業分類"_s);
    TForm1 form(jsic::ClassificationTable::builtIn());
    form.show();
    return application.exec();
}
