#include "shared/widgets/column_scroll_area.h"

#include <QScrollBar>

#include <algorithm>

QSize ColumnScrollArea::sizeHint() const {
    const QWidget* column = widget();
    if (!column)
        return QScrollArea::sizeHint();
    const int wanted = column->hasHeightForWidth() ? column->heightForWidth(column->width())
                                                   : column->sizeHint().height();
    // The area lays the column out no lower than its minimum, which a word-wrapped label
    // can make taller than the height for its width.
    const int least = column->minimumSizeHint().expandedTo(column->minimumSize()).height();
    return {column->width() + verticalScrollBar()->sizeHint().width(), std::max(wanted, least)};
}
