#pragma once

#include "filecoding.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QThread;

namespace jsic {
class CodingReference;
class Suggester;
} // namespace jsic

// "ファイルを一括符号化": codes a survey file from the window as `jsic-browser code` does. The user
// chooses the file (typed or through 参照…), sees its first records and chooses the column and the
// output (a CSV file by default, or an Excel workbook), and runs the coding with a progress bar;
// 中止 stops it and writes nothing. The coding runs on a thread of its own, so the window stays
// responsive; at the end the dialog shows the summary and the output's path, and 結果を確認 opens
// the review of a CSV output. A coding reference, where one is named, codes the answers it holds
// before the ranking.
class FileCodingDialog final : public QDialog
{
    Q_OBJECT

public:
    FileCodingDialog(std::function<const jsic::Suggester &()> suggester, QWidget *parent = nullptr);
    ~FileCodingDialog() override;

    // Reads the file named in the path box and shows it; false with the fault shown if it cannot.
    bool load();

Q_SIGNALS:
    // 結果を確認: review the coded file `path`, whose answers are in `column`, with decisions into
    // the coding reference `reference` (empty for none).
    void reviewRequested(const QString &path, const QString &column, const QString &reference);

protected:
    void reject() override;

private:
    void choose();
    void chooseReference();
    void chooseOutput();
    void run();
    void finish(const QString &summary, bool written);
    void setRunning(bool running);
    enum class Stop { Cancel, Finished };
    void stopWorker(Stop how);

    std::function<const jsic::Suggester &()> m_suggester;
    std::unique_ptr<jsic::SurveyFile> m_file;
    QString m_loadedPath;
    QString m_written; // the output of the last run, where it wrote one
    std::unique_ptr<jsic::CodingReference> m_reference;
    QThread *m_worker = nullptr;
    std::atomic<bool> m_cancel = false;
    std::atomic<int> m_done = 0;

    QLineEdit *m_path = nullptr;
    QPushButton *m_browse = nullptr;
    QTableWidget *m_preview = nullptr;
    QComboBox *m_column = nullptr;
    QLineEdit *m_output = nullptr;
    QPushButton *m_browseOutput = nullptr;
    QCheckBox *m_force = nullptr;
    QLineEdit *m_referencePath = nullptr;
    QPushButton *m_browseReference = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_run = nullptr;
    QPushButton *m_stop = nullptr;
    QPushButton *m_review = nullptr;
    QLabel *m_status = nullptr;
};
