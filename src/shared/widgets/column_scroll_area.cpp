#include "shared/widgets/column_scroll_area.h"

#include <QScrollBar>

QSize ColumnScrollArea::sizeHint() const {
    const QWidget* column = widget();
    if (!column)
        return QScrollArea::sizeHint();
    const int height = column->hasHeightForWidth() ? column->heightForWidth(column->width())
                                                   : column->sizeHint().height();
    return {column->width() + verticalScrollBar()->sizeHint().width(), height};
}
