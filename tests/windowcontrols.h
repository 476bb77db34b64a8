#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

// The window's controls that the tests drive and read, found by their object names.
struct WindowControls
{
    QTreeView *TreeView1 = nullptr;
    QTableWidget *ListView1 = nullptr;
    QTextEdit *RichEdit1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *Button1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Panel4 = nullptr;
    QLabel *Panel5 = nullptr;
    QLabel *Panel6 = nullptr;

    // Finds them in `form`; false if one is missing.
    bool find(const QWidget *form)
    {
        using namespace Qt::StringLiterals;
        TreeView1 = form->findChild<QTreeView *>(u"TreeView1"_s);
        ListView1 = form->findChild<QTableWidget *>(u"ListView1"_s);
        RichEdit1 = form->findChild<QTextEdit *>(u"RichEdit1"_s);
        Edit1 = form->findChild<QLineEdit *>(u"Edit1"_s);
        Edit2 = form->findChild<QLineEdit *>(u"Edit2"_s);
        Button1 = form->findChild<QPushButton *>(u"Button1"_s);
        ComboBox1 = form->findChild<QComboBox *>(u"ComboBox1"_s);
        Label3 = form->findChild<QLabel *>(u"Label3"_s);
        Panel4 = form->findChild<QLabel *>(u"Panel4"_s);
        Panel5 = form->findChild<QLabel *>(u"Panel5"_s);
        Panel6 = form->findChild<QLabel *>(u"Panel6"_s);
        return TreeView1 && ListView1 && RichEdit1 && Edit1 && Edit2 && Button1 && ComboBox1 && Label3 && Panel4 &&
               Panel5 && Panel6;
    }
};

// Types text the way a keyboard or input method delivers it, one character at a time, Japanese
// included (QTest::keyClicks takes ASCII only).
inline void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
