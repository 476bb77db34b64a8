#include "Unit1.h"
#include "builtin.h"
#include "filecodingdialog.h"
#include "qttranslations.h"

#include "classificationtable.h"
#include "suggester.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// The dialog "ファイルを一括符号化" on the offscreen platform: choose a file, see it, run, stop.
class TestFileCodingDialog final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void codesChosenColumn();
    void showsFaults_data();
    void showsFaults();
    void stopsWithoutWriting();
    void writesAWorkbook();
    void opensFromWindow();
    void reviewsItsOutputWithReference();
    void speaksJapanese();
    void leavesThePreviewWithTab();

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
    // In Japanese, naming the dialog's own check box rather than the command line's option.
    QTRY_VERIFY(child<QLabel>("Status")->text().contains(u"は既にあります。置き換えるには「既にあれば置き換える」"_s));
    child<QCheckBox>("Force")->setChecked(true);
    QTest::mouseClick(child<QPushButton>("Run"), Qt::LeftButton);
    QTRY_VERIFY(child<QLabel>("Status")->text().startsWith(u"3 件"_s));
}

void TestFileCodingDialog::showsFaults_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("columns"); // offered for coding
    // The messages were English in the Japanese dialog.
    QTest::newRow("unterminated quote") << QByteArray("a,b\n1,\"2\n")
                                        << u"bad.csv の 2 行目: 引用符（\"）が閉じていません"_s << 0;
    QTest::newRow("neither encoding") << QByteArray("a\n\x81\x20\xFF\n")
                                      << u"bad.csv の 2 行目: UTF-8 でも CP932（Shift_JIS）でもありません"_s << 0;
    // Once offered 番号 and coded "1" as 2311 銅第１次製錬.
    QTest::newRow("no column of answers")
        << QByteArray("番号,氏名,電話番号\n1,,03-1234-5678\n2,,\n") << u"事業の内容を書いた列がありません"_s << 0;
}

void TestFileCodingDialog::showsFaults()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fault);
    QFETCH(int, columns);
    choose(u"bad.csv"_s, bytes);
    QVERIFY2(child<QLabel>("Status")->text().contains(fault), qPrintable(child<QLabel>("Status")->text()));
    QVERIFY(!child<QPushButton>("Run")->isEnabled());
    QCOMPARE(child<QComboBox>("Column")->count(), columns);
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

// The output's 参照… offers a workbook beside CSV, CSV first; taking it names the output .xlsx, and
// the run writes a workbook.
void TestFileCodingDialog::writesAWorkbook()
{
    choose(u"answers.csv"_s, "番号,事業の内容\n1,ラーメン屋\n2,歯医者\n");
    QStringList filters;
    QString selected;
    // Qt's own file dialog, which the test can drive: the system's is the program's.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QTimer::singleShot(0, this, [&filters, &selected] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        filters = dialog->nameFilters();
        selected = dialog->selectedNameFilter();
        auto *types = dialog->findChild<QComboBox *>(u"fileTypeCombo"_s);
        QVERIFY(types);
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down);     // as a user takes the next type
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept, as 保存 calls it
    });
    QTest::mouseClick(child<QPushButton>("BrowseOutput"), Qt::LeftButton);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
    QCOMPARE(filters, (QStringList{u"CSV ファイル (*.csv)"_s, u"Excel ブック (*.xlsx)"_s}));
    QCOMPARE(selected, filters.value(0));
    const QString workbook = m_dir->filePath(u"answers.coded.xlsx"_s);
    QCOMPARE(QDir::fromNativeSeparators(child<QLineEdit>("OutputPath")->text()), workbook);

    QTest::mouseClick(child<QPushButton>("Run"), Qt::LeftButton);
    QTRY_VERIFY(child<QLabel>("Status")->text().startsWith(u"2 件：自動で符号化"_s));
    QFile output(workbook);
    QVERIFY(output.open(QIODevice::ReadOnly));
    QVERIFY(output.readAll().startsWith("PK\x03\x04"));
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

// A coding reference codes its answers first; 結果を確認 then opens the review of the output in the
// window, decisions going into that reference.
void TestFileCodingDialog::reviewsItsOutputWithReference()
{
    m_dialog.reset();
    TForm1 form(jsic::builtInTable(), &jsic::builtInSuggester);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.findChild<QPushButton *>(u"CodeFileButton"_s), Qt::LeftButton);
    QTRY_VERIFY(form.findChild<FileCodingDialog *>());
    m_dialog.reset(form.findChild<FileCodingDialog *>());
    QFile reference(m_dir->filePath(u"ref.csv"_s));
    QVERIFY(reference.open(QIODevice::WriteOnly));
    reference.write("事業の内容,産業分類コード\nﾗｰﾒﾝ屋,7625\n");
    reference.close();
    child<QLineEdit>("ReferencePath")->setText(reference.fileName());
    QVERIFY(!child<QPushButton>("Review")->isEnabled());
    choose(u"answers.csv"_s, "番号,事業の内容\n1,ラーメン屋\n2,歯医者\n");
    QTest::mouseClick(child<QPushButton>("Run"), Qt::LeftButton);
    QTRY_VERIFY(child<QPushButton>("Review")->isEnabled());
    QFile output(m_dir->filePath(u"answers.coded.csv"_s));
    QVERIFY(output.open(QIODevice::ReadOnly));
    QVERIFY(output.readAll().contains("1,ラーメン屋,7625,焼肉店,,,,参照,"));
    QVERIFY(child<QLabel>("Status")->text().startsWith(u"2 件：自動で符号化 2 件（うち符号化辞書 1 件）"_s));
    output.close();

    QTest::mouseClick(child<QPushButton>("Review"), Qt::LeftButton);
    m_dialog.release(); // closed, and deleted with the window
    auto *panel = form.findChild<QWidget *>(u"ReviewPanel"_s);
    QVERIFY(panel && panel->isVisible());
    QCOMPARE(panel->findChild<QPushButton *>(u"ReviewReference"_s)->text(), u"符号化辞書: ref.csv"_s);
}

QTEST_MAIN(TestFileCodingDialog)
// Tab leaves the preview for the next control, as everywhere else: it once walked the cells without
// end.
void TestFileCodingDialog::leavesThePreviewWithTab()
{
    choose(u"answers.csv"_s, "番号,事業の内容\n1,ラーメン屋\n2,歯医者\n");
    auto *preview = child<QTableWidget>("Preview");
    preview->setFocus();
    QTRY_VERIFY(preview->hasFocus());
    QTest::keyClick(preview, Qt::Key_Tab);
    QVERIFY(!preview->hasFocus());
    QWidget *next = QApplication::focusWidget();
    QTest::keyClick(next, Qt::Key_Backtab);
    QTRY_VERIFY(preview->hasFocus());
}

// Qt's own buttons and dialogs (the file dialog of 参照…) in Japanese, as the rest of the window.
void TestFileCodingDialog::speaksJapanese()
{
#ifdef Q_OS_WIN
    QSKIP("the tests built for Windows have no translations folder beside them");
#endif
    QVERIFY(installQtTranslations(*QCoreApplication::instance()));
    const QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), u"キャンセル"_s);
    QCOMPARE(buttons.button(QDialogButtonBox::Open)->text(), u"開く"_s);
}

#include "tst_filecodingdialog.moc"
