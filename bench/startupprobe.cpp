// Starts as the program does, shows the window, waits until it is on screen and painted, prints
// its anonymous memory (heap, stacks: what it allocated itself rather than mapped from files),
// and exits. Built three times: with the program's window, and as the two floors: an empty window,
// and a window that draws a few lines of Japanese in the program's fonts, which any window with
// Japanese text pays for (the fonts mapped, the shaping and rasterising code loaded).

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <cstdio>

#if defined(JSIC_JAPANESE_WINDOW)
#include "fontchoice.h"
#elif !defined(JSIC_EMPTY_WINDOW)
#include "Unit1.h"
#include "builtin.h"
#endif

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
#if defined(JSIC_EMPTY_WINDOW)
    QWidget form;
    form.resize(829, 453);
#elif defined(JSIC_JAPANESE_WINDOW)
    // The program's two typefaces at its sizes: the proportional gothic of the bottom bar (12, 13
    // and 16 pixels), the gothic of the tree, the bars and the pane (13).
    QWidget form;
    form.resize(829, 453);
    auto *layout = new QVBoxLayout(&form);
    for (const int size : {12, 13, 16}) {
        auto *label = new QLabel(QStringLiteral(u"項目名検索　説明文検索　ヒット件数 ＝ 24"), &form);
        label->setFont(fontchoice::proportionalGothic(size));
        layout->addWidget(label);
    }
    auto *pane = new QTextEdit(&form);
    pane->setFont(fontchoice::gothic(13));
    pane->setPlainText(QStringLiteral(u"大分類 A 農業、林業\n\n"
                                      u"◇農業及び林業を行う事業所をいう。\n"
                                      u"○水稲作；陸稲作；野菜栽培（きのこ類の栽培を含む）\n"
                                      u"×農業用機械器具の製造 [2611]"));
    layout->addWidget(pane, 1);
#else
    // The window alone: the index of 事業内容から探す, which the program builds beside the window once
    // it is up, is measured on its own (the bench's rows of the index).
    TForm1 form(jsic::builtInTable(), {}, &jsic::builtInPreviousRevision());
#endif
    form.show();
    while (!form.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();

    // The memory map, with each mapping's resident size: with JSIC_SMAPS set it is copied there,
    // to find what holds the memory; the resident pages of Qt Widgets' code are printed.
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    QByteArray map;
    if (smaps.open(QIODevice::ReadOnly))
        map = smaps.readAll();
    if (const QString path = qEnvironmentVariable("JSIC_SMAPS"); !path.isEmpty()) {
        QFile copy(path);
        if (copy.open(QIODevice::WriteOnly))
            copy.write(map);
    }
    long widgetsKilobytes = 0;
    bool inWidgets = false;
    for (const QByteArray &line : map.split('\n')) {
        // A mapping starts with its address range ("7f12a000-7f12b000 r-xp ... /path"), then come
        // its fields ("Rss:   12 kB").
        if (line.left(line.indexOf(' ')).contains('-'))
            inWidgets = line.contains("libQt6Widgets");
        else if (inWidgets && line.startsWith("Rss:"))
            widgetsKilobytes += line.mid(4).trimmed().split(' ').constFirst().toLong();
    }

    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("RssAnon:"))
                std::printf("%s\n", line.constData());
        }
    }
    std::printf("RssQtWidgets: %ld kB\n", widgetsKilobytes);
    return 0;
}
