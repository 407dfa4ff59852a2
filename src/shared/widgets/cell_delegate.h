#pragma once

#include <QStyledItemDelegate>

// Paints the cells of an `AppTableModel`: text and chips straight onto the view, with
// the table's side padding. Cells that hold a widget are left to that widget.
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int sidePadding = 16;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
