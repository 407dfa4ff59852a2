/*
 * Presents a finished report to the table view without changing it. The total and heading flags of
 * a row choose its font, colours and band, which ReportRowDelegate then paints. Upper case is
 * applied only on the way out, so the exports, which read the stored report, keep the original
 * spelling.
 */
#include "features/reports/presentation/report_table_model.h"

#include "shared/theme/app_colors.h"

#include <QBrush>
#include <QFont>

namespace {

const QColor totalBand{0xF1, 0xF5, 0xF9};

Qt::Alignment alignmentOf(int column) {
    return Qt::AlignVCenter | (column == 0 ? Qt::AlignLeft : Qt::AlignRight);
}

} // namespace

ReportTableModel::ReportTableModel(ReportData data, QObject* parent)
    : QAbstractTableModel(parent), _data(std::move(data)) {}

int ReportTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent asks for children of a cell, and a flat table has none.
    return parent.isValid() ? 0 : static_cast<int>(_data.rows.size());
}

int ReportTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : _data.columns();
}

QString ReportTableModel::text(const RRow& row, int column) const {
    if (row.heading)
        return column == 0 && !row.cells.empty() ? row.cells.front().toUpper() : QString();
    // A row with fewer cells than there are headers shows blanks in the remaining columns instead
    // of reading past its end.
    return column < static_cast<int>(row.cells.size()) ? row.cells[static_cast<std::size_t>(column)] : QString();
}

QVariant ReportTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const RRow& row = _data.rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return text(row, index.column());
    case Qt::TextAlignmentRole:
        // Enum flags are passed as an int, which is how the delegate reads them back.
        return static_cast<int>(row.heading ? Qt::AlignVCenter | Qt::AlignLeft : alignmentOf(index.column()));
    case Qt::FontRole: {
        QFont font;
        font.setBold(row.total || row.heading);
        return font;
    }
    case Qt::ForegroundRole:
        return QBrush(row.heading ? AppColors::indigo : AppColors::ink);
    case Qt::BackgroundRole:
        if (row.heading)
            return QBrush(AppColors::withOpacity(AppColors::indigo, 0.06));
        return row.total ? QVariant(QBrush(totalBand)) : QVariant();
    case headingRole:
        // Each cell of a heading row answers true, not just the first, so ReportView can skip the
        // row while measuring any column.
        return row.heading;
    default:
        return {};
    }
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The bounds are checked here because the section indexes the headers directly below.
    if (orientation != Qt::Horizontal || section < 0 || section >= _data.columns())
        return {};
    if (role == Qt::DisplayRole)
        return _data.headers[static_cast<std::size_t>(section)].toUpper();
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(alignmentOf(section));
    return {};
}
