/*
 * Serves table cells to Qt views on request, storing the columns and a row count but no cell
 * contents. The count changes in reset() and appendRows(), between the begin and end calls that
 * keep attached views in step. Each role data() answers is drawn from cell(), so text, alignment
 * and the whole Cell agree.
 */
#include "shared/widgets/app_table_model.h"

namespace {

QVariant alignment(bool right) {
    return QVariant::fromValue(Qt::Alignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
}

} // namespace

AppTableModel::AppTableModel(std::vector<TableColumn> columns, CellSource cells, QObject* parent)
    : QAbstractTableModel(parent), _columns(std::move(columns)), _cells(std::move(cells)) {}

void AppTableModel::reset(int rowCount) {
    beginResetModel();
    _rowCount = rowCount;
    endResetModel();
}

void AppTableModel::appendRows(int count) {
    if (count <= 0)
        return;
    // Both ends are inclusive: 5 rows added to 20 are announced as 20 to 24. A count of 0 would
    // put the last before the first, hence the early return.
    beginInsertRows({}, _rowCount, _rowCount + count - 1);
    _rowCount += count;
    endInsertRows();
}

Cell AppTableModel::cell(int row, int column) const {
    Cell cell = _cells(row, column);
    // Either flag is enough, so a cell cannot opt out of its column's right alignment.
    cell.right = cell.right || _columns[column].right;
    return cell;
}

int AppTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells in a flat table have no children.
    return parent.isValid() ? 0 : _rowCount;
}

int AppTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_columns.size());
}

QVariant AppTableModel::data(const QModelIndex& index, int role) const {
    // Also turns away indexes out of range or from another model before they reach _cells.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case CellRole:
        return QVariant::fromValue(cell(index.row(), index.column()));
    case Qt::DisplayRole:
        return cell(index.row(), index.column()).text;
    case Qt::TextAlignmentRole:
        return alignment(cell(index.row(), index.column()).right);
    default:
        return {};
    }
}

QVariant AppTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return _columns[section].label.toUpper();
    case Qt::TextAlignmentRole:
        return alignment(_columns[section].right);
    default:
        return {};
    }
}

Qt::ItemFlags AppTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}
