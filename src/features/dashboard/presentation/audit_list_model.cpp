/*
 * Converts raw records to finished display values once, in setRecords, so that data only picks a
 * stored field by role while a view paints. Both sides meet in _lines, which is replaced between
 * the reset calls so attached views drop their old indexes.
 */
#include "features/dashboard/presentation/audit_list_model.h"

#include "features/dashboard/domain/audit_line.h"

namespace {

// A column that is missing, null or not a string gives an empty QString, so an incomplete record
// still becomes a line.
QString textOf(const Row& record, const char* column) {
    const auto found = record.find(column);
    if (found == record.end() || !found->is_string())
        return {};
    return QString::fromStdString(found->get<std::string>());
}

} // namespace

void AuditListModel::setRecords(const Rows& records) {
    beginResetModel();
    _lines.clear();
    _lines.reserve(records.size());
    for (const Row& record : records) {
        const QString event = textOf(record, "event");
        _lines.push_back({AuditLine::title(event, textOf(record, "entity")), textOf(record, "entity_id"),
                          AuditLine::localTime(textOf(record, "created_at")), AuditLine::colour(event)});
    }
    endResetModel();
}

int AuditListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent is one of its lines, and those have no children.
    return parent.isValid() ? 0 : static_cast<int>(_lines.size());
}

QVariant AuditListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Line& line = _lines[static_cast<size_t>(index.row())];
    switch (role) {
    case titleRole:
        return line.title;
    case subtitleRole:
        return line.subtitle;
    case timeRole:
        return line.time;
    case colourRole:
        return line.colour;
    default:
        return {};
    }
}
