/*
 * Steps through the records of a coded file held as a jsic::Review, showing each record's fields,
 * its answer and the suggester's candidates, and passes the coder's decisions back to the Review:
 * a code, "9999" for unclassifiable, a deferral, or an undo. m_order lists record numbers in the
 * order shown, and m_position indexes it; record() maps the one to the other, and every action
 * starts from it. Key presses on the panel's controls reach handlesKey through an event filter,
 * while Ctrl+Enter and Ctrl+Z are actions on the window, enabled only between start and close.
 * open or chooseFile must run before anything else does work; without a review most methods return
 * at once.
 */
#include "reviewpanel.h"

#include "candidatereason.h"
#include "classificationtable.h"
#include "codingreference.h"
#include "filecoding.h"
#include "fontchoice.h"
#include "namedcontrol.h"
#include "review.h"
#include "suggester.h"
#include "suggesterindex.h"
#include "windowstyle.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Candidates a digit takes.
constexpr int Digits = 5;

} // namespace

// `shownEntry` returns the entry the description pane shows, or a negative value; takeShown asks
// it at each use, so it always reflects the current view.
ReviewPanel::ReviewPanel(const jsic::ClassificationTable &table, jsic::SuggesterIndex *index,
                         std::function<int()> shownEntry, QWidget *window)
    : QWidget(window), m_table(table), m_index(index), m_shownEntry(std::move(shownEntry))
{
    setObjectName(u"ReviewPanel"_s);
    setAccessibleName(u"符号化結果の確認"_s);
    setFont(fontchoice::proportionalGothic(12));

    auto *bar = named(new QWidget(this), u"ReviewBar"_s);
    setBarColours(bar);
    m_file = named(new QLabel(bar), u"ReviewFile"_s);
    m_left = named(new QLabel(bar), u"ReviewLeft"_s, u"残りの件数"_s);
    QFont bold = m_left->font();
    bold.setBold(true);
    m_left->setFont(bold);
    m_all = named(new QCheckBox(u"全件"_s, bar), u"ReviewAll"_s);
    m_all->setToolTip(u"自動で符号化した記録も、要確認の記録の後に順に示します。"_s);
    // The checkbox takes the bar's palette, so its text uses the bar's colours rather than the
    // panel's.
    m_all->setPalette(bar->palette());
    m_reference = named(new QPushButton(u"符号化辞書: なし…"_s, bar), u"ReviewReference"_s);
    m_reference->setToolTip(u"確認・修正した結果を書き込む符号化辞書を選びます。次のファイルで同じ事業の内容を"
                            u"自動で符号化します（code --reference）。"_s);
    m_close = named(new QPushButton(u"確認を終える"_s, bar), u"ReviewClose"_s);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 3, 4, 3);
    barLayout->addWidget(m_file, 1);
    barLayout->addWidget(m_left);
    barLayout->addWidget(m_all);
    barLayout->addWidget(m_reference);
    barLayout->addWidget(m_close);

    m_fields = named(new QLabel(this), u"ReviewFields"_s, u"記録の項目"_s);
    m_fields->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_answer = named(new QLabel(this), u"ReviewAnswer"_s, u"事業の内容"_s);
    m_answer->setFont(fontchoice::proportionalGothic(18));
    m_answer->setWordWrap(true);
    m_answer->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_settled = named(new QLabel(this), u"ReviewSettled"_s, u"決定"_s);

    m_candidates = named(new QTableWidget(0, 5, this), u"ReviewCandidates"_s, u"候補"_s);
    m_candidates->setHorizontalHeaderLabels({u"キー"_s, u"コード"_s, u"名称"_s, u"確からしさ"_s, u"理由"_s});
    m_candidates->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_candidates->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_candidates->setSelectionMode(QAbstractItemView::SingleSelection);
    m_candidates->setTabKeyNavigation(false);
    m_candidates->setWordWrap(false);
    m_candidates->verticalHeader()->hide();
    m_candidates->horizontalHeader()->setStretchLastSection(true);
    m_candidates->verticalHeader()->setDefaultSectionSize(m_candidates->fontMetrics().height() + 6);
    // Exactly the header and five rows fit. Example: rows of 22 pixels give 110 pixels plus the
    // header and 4. Rows beyond the fifth, such as the coder's own codes, need scrolling.
    m_candidates->setFixedHeight(m_candidates->horizontalHeader()->sizeHint().height() +
                                 Digits * m_candidates->verticalHeader()->defaultSectionSize() + 4);

    m_takeShown = named(new QPushButton(u"表示中の分類に決める (Ctrl+Enter)"_s, this), u"ReviewTakeShown"_s);
    m_takeShown->setToolTip(u"検索や分類の木で表示している細分類を、この記録のコードにします。"_s);
    m_unclassifiable = named(new QPushButton(u"分類不能 (9)"_s, this), u"ReviewUnclassifiable"_s);
    m_defer = named(new QPushButton(u"保留 (0)"_s, this), u"ReviewDefer"_s);
    m_undo = named(new QPushButton(u"元に戻す (Ctrl+Z)"_s, this), u"ReviewUndo"_s);
    m_previous = named(new QPushButton(u"前 (PgUp)"_s, this), u"ReviewPrevious"_s);
    m_next = named(new QPushButton(u"次 (PgDn)"_s, this), u"ReviewNext"_s);
    m_status = named(new QLabel(this), u"ReviewStatus"_s);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {m_takeShown, m_unclassifiable, m_defer, m_undo, m_previous, m_next}) {
        // Keeps each button from becoming an auto-default button that Return would press. Return
        // on the candidates is then free to take the current row.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addWidget(m_status, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(3);
    layout->addWidget(bar);
    for (QWidget *line : std::initializer_list<QWidget *>{m_fields, m_answer, m_settled, m_candidates}) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(8, 0, 8, 0);
        row->addWidget(line);
        layout->addLayout(row);
    }
    buttons->setContentsMargins(8, 0, 8, 0);
    layout->addLayout(buttons);

    // Found through a search or the tree: the window's, wherever the focus is in it.
    m_takeShownAction = new QAction(this);
    // Both the main Return key and the keypad's Enter, each with Ctrl.
    m_takeShownAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    m_undoAction = new QAction(this);
    m_undoAction->setShortcut(QKeySequence::Undo);
    for (QAction *action : {m_takeShownAction, m_undoAction}) {
        // Disabled until start, so the shortcuts do nothing while no review is open; close
        // disables them again.
        action->setEnabled(false);
        // Added to the window rather than the panel, so the shortcuts work with the focus in the
        // tree or a search box.
        window->addAction(action);
    }
    connect(m_takeShownAction, &QAction::triggered, this, &ReviewPanel::takeShown);
    connect(m_undoAction, &QAction::triggered, this, &ReviewPanel::undo);
    connect(m_takeShown, &QPushButton::clicked, this, &ReviewPanel::takeShown);
    connect(m_unclassifiable, &QPushButton::clicked, this, [this] { take(u"9999"_s); });
    connect(m_defer, &QPushButton::clicked, this, &ReviewPanel::defer);
    connect(m_undo, &QPushButton::clicked, this, &ReviewPanel::undo);
    connect(m_previous, &QPushButton::clicked, this, [this] { moveBy(-1); });
    connect(m_next, &QPushButton::clicked, this, [this] { moveBy(1); });
    connect(m_reference, &QPushButton::clicked, this, &ReviewPanel::chooseReference);
    connect(m_close, &QPushButton::clicked, this, &ReviewPanel::close);
    // Switching between marked records and all of them rebuilds m_order. It keeps the record shown
    // where the new order holds it, and otherwise shows the first.
    connect(m_all, &QCheckBox::toggled, this, [this] {
        if (!m_review)
            return;
        const int shown = record();
        m_order = m_review->order(m_all->isChecked());
        const auto at = std::find(m_order.begin(), m_order.end(), shown);
        showRecord(at == m_order.end() ? 0 : static_cast<int>(at - m_order.begin()));
    });
    // The first argument of currentCellChanged is the new row. The placeholder row carries -1 and
    // is not announced.
    connect(m_candidates, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && static_cast<size_t>(row) < m_entries.size() && m_entries[static_cast<size_t>(row)] >= 0)
            Q_EMIT candidateSelected(m_entries[static_cast<size_t>(row)], m_terms[static_cast<size_t>(row)]);
    });
    connect(m_candidates, &QTableWidget::cellDoubleClicked, this, [this](int row) { takeRow(row); });
    // Every focusable control of the panel is watched, so digit and page keys work whichever of
    // them has the focus.
    for (QWidget *watched : std::initializer_list<QWidget *>{m_candidates, m_all, m_reference, m_close, m_takeShown,
                                                             m_unclassifiable, m_defer, m_undo, m_previous, m_next})
        watched->installEventFilter(this);
    hide();
}

ReviewPanel::~ReviewPanel() = default;

int ReviewPanel::record() const
{
    // -1 with no review, or before a record is shown (m_position is -1), or with a position
    // outside the order.
    if (!m_review || m_position < 0 || static_cast<size_t>(m_position) >= m_order.size())
        return -1;
    return m_order[static_cast<size_t>(m_position)];
}

bool ReviewPanel::open(const QString &path, const QString &column, const QString &referencePath)
{
    if (path.isEmpty()) {
        chooseFile();
        // The result is whether a review is open afterwards, which includes one that was already
        // open if the user cancels the file dialog.
        return m_review != nullptr;
    }
    const auto fail = [this](const jsic::FileFault &fault) {
        if (!fault.japanese.isEmpty()) // not given up by the user
            QMessageBox::warning(window(), u"符号化結果の確認"_s, fault.japanese);
        return false;
    };
    // Where the file does not say which column holds the answers, the user does.
    const auto choose = [this](const QStringList &columns) -> std::optional<QString> {
        bool ok = false;
        const QString chosen =
            QInputDialog::getItem(window(), u"事業の内容の列"_s, u"事業の内容が書かれた列:"_s, columns, 0, false, &ok);
        // nullopt when the user cancels the column dialog.
        return ok ? std::optional(chosen) : std::nullopt;
    };
    auto opened = jsic::Review::open(path, column, m_table, choose);
    // Review::open yields either a Review or a FileFault.
    if (const jsic::FileFault *fault = std::get_if<jsic::FileFault>(&opened))
        return fail(*fault);
    auto review = std::make_unique<jsic::Review>(std::move(std::get<jsic::Review>(opened)));
    // A reference that cannot be read fails the whole open: this review is dropped, and any review
    // already shown stays as it was.
    if (!referencePath.isEmpty()) {
        auto reference = jsic::CodingReference::readOrStart(referencePath, m_table);
        if (const jsic::FileFault *fault = std::get_if<jsic::FileFault>(&reference))
            return fail(*fault);
        review->useReference(std::move(std::get<jsic::CodingReference>(reference)));
    }
    start(std::move(review));
    return true;
}

void ReviewPanel::chooseFile()
{
    const QString path = QFileDialog::getOpenFileName(
        window(), u"確認する符号化済みのファイル"_s, {},
        u"符号化済みの CSV ファイル (*.coded.csv);;CSV ファイル (*.csv);;すべてのファイル (*)"_s);
    if (!path.isEmpty())
        open(path);
}

void ReviewPanel::start(std::unique_ptr<jsic::Review> review)
{
    m_review = std::move(review);
    // The label shows the file name only; the tool tip gives the full path and where decisions are
    // written.
    m_file->setText(u"確認: %1"_s.arg(QFileInfo(m_review->codedPath()).fileName()));
    m_file->setToolTip(u"%1\n決定は %2 に書き込みます。"_s.arg(m_review->codedPath(), m_review->reviewedPath()));
    const jsic::CodingReference *reference = m_review->reference();
    m_reference->setText(reference ? u"符号化辞書: %1"_s.arg(QFileInfo(reference->path()).fileName())
                                   : u"符号化辞書: なし…"_s);
    m_takeShownAction->setEnabled(true);
    m_undoAction->setEnabled(true);
    // The form grows only when the panel first appears. Example: a form 600 pixels high and a
    // panel wanting 250, on a screen with 800 available, gets min(850, 760) = 760. It is then
    // centred vertically, never above the screen's top.
    if (isHidden()) {
        // The panel takes its height from the panes where the screen has no more room.
        QWidget *form = window();
        show();
        const int wanted = form->height() + sizeHint().height();
        // Without a screen the room is the wanted height, so nothing caps it.
        const int room = form->screen() ? form->screen()->availableGeometry().height() - 40 : wanted;
        form->resize(form->width(), std::min(wanted, room));
        if (form->screen() && form->isVisible())
            form->move(form->x(), std::max(form->screen()->availableGeometry().top(),
                                           form->screen()->availableGeometry().center().y() - form->height() / 2));
    }
    // Each file starts on the marked records only. The position goes to the first record still
    // Open, or to the first record when all are settled.
    m_all->setChecked(false);
    m_order = m_review->order(false);
    const auto open = std::find_if(m_order.begin(), m_order.end(), [this](int record) {
        return m_review->settlement(record) == jsic::Settlement::Open;
    });
    // Reset before showing, so that an empty order leaves record() at -1 and the decision methods
    // do nothing.
    m_position = -1;
    if (m_order.empty()) {
        m_all->setChecked(true); // no record marked: the others can still be gone through
        say(u"要確認の記録はありません。"_s);
    } else {
        showRecord(open == m_order.end() ? 0 : static_cast<int>(open - m_order.begin()));
    }
    m_candidates->setFocus();
}

void ReviewPanel::showRecord(int position)
{
    if (m_order.empty())
        return;
    // Clamping keeps moves past either end on the end record. Example: with 3 records, position 3
    // becomes 2 and -1 becomes 0.
    m_position = std::clamp(position, 0, static_cast<int>(m_order.size()) - 1);
    const int r = record();
    const jsic::Review &review = *m_review;
    // The count is 1-based; the line number is the file's, as Review reports it.
    QStringList fields{u"%1 / %2 件目（%3 行目）"_s.arg(m_position + 1).arg(m_order.size()).arg(review.line(r))};
    for (int c = 0; c < review.surveyColumns(); ++c) {
        // The answer column is left out because it is shown below in large type; empty fields are
        // left out as well.
        if (c != review.answerColumn() && !review.fields(r)[c].isEmpty())
            fields << u"%1: %2"_s.arg(review.header()[c], review.fields(r)[c]);
    }
    m_fields->setText(fields.join(u"　"_s));
    const QString answer = review.answer(r);
    m_answer->setText(answer.trimmed().isEmpty() ? u"（空欄）"_s : answer);

    // The candidate ranking is asked for Digits (5) candidates, one for each digit key.
    const jsic::Suggestions found = m_index->suggester().suggest(answer, Digits);
    m_entries.clear();
    m_terms.clear();
    m_candidates->setRowCount(0);
    // m_entries and m_terms stay parallel to the table's rows: row n's entry is m_entries[n],
    // which takeRow and candidateSelected rely on.
    const auto addRow = [this](const QStringList &cells, int entry, const QStringList &terms, const QString &tip) {
        const int row = m_candidates->rowCount();
        m_candidates->insertRow(row);
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setToolTip(tip);
            m_candidates->setItem(row, c, item);
        }
        m_entries.push_back(entry);
        m_terms.push_back(terms);
    };
    for (size_t k = 0; k < found.candidates.size(); ++k) {
        const jsic::Candidate &candidate = found.candidates[k];
        const QString reason = reasonOf(candidate, m_table);
        // The key column numbers rows from 1, matching keys 1 to 5. The reason column shows the
        // reason's first line, and the tool tip shows all of it.
        addRow({QString::number(k + 1), m_table.code(candidate.entry).toString(),
                m_table.name(candidate.entry).toString(), certaintyOf(found, k), reason.section(u'\n', 0, 0)},
               candidate.entry, candidate.terms, reason);
    }
    // The coder's own codes that the ranking no longer lists (a coding reference, another
    // version), after the ranking's.
    for (const QString &code : review.codes(r)) {
        const int entry = m_table.entryOfCode(code);
        // Codes the table does not know, and entries the ranking already listed, are not added a
        // second time.
        if (entry >= 0 && std::find(m_entries.begin(), m_entries.end(), entry) == m_entries.end())
            addRow({QString::number(m_candidates->rowCount() + 1),
                    code,
                    m_table.name(entry).toString(),
                    {},
                    u"符号化の結果"_s},
                   entry, {}, u"ファイルを符号化したときの候補"_s);
    }
    // The placeholder's -1 makes takeRow and candidateSelected ignore it. It also guarantees a
    // row, so m_entries.front() below is valid.
    if (m_entries.empty())
        addRow({{}, {}, u"当てはまる産業が見つかりません"_s, {}, u"9 で分類不能、または検索して Ctrl+Enter"_s}, -1, {},
               {});
    m_candidates->resizeColumnsToContents();
    {
        // Blocking the table's signals while the first cell becomes current lets the explicit emit
        // below announce the first candidate exactly once.
        const QSignalBlocker quiet(m_candidates);
        m_candidates->setCurrentCell(0, 0);
    }
    if (m_entries.front() >= 0)
        Q_EMIT candidateSelected(m_entries.front(), m_terms.front());

    const jsic::Settlement settlement = review.settlement(r);
    const QString code = review.code(r);
    // An empty code, or one the table does not know, gives -1, and the line then shows the
    // settlement's name alone.
    const int entry = code.isEmpty() ? -1 : m_table.entryOfCode(code);
    m_settled->setText(settlement == jsic::Settlement::Open ? u"未決定"_s
                       : entry < 0
                           ? jsic::settlementName(settlement)
                           : u"決定: %1 %2（%3）"_s.arg(code, m_table.name(entry), jsic::settlementName(settlement)));
    // The previous and next buttons are enabled only where a record exists on that side.
    m_previous->setEnabled(m_position > 0);
    m_next->setEnabled(m_position + 1 < static_cast<int>(m_order.size()));
    showCount();
    // Each record shown clears the status line, so callers such as goOn and undo say their message
    // after showRecord.
    say({});
}

void ReviewPanel::showCount()
{
    const int left = m_review ? m_review->left() : 0;
    m_left->setText(u"残り %1 件"_s.arg(left));
    m_undo->setEnabled(m_review && m_review->canUndo());
}

void ReviewPanel::say(const QString &text)
{
    m_status->setText(text);
}

void ReviewPanel::take(const QString &code)
{
    // Without a record there is nothing to decide. A fault from decide leaves the panel on the
    // same record, shows the fault in the status line and in a message box, and does not advance.
    const int r = record();
    if (r < 0)
        return;
    if (const auto fault = m_review->decide(r, code)) {
        say(fault->japanese);
        QMessageBox::warning(window(), u"符号化結果の確認"_s, fault->japanese);
        return;
    }
    goOn();
}

void ReviewPanel::takeRow(int row)
{
    // Only a real candidate row is taken: a row outside the list, or the placeholder with -1, does
    // nothing.
    if (row >= 0 && static_cast<size_t>(row) < m_entries.size() && m_entries[static_cast<size_t>(row)] >= 0)
        take(m_table.code(m_entries[static_cast<size_t>(row)]).toString());
}

// The industry the description pane shows, reached through a search or the tree.
void ReviewPanel::takeShown()
{
    const int entry = m_shownEntry();
    if (record() < 0)
        return;
    // Only an industry-level entry can become a record's code; any other level, or nothing shown,
    // gets a hint instead.
    if (entry < 0 || m_table.level(entry) != jsic::IndustryLevel) {
        say(u"細分類（4 桁のコード）を表示してから決めてください。"_s);
        return;
    }
    take(m_table.code(entry).toString());
    // The focus comes back to the candidates, since the shortcut may have fired with the focus in
    // the tree or a search box.
    m_candidates->setFocus();
}

void ReviewPanel::defer()
{
    const int r = record();
    if (r < 0)
        return;
    // A fault from deferring is shown only in the status line, and the panel stays on the record.
    if (const auto fault = m_review->defer(r)) {
        say(fault->japanese);
        return;
    }
    goOn();
}

void ReviewPanel::undo()
{
    if (!m_review)
        return;
    const auto undone = m_review->undo();
    if (const jsic::FileFault *fault = std::get_if<jsic::FileFault>(&undone)) {
        say(fault->japanese);
        return;
    }
    // undo yields a fault, the record number undone, or neither; with neither, nothing shown
    // changes.
    if (const int *r = std::get_if<int>(&undone)) {
        auto at = std::find(m_order.begin(), m_order.end(), *r);
        // The record undone may be outside the marked order. Checking "all" makes the toggled
        // handler rebuild m_order over every record, after which the search is repeated.
        if (at == m_order.end()) {
            m_all->setChecked(true); // shows the record shown; the one undone is among all
            at = std::find(m_order.begin(), m_order.end(), *r);
        }
        showRecord(static_cast<int>(at - m_order.begin()));
        say(u"元に戻しました。"_s);
    }
}

void ReviewPanel::moveBy(int step)
{
    if (!m_order.empty())
        showRecord(m_position + step);
}

// After a decision: the next record not decided, after the one decided and then from the start;
// those left for later once no other is left. Going through all records, simply the next.
void ReviewPanel::goOn()
{
    const auto count = static_cast<int>(m_order.size());
    if (m_all->isChecked()) {
        // Going through all records, the panel steps one forward and stays on the last record once
        // it is reached.
        showRecord(std::min(m_position + 1, count - 1));
        if (m_position + 1 == count)
            say(u"最後の記録です。"_s);
        return;
    }
    for (const jsic::Settlement wanted : {jsic::Settlement::Open, jsic::Settlement::Deferred}) {
        // The search wraps around and ends on the current position. Example: with 4 records at
        // position 2, it tries 3, 0, 1, then 2. Open records are looked for first, then deferred
        // ones.
        for (int step = 1; step <= count; ++step) {
            const int position = (m_position + step) % count;
            if (m_review->settlement(m_order[static_cast<size_t>(position)]) == wanted &&
                (wanted == jsic::Settlement::Open || position != m_position)) {
                showRecord(position);
                return;
            }
        }
    }
    // Nothing matched, so the panel stays where it is. Records still left can then only be
    // deferred ones.
    showRecord(m_position);
    if (m_review->left() > 0)
        say(u"保留の記録だけが残っています。"_s);
    else
        say(u"要確認の記録はすべて決まりました。決定は %1 にあります。"_s.arg(
            QFileInfo(m_review->reviewedPath()).fileName()));
}

void ReviewPanel::chooseReference()
{
    if (!m_review)
        return;
    // An existing file is an expected choice, since readOrStart is given the path, so the
    // overwrite question is turned off.
    const QString path = QFileDialog::getSaveFileName(window(), u"符号化辞書"_s, {}, u"CSV ファイル (*.csv)"_s, nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return;
    auto reference = jsic::CodingReference::readOrStart(path, m_table);
    if (const jsic::FileFault *fault = std::get_if<jsic::FileFault>(&reference)) {
        QMessageBox::warning(window(), u"符号化辞書"_s, fault->japanese);
        return;
    }
    m_review->useReference(std::move(std::get<jsic::CodingReference>(reference)));
    m_reference->setText(u"符号化辞書: %1"_s.arg(QFileInfo(path).fileName()));
}

void ReviewPanel::close()
{
    // Dropping the review ends the session; the panel can be used again only through open.
    m_review.reset();
    m_order.clear();
    m_position = -1;
    m_takeShownAction->setEnabled(false);
    m_undoAction->setEnabled(false);
    hide();
    Q_EMIT closed();
}

bool ReviewPanel::handlesKey(const QKeyEvent *key)
{
    // Only plain keys are handled, though keypad digits also count. Keys with Ctrl, Shift or Alt
    // pass on, leaving Ctrl+Enter and Ctrl+Z to the window's actions.
    if (!m_review || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const int k = key->key();
    // Keys 1 to 5 pick rows 0 to 4. Example: key 3 takes row 2. 9 and 0 lie outside this range and
    // reach the switch.
    if (k >= Qt::Key_1 && k < Qt::Key_1 + Digits) {
        takeRow(k - Qt::Key_1);
        return true;
    }
    switch (k) {
    case Qt::Key_9:
        take(u"9999"_s);
        return true;
    case Qt::Key_0:
        defer();
        return true;
    case Qt::Key_PageUp:
        moveBy(-1);
        return true;
    case Qt::Key_PageDown:
        moveBy(1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return on a focused button is left to the button, which presses it.
        if (!m_candidates->hasFocus())
            return false; // a button's own
        takeRow(m_candidates->currentRow());
        return true;
    default:
        return false;
    }
}

bool ReviewPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A key that handlesKey takes is consumed, so the watched control never sees it. For example,
    // a digit never toggles the checkbox.
    if (event->type() == QEvent::KeyPress && handlesKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}
