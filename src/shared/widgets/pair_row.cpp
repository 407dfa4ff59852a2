/*
 * Puts two widgets in a row with equal stretch, and gives stackOnPhone the first widget to go by
 * when there is no holder.
 */
#include "shared/widgets/pair_row.h"

#include "shared/widgets/bare_box.h"
#include "shared/widgets/stack_on_phone.h"

#include <QHBoxLayout>

QHBoxLayout* pairRow(QWidget* first, QWidget* second, QWidget* holder) {
    QHBoxLayout* row = bareRow(holder, 12);
    row->addWidget(first, 1, Qt::AlignTop);
    row->addWidget(second, 1, Qt::AlignTop);
    stackOnPhone(row, holder ? holder : first);
    return row;
}
