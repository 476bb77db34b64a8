/*
 * Builds the "事業内容から探す" bar and its candidate list, and turns the box's text into ranked rows.
 * Each change of the text calls rank(), which shows a waiting row while the index is not ready,
 * lists the conversion of a previous-revision code, or asks the suggester for candidates; the
 * index's ready signal runs it again. m_entries and m_terms run parallel to the list's rows, and
 * -1 marks a row that opens nothing. selectRow and open read them to emit candidateSelected or
 * candidateOpened, and m_candidateShown makes candidateWithdrawn follow only a shown candidate.
 * The event filter takes Escape, Down and Enter on the box and the list.
 */
#include "businesssearch.h"

#include "candidatereason.h"
#include "classificationtable.h"
#include "conversion.h"
#include "filecodingdialog.h"
#include "fontchoice.h"
#include "previousrevision.h"
#include "resultlist.h"
#include "suggester.h"
#include "suggesterindex.h"
#include "windowstyle.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

} // namespace

BusinessSearch::BusinessSearch(const jsic::ClassificationTable &table, jsic::SuggesterIndex *index,
                               const jsic::PreviousRevision *previous, QWidget *window)
    : QObject(window), m_table(table), m_index(index), m_previous(previous)
{
    m_bar = new QWidget(window);
    m_bar->setObjectName(u"BusinessBar"_s);
    m_bar->setFixedHeight(28);
    setBarColours(m_bar);
    auto *layout = new QHBoxLayout(m_bar);
    layout->setContentsMargins(8, 3, 4, 3);
    layout->setSpacing(8);

    const QString name = u"事業内容から探す"_s;
    m_label = new QLabel(name, m_bar);
    m_label->setObjectName(u"BusinessLabel"_s);
    m_label->setFont(fontchoice::proportionalGothic(13));
    m_box = new QLineEdit(m_bar);
    m_box->setObjectName(u"BusinessEdit"_s);
    m_box->setAccessibleName(name);
    m_box->setToolTip(u"事業の内容を普段の言葉で入力すると、当てはまる産業（細分類）の候補を順に示します。"
                      u"前の改定（第13回）の分類コードを入れると、今の分類を示します。（Ctrl+E）"_s);
    m_box->setPlaceholderText(u"例: ラーメン屋、歯医者、スマホアプリの開発、used car dealer"_s);
    m_box->setClearButtonEnabled(true);
    m_label->setBuddy(m_box);
    layout->addWidget(m_label);
    layout->addWidget(m_box, 1);

    // Coding a whole survey file, from the same bar.
    m_codeFile = new QPushButton(u"ファイルを一括符号化"_s, m_bar);
    m_codeFile->setObjectName(u"CodeFileButton"_s);
    m_codeFile->setToolTip(u"CSV ファイルの事業内容の列を産業分類で一括符号化します。（Ctrl+O）"_s);
    m_codeFile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    layout->addWidget(m_codeFile);
    // The dialog gets a function rather than a suggester, so it asks the index for one only when
    // it needs it. WA_DeleteOnClose frees the dialog once it is closed, and its reviewRequested is
    // passed on as the bar's own.
    connect(m_codeFile, &QPushButton::clicked, window, [this, window] {
        auto *dialog =
            new FileCodingDialog([this]() -> const jsic::Suggester & { return m_index->suggester(); }, window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &FileCodingDialog::reviewRequested, this, &BusinessSearch::reviewRequested);
        dialog->open();
    });
    m_review = new QPushButton(u"結果の確認"_s, m_bar);
    m_review->setObjectName(u"ReviewButton"_s);
    m_review->setToolTip(u"符号化したファイルの要確認の記録を一件ずつ確認し、コードを決めます。（Ctrl+R）"_s);
    m_review->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    layout->addWidget(m_review);
    connect(m_review, &QPushButton::clicked, this, [this] { Q_EMIT reviewRequested({}, {}, {}); });

    // The list's parent is the window, not the bar, so that showList can raise it above the
    // window's panes.
    m_list = new ResultList(u"CandidateList"_s, u"事業内容に当てはまる産業（候補順）"_s, window);
    m_list->setAccessibleName(u"産業の候補"_s);

    // The action belongs to the window, so Ctrl+E works wherever the focus is in it. Selecting all
    // lets the next typing replace the old text.
    auto *focusBox = new QAction(window);
    focusBox->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(focusBox, &QAction::triggered, m_box, [this] {
        m_box->setFocus(Qt::ShortcutFocusReason);
        m_box->selectAll();
    });
    window->addAction(focusBox);

    // Every change ranks again. typed() goes out only for non-empty text, so clearing the box
    // still hides the list through rank() but emits nothing.
    connect(m_box, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!text.isEmpty())
            Q_EMIT typed();
        rank();
    });
    // This fills the list that rank() left showing the waiting row. With a blank box there is
    // nothing to rank.
    connect(m_index, &jsic::SuggesterIndex::ready, this, [this] {
        if (!m_box->text().trimmed().isEmpty())
            rank();
    });
    connect(m_list, &ResultList::rowSelected, this, &BusinessSearch::selectRow);
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &row) { open(row.row()); });
    for (QObject *watched : std::initializer_list<QObject *>{m_box, m_list})
        watched->installEventFilter(this);
}

void BusinessSearch::clear()
{
    // Clearing fires textChanged, so rank() hides the list and withdraws any candidate that is
    // shown.
    m_box->clear();
}

// Refills the list from the box's text as it is now; an empty box hides the list. While the
// index is still being built, the list says so, and is refilled once it is ready. A row that names
// no entry (-1) opens nothing.
void BusinessSearch::rank()
{
    const QString text = m_box->text();
    // Rows, entries and terms are emptied together, so that row r keeps matching m_entries[r] and
    // m_terms[r].
    m_list->setRowCount(0);
    m_entries.clear();
    m_terms.clear();
    if (text.trimmed().isEmpty()) {
        showList(false);
        m_box->setAccessibleDescription({});
        withdrawCandidate();
        return;
    }
    if (!m_index->isReady()) {
        m_index->start();
        // The waiting row names entry -1, so selecting or opening it does nothing.
        addRow(u"索引を準備しています…"_s, -1, u"産業の候補を探す準備をしています。すぐに候補を示します。"_s);
        m_box->setAccessibleDescription(u"準備中"_s);
        showList(true);
        return;
    }
    // A code of the previous revision is listed instead of ranking the text as words.
    if (!listPrevious(text)) {
        const jsic::Suggestions suggestions = m_index->suggester().suggest(text, CandidateLimit);
        m_list->setRowCount(static_cast<int>(suggestions.candidates.size()));
        // The first row says how sure it is, in a word ("7624 ラーメン店　［確実］").
        for (size_t k = 0; k < suggestions.candidates.size(); ++k) {
            const jsic::Candidate &candidate = suggestions.candidates[k];
            const QString sure = certaintyOf(suggestions, k);
            addRow(m_table.nodeText(candidate.entry).toString() + (k == 0 ? u"　［"_s + sure + u"］"_s : QString()),
                   candidate.entry, u"確からしさ: "_s + sure + u"\n"_s + reasonOf(candidate, m_table), candidate.terms);
        }
        if (suggestions.candidates.empty()) {
            addRow(u"当てはまる産業が見つかりません"_s, -1, u"別の言葉や、より短い言葉で探してください。"_s);
            withdrawCandidate();
        }
        // With three candidates this reads "候補 3 件、1 番目の確からしさ …", so that screen readers hear the
        // count.
        m_box->setAccessibleDescription(suggestions.candidates.empty()
                                            ? u"候補なし"_s
                                            : u"候補 %1 件、1 番目の確からしさ %2"_s.arg(suggestions.candidates.size())
                                                  .arg(certaintyOf(suggestions, 0)));
    }
    showList(true);
}

void BusinessSearch::withdrawCandidate()
{
    // Emits only after a candidate was selected, so two withdrawals in a row signal once.
    if (!m_candidateShown)
        return;
    m_candidateShown = false;
    Q_EMIT candidateWithdrawn();
}

void BusinessSearch::showList(bool shown)
{
    // isHidden() differing from `shown` means the list is already as asked, so listShown goes out
    // only on a real change.
    if (m_list->isHidden() != shown)
        return;
    m_list->setVisible(shown);
    if (shown)
        m_list->raise();
    Q_EMIT listShown(shown);
}

void BusinessSearch::addRow(const QString &text, int entry, const QString &toolTip, const QStringList &terms)
{
    // The new row's index is the number of rows added so far. setRowCount grows the list only when
    // rank() did not size it beforehand.
    const int row = static_cast<int>(m_entries.size());
    if (m_list->rowCount() <= row)
        m_list->setRowCount(row + 1);
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(toolTip);
    m_list->setItem(row, 0, item);
    m_entries.push_back(entry);
    m_terms.push_back(terms);
}

// A code of the previous revision ("1024"): the old item with what became of it, then the current
// items that take its activity, each opening in the tree. False if `text` is no such code.
bool BusinessSearch::listPrevious(const QString &text)
{
    // Without a previous revision, every text goes on to ranking.
    const int index = m_previous ? m_previous->indexOfCode(text) : -1;
    if (index < 0)
        return false;
    const jsic::PreviousRevision::Item old = m_previous->item(index);
    const jsic::Conversion conversion = jsic::convertPrevious(old, m_table, m_index->suggester());
    const QString note = u"前の改定（第13回、平成25年）のコード %1「%2」: %3。\n対応はコードと名称を比べた推定で、"
                         u"公式の対応表ではありません。"_s.arg(old.code, old.name, jsic::relationName(old.relation));
    // Only for Same or Renamed does the old item's row open conversion.sameCode. Otherwise it
    // opens nothing, and a still-existing same code gets its own row after the converted entries.
    // Every row shares `note` as its tool tip.
    const bool same = old.relation == jsic::Relation::Same || old.relation == jsic::Relation::Renamed;
    addRow(u"旧 %1 %2 ［%3］"_s.arg(old.code, old.name, jsic::relationName(old.relation)),
           same ? conversion.sameCode : -1, note);
    for (int entry : conversion.entries)
        addRow(u"→ %1%2"_s.arg(m_table.nodeText(entry), conversion.suggested ? u"（候補）"_s : QString()), entry, note);
    if (!same && conversion.sameCode >= 0)
        addRow(u"　%1（同じコードの今の分類）"_s.arg(m_table.nodeText(conversion.sameCode)), conversion.sameCode, note);
    m_box->setAccessibleDescription(u"前の改定のコード: %1"_s.arg(jsic::relationName(old.relation)));
    return true;
}

void BusinessSearch::showPreviousCode(const QString &code)
{
    m_box->setText(code);
    // setText runs rank() at once through textChanged, so the list is already filled here. The
    // focus moves to the first row only if that gave rows.
    if (!m_list->isHidden() && m_list->rowCount() > 0) {
        m_list->setFocus();
        m_list->setCurrentCell(0, 0);
    }
}

void BusinessSearch::selectRow(int row)
{
    // As size_t a negative row becomes huge, so one comparison rejects -1 as well as rows past the
    // end.
    const auto r = static_cast<size_t>(row);
    if (r < m_entries.size() && m_entries[r] >= 0) {
        m_candidateShown = true;
        Q_EMIT candidateSelected(m_entries[r], m_terms[r]);
    }
}

void BusinessSearch::open(int row)
{
    if (row < 0 || static_cast<size_t>(row) >= m_entries.size())
        return;
    const int entry = m_entries[static_cast<size_t>(row)];
    if (entry < 0)
        return; // a row that names no current item
    // Opened, the candidate becomes the tree's entry: nothing to withdraw.
    m_candidateShown = false;
    // m_candidateShown is false by now, so the rank() that the clearing sets off sends no
    // candidateWithdrawn.
    clear();
    Q_EMIT candidateOpened(entry);
}

bool BusinessSearch::handlesKey(QObject *watched, const QKeyEvent *key)
{
    if (watched != m_box && watched != m_list)
        return false;
    // Keys with Ctrl, Alt or Shift pass on to the widgets and shortcuts. Only plain keys and
    // keypad keys are taken.
    if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Escape:
        clear();
        if (watched == m_list)
            m_box->setFocus();
        return true;
    case Qt::Key_Down:
        // Down is consumed only from the box, and only when the list reports it entered its first
        // row.
        return watched == m_box && m_list->enterFirstRow();
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // From the box, Enter opens row 0, or nothing while the list is hidden. From the list it
        // opens the current row. Either way the key is consumed.
        if (watched == m_box)
            open(m_list->isHidden() ? -1 : 0);
        else
            open(m_list->currentRow());
        return true;
    default:
        return false;
    }
}

bool BusinessSearch::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps a handled key from reaching the box or the list.
    if (event->type() == QEvent::KeyPress && handlesKey(watched, static_cast<QKeyEvent *>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}
