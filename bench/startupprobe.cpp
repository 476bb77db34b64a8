// Starts as the program does, shows the window, waits until it is on screen and painted, prints
// its anonymous memory (heap, stacks: what it allocated itself rather than mapped from files),
// and exits. Built twice: with the program's window, and with an empty one as the floor.

#include <QApplication>
#include <QFile>
#include <QWidget>
#include <QWindow>

#include <cstdio>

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

    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("RssAnon:"))
                std::fputs(line.constData(), stdout);
        }
    }
    return 0;
}
