#pragma once

#include <QAbstractItemModel>

#include <optional>
#include <vector>

namespace jsic {
class ClassificationTable;
}

// The classification tree for a view. An index's internal id is its entry index. Labels can be
// edited; an edit changes only the label shown, never the table. An item's tool tip is its
// English name.
class ClassificationModel final : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit ClassificationModel(const jsic::ClassificationTable &table, QObject *parent = nullptr);

    static int entryOf(const QModelIndex &index) { return static_cast<int>(index.internalId()); }
    QModelIndex indexOf(int entry) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // None: the tree's header is hidden, and a screen reader would read the default, a number.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    const jsic::ClassificationTable &m_table;
    std::vector<std::optional<QString>> m_editedLabels; // none: the node text
};
