#pragma once

#include <QStyledItemDelegate>

// Paints a report cell as one line cut with an ellipsis, on its row's band, with a thin
// divider under it.
class ReportRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int padding = 12;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
