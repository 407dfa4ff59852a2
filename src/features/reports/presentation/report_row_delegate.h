#pragma once

#include <QStyledItemDelegate>

// Paints a report cell as one line cut with an ellipsis (never inside a number), on its
// row's band, with a thin divider under it; its size hint is the room the text needs to
// show whole.
class ReportRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int padding = 12;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
