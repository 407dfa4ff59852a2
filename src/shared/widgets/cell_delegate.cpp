/*
 * Takes each Cell from the model and paints it by kind, a chip going before text. The base class's
 * paint is not called, so its selection and focus look is not drawn here.
 */
#include "shared/widgets/cell_delegate.h"

#include "shared/widgets/app_table_model.h"
#include "shared/widgets/cell_label.h"

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const Cell cell = index.data(AppTableModel::CellRole).value<Cell>();
    const QRect area = option.rect.adjusted(sidePadding, 0, -sidePadding, 0);
    if (cell.chip)
        StatusChip::paint(*painter, area, *cell.chip, cell.right);
    else if (!cell.widget)
        CellLabel::paint(*painter, area, cell, option.font);
}
