#pragma once

#include <QStyledItemDelegate>

// Paints one activity-log line: the event's badge, the title over the record id, the
// time at the end and a divider below.
class AuditLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int lineHeight = 64;
    static constexpr int badgeSize = 38;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
