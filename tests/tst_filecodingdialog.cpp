#include "Unit1.h"
#include "builtin.h"
#include "filecodingdialog.h"

#include "classificationtable.h"
#include "suggester.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The dialog "ファイルを一括符号化" on the offscreen platform: choose a file, see it, run, stop.
class TestFileCodingDialog final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void codesChosenColumn();
    void showsFaults();
    void stopsWithoutWriting();
    void opensFromWindow();

private:
    void choose(const QString &name, const QByteArray &bytes);
    template <typename T> T *child(const char *name) const
    {
        return m_dialog->findChild<T *>(QString::fromLatin1(name));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FileCodingDialog> m_dialog;
};

void TestFileCodingDialog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_dialog = std::make_unique<FileCodingDialog>(&jsic::builtInSuggester);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
}

// Types the file's path into the dialog and presses Enter, as a user who does not browse would.
void TestFileCodingDialog::choose(const QString &name, const QByteArray &bytes)
{
    QFile file(m_dir->filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    auto *path = child<QLineEdit>("InputPath");
    path->setFocus();
    path->setText(file.fileName());
    QTest::keyClick(path, Qt::Key_Return);
}

void TestFileCodingDialog::codesChosenColumn()
{
    choose(u"answers.csv"_s, "番号,事業所名,事業の内容,備考\n1,山田,ラーメン屋,\n2,,歯医者,x\n3,,,\n");
    auto *preview = child<QTableWidget>("Preview");
    QCOMPARE(preview->rowCount(), 3);
    QCOMPARE(preview->columnCount(), 4);
    QCOMPARE(preview->item(1, 2)->text(), u"歯医者"_s);
    auto *column = child<QComboBox>("Column");
    QCOMPARE(column->currentText(), u"事業の内容"_s); // offered first: what the business does, not its name
    QCOMPARE(child<QLineEdit>("OutputPath")->text(), m_dir->filePath(u"answers.coded.csv"_s));

    QTest::mouseClick(child<QPushButton>("Run"), Qt::LeftButton);
    QTRY_VERIFY(child<QLabel>("Status")->text().startsWith(u"3 件：自動で符号化 2 件"_s));
    QVERIFY(child<QLabel>("Status")->text().contains(m_dir->filePath(u"answers.coded.csv"_s)));
    QCOMPARE(child<QProgressBar>("Progress")->value(), 3);
    QFile output(m_dir->filePath(u"answers.coded.csv"_s));
    QVERIFY(output.open(QIODevice::ReadOnly));
    const QByteArray written = output.readAll();
    output.close(); // Windows replaces no file that is open
    QVERIFY(written.contains("1,山田,ラーメン屋,,7624,"));
    QVERIFY(written.contains("2,,歯医者,x,8331,"));

    // Run again: the output exists and is kept unless replacing is asked for.
    QTest::mouseClick(child<QPushButton>("Run"), Qt::LeftButton);
    QTRY_VERIFY(child<QLabel>("Status")->text().contains(u"exists"_s));
    child<QCheckBox>("Force")->setChecked(true);
    QTest::mouseClick(child<QPushButton>("Run"), Qt::LeftButton);
    QTRY_VERIFY(child<QLabel>("Status")->text().startsWith(u"3 件"_s));
}

void TestFileCodingDialog::showsFaults()
{
    choose(u"bad.csv"_s, "a,b\n1,\"2\n");
    QVERIFY(child<QLabel>("Status")->text().contains(u"bad.csv:2: unterminated quote"_s));
    QVERIFY(!child<QPushButton>("Run")->isEnabled());
    QCOMPARE(child<QTableWidget>("Preview")->rowCount(), 0);
}

void TestFileCodingDialog::stopsWithoutWriting()
{
    QByteArray big("事業の内容\n");
    for (int k = 0; k < 20000; ++k)
        big += k % 2 ? "ラーメン屋\n" : "うちは小さな居酒屋をやっています\n";
    choose(u"big.csv"_s, big);
    QTest::mouseClick(child<QPushButton>("Run"), Qt::LeftButton);
    QVERIFY(child<QPushButton>("Stop")->isEnabled());
    QVERIFY(!child<QPushButton>("Run")->isEnabled());
    QTest::mouseClick(child<QPushButton>("Stop"), Qt::LeftButton);
    QTRY_VERIFY(child<QLabel>("Status")->text().startsWith(u"中止しました"_s));
    QVERIFY(child<QPushButton>("Run")->isEnabled());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"big.csv"_s});
}

void TestFileCodingDialog::opensFromWindow()
{
    m_dialog.reset();
    TForm1 form(jsic::builtInTable(), &jsic::builtInSuggester);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *button = form.findChild<QPushButton *>(u"CodeFileButton"_s);
    QVERIFY(button);
    QCOMPARE(button->text(), u"ファイルを一括符号化"_s);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(form.findChild<FileCodingDialog *>());
    form.findChild<FileCodingDialog *>()->close();
    QTRY_VERIFY(!form.findChild<FileCodingDialog *>());
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
    QTRY_VERIFY(form.findChild<FileCodingDialog *>());
}

QTEST_MAIN(TestFileCodingDialog)
#include "tst_filecodingdialog.moc"
