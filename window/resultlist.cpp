/*
 * Sets up a one-column, read-only table with one selected row at a time, in the 13-pixel gothic
 * font and hidden until used. It turns any selection of a row into rowSelected, whether the user
 * or enterFirstRow made it.
 */
#include "resultlist.h"

#include "cutofftipdelegate.h"
#include "fontchoice.h"

#include <QHeaderView>

ResultList::ResultList(const QString &name, const QString &caption, QWidget *parent) : QTableWidget(0, 1, parent)
{
    setObjectName(name);
    setAccessibleName(caption);
    setItemDelegate(new CutOffTipDelegate(this));
    setHorizontalHeaderLabels({caption});
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->hide();
    setShowGrid(true);
    setWordWrap(false);
    // With Tab not moving between cells, Tab moves the focus out of the list.
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFont(fontchoice::gothic(13));
    // Rows 4 pixels taller than the font's line height; the font must be set first for fontMetrics
    // to give the gothic height.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    hide();
    // Only a selection that leaves a row selected is announced; clearing the selection emits
    // nothing.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (const int row = selectedRow(); row >= 0)
            Q_EMIT rowSelected(row);
    });
}

bool ResultList::enterFirstRow()
{
    if (isHidden() || rowCount() == 0)
        return false;
    setFocus();
    // Selecting a row that is already selected changes nothing, so no selectionChanged would come;
    // the signal is emitted directly instead.
    if (selectionModel()->isRowSelected(0))
        Q_EMIT rowSelected(0);
    else
        selectRow(0);
    scrollToTop();
    return true;
}

int ResultList::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    // Single selection with whole rows leaves at most one selected row.
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}
