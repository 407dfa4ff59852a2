#pragma once

#include "shared/widgets/table_column.h"

#include <QAbstractTableModel>

#include <vector>

// The rows of a table as a model that builds each cell only when a view asks for it,
// so a ledger of a hundred thousand lines costs nothing until it is scrolled into view.
class AppTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The whole `Cell`, with the column's right flag already applied.
    static constexpr int CellRole = Qt::UserRole + 1;

    AppTableModel(std::vector<TableColumn> columns, CellSource cells, QObject* parent = nullptr);

    // The source behind the cells changed: views drop what they showed.
    void reset(int rowCount);

    const std::vector<TableColumn>& columns() const { return _columns; }
    Cell cell(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    // `count` rows were added after the last one behind `cells`.
    void appendRows(int count);

private:
    std::vector<TableColumn> _columns;
    CellSource _cells;
    int _rowCount = 0;
};
