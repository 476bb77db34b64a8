/*
 * A dialog that reads a CSV survey file, previews its first records, offers the columns that hold
 * answers and codes the chosen one on a worker thread into a CSV file or a workbook. load() reads
 * and previews the file and enables the run; run() reads the optional coding reference, then
 * starts a QThread and a timer that polls the shared done count. The thread hands its summary back
 * to the dialog's thread, where finish() joins it. m_cancel, set by 中止, by closing or by
 * destruction, is what the progress callback returns to stop the coding, and stopWorker() is the
 * one place the thread is waited for and deleted.
 */
#include "filecodingdialog.h"

#include "codingreference.h"
#include "namedcontrol.h"
#include "suggester.h"
#include "workbookwriter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The column to offer first: the one whose header speaks of what the business does ("事業の内容",
// "業種"), not of its name ("事業所名"); else the first.
int likelyColumn(const QStringList &header)
{
    // Scores a header: 3 for 内容 or "business", 2 for 業種 or 業務, 1 for 事業 without 名, and 0
    // otherwise.
    const auto fit = [](const QString &name) {
        if (name.contains(u"内容"_s) || name.contains(u"business"_s, Qt::CaseInsensitive))
            return 3;
        if (name.contains(u"業種"_s) || name.contains(u"業務"_s))
            return 2;
        return name.contains(u"事業"_s) && !name.contains(u"名"_s) ? 1 : 0;
    };
    int best = 0;
    // A strictly greater score is needed, so the earliest of equal columns wins: 事業所名, 業種 and 事業内容
    // score 0, 2 and 3, which picks index 2.
    for (qsizetype c = 1; c < header.size(); ++c) {
        if (fit(header[c]) > fit(header[best]))
            best = static_cast<int>(c);
    }
    return best;
}

// "5000 件：自動で符号化 4000 件（80%）、要確認 950 件、該当なし 50 件。出力: …"
QString summaryText(const jsic::FileCodingSummary &summary)
{
    // An empty file reports 0% instead of dividing by zero; 4000 automatic out of 5000 records
    // gives 80.
    const double share = summary.records == 0 ? 0 : 100.0 * summary.automatic / summary.records;
    const QString referenced =
        summary.referenced > 0 ? u"（うち符号化辞書 %1 件）"_s.arg(summary.referenced) : QString();
    // %4 sits before a literal percent sign, and the share is printed with no decimals.
    return u"%1 件：自動で符号化 %2 件%3（%4%）、要確認 %5 件、該当なし %6 件。\n出力: %7"_s.arg(summary.records)
        .arg(summary.automatic)
        .arg(referenced)
        .arg(share, 0, 'f', 0)
        .arg(summary.toCheck)
        .arg(summary.unmatched)
        .arg(summary.output);
}

} // namespace

FileCodingDialog::FileCodingDialog(std::function<const jsic::Suggester &()> suggester, QWidget *parent)
    : QDialog(parent), m_suggester(std::move(suggester))
{
    setObjectName(u"FileCodingDialog"_s);
    setWindowTitle(u"ファイルを一括符号化"_s);
    resize(720, 480);

    m_path = named(new QLineEdit(this), u"InputPath"_s, u"入力ファイル"_s);
    m_path->setPlaceholderText(u"見出し行のある CSV ファイル（UTF-8 または Shift_JIS）"_s);
    m_browse = named(new QPushButton(u"参照…"_s, this), u"Browse"_s);

    m_preview = named(new QTableWidget(this), u"Preview"_s, u"ファイルの先頭"_s);
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->setTabKeyNavigation(false); // Tab moves on to the next control, not through the cells
    m_preview->setWordWrap(false);
    m_preview->horizontalHeader()->setStretchLastSection(true);
    m_preview->verticalHeader()->hide();
    m_column = named(new QComboBox(this), u"Column"_s, u"符号化する列"_s);
    m_output = named(new QLineEdit(this), u"OutputPath"_s, u"出力ファイル"_s);
    m_output->setToolTip(u"名前が .xlsx で終わるときは Excel ブックに書き出します"_s);
    m_browseOutput = named(new QPushButton(u"参照…"_s, this), u"BrowseOutput"_s, u"出力ファイルを選ぶ"_s);
    m_force = named(new QCheckBox(u"既にあれば置き換える"_s, this), u"Force"_s);
    m_referencePath = named(new QLineEdit(this), u"ReferencePath"_s, u"符号化辞書"_s);
    m_referencePath->setPlaceholderText(u"なくても構いません。同じ事業の内容は辞書のコードにします"_s);
    m_browseReference = named(new QPushButton(u"参照…"_s, this), u"BrowseReference"_s);
    m_progress = named(new QProgressBar(this), u"Progress"_s, u"進み具合"_s);
    m_status = named(new QLabel(this), u"Status"_s);
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // A path typed into its box, or chosen with the button beside it.
    const auto withButton = [](QLineEdit *path, QPushButton *browse) {
        auto *row = new QHBoxLayout;
        row->addWidget(path, 1);
        row->addWidget(browse);
        return row;
    };
    auto *form = new QFormLayout;
    form->addRow(u"入力ファイル"_s, withButton(m_path, m_browse));
    form->addRow(u"符号化する列"_s, m_column);
    form->addRow(u"出力ファイル"_s, withButton(m_output, m_browseOutput));
    form->addRow(QString(), m_force);
    form->addRow(u"符号化辞書"_s, withButton(m_referencePath, m_browseReference));

    auto *buttons = new QDialogButtonBox(this);
    m_run = named(buttons->addButton(u"符号化"_s, QDialogButtonBox::ActionRole), u"Run"_s);
    m_stop = named(buttons->addButton(u"中止"_s, QDialogButtonBox::ActionRole), u"Stop"_s);
    m_review = named(buttons->addButton(u"結果を確認"_s, QDialogButtonBox::ActionRole), u"Review"_s);
    m_review->setEnabled(false);
    QPushButton *close = named(buttons->addButton(QDialogButtonBox::Close), u"Close"_s);
    close->setText(u"閉じる"_s);
    // Enter in the path box reads the file; it must not press a button (参照… would open a file
    // dialog over this one).
    for (QPushButton *button : {m_browse, m_browseOutput, m_browseReference, m_run, m_stop, m_review, close})
        button->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(u"ファイルの先頭（%1 件まで）"_s.arg(jsic::SurveyFile::PreviewRecords), this));
    layout->addWidget(m_preview, 1);
    layout->addWidget(m_progress);
    layout->addWidget(m_status);
    layout->addWidget(buttons);

    connect(m_browse, &QPushButton::clicked, this, &FileCodingDialog::choose);
    connect(m_browseOutput, &QPushButton::clicked, this, &FileCodingDialog::chooseOutput);
    // editingFinished also fires whenever the box loses focus; comparing with the path last read
    // keeps the file from being reread, and the column choice lost, each time.
    connect(m_path, &QLineEdit::editingFinished, this, [this] {
        if (m_path->text() != m_loadedPath)
            load();
    });
    connect(m_run, &QPushButton::clicked, this, &FileCodingDialog::run);
    // Only raises the flag: the worker's progress callback reads it and returns false to stop the
    // coding.
    connect(m_stop, &QPushButton::clicked, this, [this] { m_cancel = true; });
    connect(m_browseReference, &QPushButton::clicked, this, &FileCodingDialog::chooseReference);
    // The review gets the written output, the chosen column's header and the reference path, and
    // the dialog then closes as accepted.
    connect(m_review, &QPushButton::clicked, this, [this] {
        Q_EMIT reviewRequested(m_written, m_column->currentText(), m_referencePath->text().trimmed());
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &FileCodingDialog::reject);
    setRunning(false);
    m_run->setEnabled(false);
}

FileCodingDialog::~FileCodingDialog()
{
    // The worker reads this dialog's members, so destroying the dialog cancels the run and waits
    // for the thread first.
    stopWorker(Stop::Cancel);
}

// The one place the worker ends: cancelled (closing, the dialog going) or done (it has reported).
// Either way the thread has finished when this returns.
void FileCodingDialog::stopWorker(Stop how)
{
    if (!m_worker)
        return;
    // A worker that has reported is already done; only a cancel sets the flag before the wait.
    if (how == Stop::Cancel)
        m_cancel = true;
    // Blocks the dialog's thread until the worker's function has returned.
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
}

void FileCodingDialog::choose()
{
    const QString path = QFileDialog::getOpenFileName(this, u"符号化するファイル"_s, m_path->text(),
                                                      u"CSV ファイル (*.csv);;すべてのファイル (*)"_s);
    if (path.isEmpty())
        return;
    m_path->setText(path);
    // setText does not emit editingFinished, so the chosen file is read here.
    load();
}

void FileCodingDialog::chooseReference()
{
    const QString path = QFileDialog::getOpenFileName(this, u"符号化辞書"_s, m_referencePath->text(),
                                                      u"CSV ファイル (*.csv);;すべてのファイル (*)"_s);
    if (!path.isEmpty())
        m_referencePath->setText(path);
}

// A CSV file, or an Excel workbook: the name's suffix decides, and the type chosen in the file
// dialog sets the suffix.
void FileCodingDialog::chooseOutput()
{
    const QString csv = u"CSV ファイル (*.csv)"_s;
    const QString workbook = u"Excel ブック (*.xlsx)"_s;
    QFileDialog dialog(this, u"出力ファイル"_s, m_output->text());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Whether an existing file is replaced is the check box's to say.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters({csv, workbook});
    // Switching the type changes the default suffix and renames a name already given: report.csv
    // becomes report.xlsx.
    const auto useType = [&dialog, &workbook](const QString &filter) {
        const QString suffix = filter == workbook ? u"xlsx"_s : u"csv"_s;
        dialog.setDefaultSuffix(suffix);
        const QFileInfo chosen(dialog.selectedFiles().value(0));
        if (!chosen.fileName().isEmpty() && chosen.suffix().compare(suffix, Qt::CaseInsensitive) != 0)
            dialog.selectFile(chosen.completeBaseName() + u'.' + suffix);
    };
    // The dialog starts on the type that the name already in the output box has.
    const bool isWorkbook = jsic::isWorkbookPath(m_output->text());
    dialog.selectNameFilter(isWorkbook ? workbook : csv);
    dialog.setDefaultSuffix(isWorkbook ? u"xlsx"_s : u"csv"_s);
    connect(&dialog, &QFileDialog::filterSelected, &dialog, useType);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    m_output->setText(dialog.selectedFiles().constFirst());
}

bool FileCodingDialog::load()
{
    m_loadedPath = m_path->text();
    // All state left from the previous file is reset before reading, so a failed read leaves no
    // preview, column or output that could be run or reviewed.
    m_file.reset();
    m_preview->clear();
    m_preview->setRowCount(0);
    m_preview->setColumnCount(0);
    m_column->clear();
    m_progress->setValue(0);
    m_run->setEnabled(false);
    m_written.clear();
    m_review->setEnabled(false);
    jsic::FileCodingOptions any; // the column is chosen below
    any.column = u"1"_s;
    auto read = jsic::readSurveyFile(m_loadedPath, any);
    if (const jsic::FileFault *fault = std::get_if<jsic::FileFault>(&read)) {
        m_status->setText(fault->japanese);
        return false;
    }
    m_file = std::make_unique<jsic::SurveyFile>(std::move(std::get<jsic::SurveyFile>(read)));
    const jsic::SurveyFile &file = *m_file;
    m_preview->setColumnCount(static_cast<int>(file.header.size()));
    m_preview->setHorizontalHeaderLabels(file.header);
    m_preview->setRowCount(static_cast<int>(file.preview.size()));
    for (size_t r = 0; r < file.preview.size(); ++r) {
        const QStringList &record = file.preview[r];
        for (qsizetype c = 0; c < record.size(); ++c)
            m_preview->setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(record[c]));
    }
    // Only the columns that hold answers are offered: one of numbers, codes or blanks is not.
    QStringList offered;
    for (qsizetype c = 0; c < file.header.size(); ++c) {
        if (jsic::holdsAnswers(file, static_cast<int>(c))) {
            m_column->addItem(file.header[c], static_cast<int>(c));
            offered.append(file.header[c]);
        }
    }
    if (offered.isEmpty()) {
        m_status->setText(u"事業の内容を書いた列がありません。どの列も、値の半分以上が数字、コードまたは空欄です。"_s);
        return false;
    }
    // likelyColumn returns a position among the offered headers, which are the combo box's items
    // in the same order.
    m_column->setCurrentIndex(likelyColumn(offered));
    m_output->setText(jsic::defaultOutputPath(m_loadedPath));
    m_status->setText(u"%1 件（%2）"_s.arg(file.records)
                          .arg(file.encoding == jsic::CsvEncoding::Cp932 ? u"Shift_JIS"_s : u"UTF-8"_s));
    m_run->setEnabled(true);
    return true;
}

void FileCodingDialog::run()
{
    if (!m_file || m_worker)
        return;
    jsic::FileCodingOptions options;
    options.output = m_output->text();
    options.force = m_force->isChecked();
    // The item data holds the file's column number, not the combo box index, since columns without
    // answers were left out.
    m_file->column = m_column->currentData().toInt();
    // A reference from an earlier run is dropped; if the new one cannot be read, its fault is
    // shown and nothing starts.
    m_reference.reset();
    if (const QString path = m_referencePath->text().trimmed(); !path.isEmpty()) {
        auto read = jsic::CodingReference::read(path, m_suggester().table());
        if (const jsic::FileFault *fault = std::get_if<jsic::FileFault>(&read)) {
            m_status->setText(fault->japanese);
            return;
        }
        m_reference = std::make_unique<jsic::CodingReference>(std::move(std::get<jsic::CodingReference>(read)));
        options.reference = m_reference.get();
    }
    // The thread holds this by reference, so the object m_suggester returns has to outlive the
    // run.
    const jsic::Suggester &suggester = m_suggester();
    m_cancel = false;
    m_done = 0;
    m_written.clear();
    m_progress->setRange(0, m_file->records);
    m_progress->setValue(0);
    m_status->setText(u"符号化しています…"_s);
    setRunning(true);

    // The thread reports by counting; the dialog reads the count a few times a second.
    auto *timer = new QTimer(this);
    // Only the timer, in the dialog's thread, touches the progress bar; the worker writes only
    // m_done.
    connect(timer, &QTimer::timeout, this, [this] { m_progress->setValue(m_done); });
    timer->start(100);
    // The thread codes the file, then posts its result to this dialog with invokeMethod, so
    // finish() and all widget updates run in the dialog's thread.
    m_worker = QThread::create([this, options, &suggester, timer] {
        const auto coded = jsic::codeSurveyFile(*m_file, suggester, options, [this](int done, int) {
            m_done = done;
            // m_cancel is set in the dialog's thread and read here in the worker's; returning
            // false asks the coder to stop.
            return !m_cancel;
        });
        const bool written = std::holds_alternative<jsic::FileCodingSummary>(coded);
        const QString output = written ? std::get<jsic::FileCodingSummary>(coded).output : QString();
        // A failure after a cancel reads as stopped with nothing written; any other failure shows
        // the file fault's own message.
        const QString summary = written ? summaryText(std::get<jsic::FileCodingSummary>(coded))
                                        : (m_cancel ? u"中止しました。何も書き込んでいません。"_s
                                                    : std::get<jsic::FileFault>(coded).japanese);
        // If the dialog was closed first, stopWorker() has already cleared m_worker, so finish()
        // returns early while the timer is still deleted.
        QMetaObject::invokeMethod(this, [this, summary, written, timer, output] {
            timer->deleteLater();
            m_written = output;
            finish(summary, written);
        });
    });
    m_worker->start();
}

void FileCodingDialog::finish(const QString &summary, bool written)
{
    if (!m_worker)
        return; // stopped by closing
    // The thread has already posted its last call, so the wait here is short and the thread can be
    // deleted.
    stopWorker(Stop::Finished);
    // On success the bar is filled; after a stop or a fault it stays where the coding got to.
    m_progress->setValue(written ? m_progress->maximum() : m_done.load());
    m_status->setText(summary);
    setRunning(false);
}

void FileCodingDialog::setRunning(bool running)
{
    m_run->setEnabled(!running && m_file);
    m_stop->setEnabled(running);
    // The review reads CSV files only.
    m_review->setEnabled(!running && m_written.endsWith(u".csv"_s, Qt::CaseInsensitive));
    m_review->setToolTip(jsic::isWorkbookPath(m_written) ? u"確認できるのは CSV の出力です。"_s
                                                         : u"要確認の記録を一件ずつ確認し、コードを決めます。"_s);
    // The inputs are locked while the coding runs; the worker holds a copy of the options and
    // reads m_file directly.
    for (QWidget *input : std::initializer_list<QWidget *>{m_path, m_browse, m_column, m_output, m_browseOutput,
                                                           m_force, m_referencePath, m_browseReference})
        input->setEnabled(!running);
}

// Closing while the coding runs stops it first; nothing is written then.
void FileCodingDialog::reject()
{
    // Cancels and joins the thread before the dialog hides; a finish() the thread may already have
    // queued then returns early.
    if (m_worker) {
        stopWorker(Stop::Cancel);
        setRunning(false);
    }
    QDialog::reject();
}
