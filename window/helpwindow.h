#pragma once

#include <QDialog>

// "使い方": what the window does beyond the tree and the two search boxes (whose help is the
// classification's own first entry), with every key. F1 opens it beside the window; it stays open
// while the user goes on.
class HelpWindow final : public QDialog
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // The text it shows.
    static QString text();
};
