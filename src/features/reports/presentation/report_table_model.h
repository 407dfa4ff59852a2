#pragma once

#include "features/reports/domain/report_data.h"

#include <QAbstractTableModel>

// One report as table rows: headings in upper case across the table, total rows bold
// on a light band, every column but the first at the right.
class ReportTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Set on a heading row's first cell, so that the delegate paints the band across.
    static constexpr int headingRole = Qt::UserRole + 1;

    explicit ReportTableModel(ReportData data, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const ReportData& report() const { return _data; }

private:
    QString text(const RRow& row, int column) const;

    ReportData _data;
};
