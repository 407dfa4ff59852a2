/*
 * Keeps audit records as text and colour ready for a view, which reads them through the roles
 * below after setRecords has filled the model.
 */
#pragma once

#include "core/database/row.h"

#include <QAbstractListModel>
#include <QColor>
#include <QString>

#include <vector>

// The activity-log records as list lines: title, record id, local time and badge colour.
class AuditListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The title answers Qt::DisplayRole, so it also shows under a standard delegate; the others
    // count up from Qt::UserRole, clear of Qt's own roles.
    enum Role { titleRole = Qt::DisplayRole, subtitleRole = Qt::UserRole, timeRole, colourRole };

    explicit AuditListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    void setRecords(const Rows& records);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Line {
        QString title;
        QString subtitle;
        QString time;
        QColor colour;
    };

    std::vector<Line> _lines;
};
