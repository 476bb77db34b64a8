// Starts as the program does, shows the window, waits until it is on screen and painted, and
// exits. Built twice: with the program's window, and with an empty one as the floor.

#include <QApplication>
#include <QWidget>
#include <QWindow>

#ifndef JSIC_EMPTY_WINDOW
#include "Unit1.h"
#include "classificationtable.h"
#endif

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
#ifdef JSIC_EMPTY_WINDOW
    QWidget form;
    form.resize(829, 453);
#else
    TForm1 form(jsic::ClassificationTable::builtIn());
#endif
    form.show();
    while (!form.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    return 0;
}
