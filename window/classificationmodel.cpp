/*
 * Presents the classification table as a one-column tree model whose indexes carry their entry
 * number as internal id, so index(), parent() and rowCount() each translate through the table's
 * child, parent and row lookups, with -1 standing for the invisible root. Labels set through
 * setData are kept per entry beside the table and shown in place of the node text, and the tool
 * tip role gives the English name.
 */
#include "classificationmodel.h"

#include "classificationtable.h"

ClassificationModel::ClassificationModel(const jsic::ClassificationTable &table, QObject *parent)
    : QAbstractItemModel(parent), m_table(table), m_editedLabels(static_cast<size_t>(table.EntryCount))
{
}

QModelIndex ClassificationModel::indexOf(int entry) const
{
    // Any entry outside the table, such as a negative parent entry, gives the invalid index, which
    // is how parent() marks a top-level item.
    if (entry < 0 || entry >= m_table.EntryCount)
        return {};
    return createIndex(m_table.row(entry), 0, static_cast<quintptr>(entry));
}

QModelIndex ClassificationModel::index(int row, int column, const QModelIndex &parent) const
{
    const int parentEntry = parent.isValid() ? entryOf(parent) : -1;
    if (column != 0 || row < 0 || row >= m_table.childCount(parentEntry))
        return {};
    return createIndex(row, 0, static_cast<quintptr>(m_table.child(parentEntry, row)));
}

QModelIndex ClassificationModel::parent(const QModelIndex &index) const
{
    return index.isValid() ? indexOf(m_table.parent(entryOf(index))) : QModelIndex();
}

int ClassificationModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    return m_table.childCount(parent.isValid() ? entryOf(parent) : -1);
}

int ClassificationModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant ClassificationModel::headerData(int, Qt::Orientation, int) const
{
    return {};
}

QVariant ClassificationModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int entry = entryOf(index);
    if (role == Qt::ToolTipRole) {
        const QStringView english = m_table.EnglishNames[entry];
        return english.isEmpty() ? QVariant() : QVariant(english.toString());
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // Once an entry has been edited, its edit is shown instead of the table's text, even if it is
    // an empty string.
    const std::optional<QString> &edited = m_editedLabels[static_cast<size_t>(entry)];
    return edited ? *edited : m_table.nodeText(entry).toString();
}

bool ClassificationModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    m_editedLabels[static_cast<size_t>(entryOf(index))] = value.toString();
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags ClassificationModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}
