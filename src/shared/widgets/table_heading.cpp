/*
 * Paints column labels above a table view, reading column positions, widths and texts from the
 * view and its model at each paint. It keeps no copy of them, so a resized column or a sideways
 * scroll just needs a repaint, which the constructor connects. The view has to outlive the
 * heading's painting and have a model by then.
 */
#include "shared/widgets/table_heading.h"

#include "shared/theme/app_colors.h"
#include "shared/widgets/cell_delegate.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace {

// The card's corner radius less its 1-px border, so the band meets the border's curve.
constexpr int cornerRadius = 13;

} // namespace

TableHeading::TableHeading(QTableView* rows, QWidget* parent) : QWidget(parent), _rows(rows) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // update has several overloads; qOverload<> picks the one without arguments, and the signals'
    // values are dropped.
    connect(rows->horizontalHeader(), &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(rows->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

QSize TableHeading::sizeHint() const {
    // The width hint of 0 leaves the width to the layout, through the expanding policy.
    return {0, fixedHeight};
}

QFont TableHeading::labelFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(11);
    font.setWeight(QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return font;
}

void TableHeading::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::band);
    // Only the upper corners are round: the lower ones fall below the clip.
    painter.setClipRect(rect());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, cornerRadius), cornerRadius, cornerRadius);
    // The border line goes on after the band, over its bottom pixel row.
    painter.setClipping(false);
    painter.fillRect(0, height() - 1, width(), 1, AppColors::border);

    // The qualifier is needed: a bare `font` here would name the variable being declared.
    const QFont font = labelFont(QWidget::font());
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(AppColors::slate);
    const QAbstractItemModel* model = _rows->model();
    // The view's viewport may start at another x than this widget, so its left edge is converted
    // through global coordinates.
    const int offset = mapFromGlobal(_rows->viewport()->mapToGlobal(QPoint(0, 0))).x();
    for (int column = 0; column < model->columnCount(); ++column) {
        // columnViewportPosition already includes the scroll. With an offset of 1, a column at 200
        // and 120 wide, the label area starts at 201 plus the padding and is 120 less twice the
        // padding wide; the height leaves out the border line.
        const QRect area(offset + _rows->columnViewportPosition(column) + CellDelegate::sidePadding, 0,
                         _rows->columnWidth(column) - 2 * CellDelegate::sidePadding, height() - 1);
        const QString label = model->headerData(column, Qt::Horizontal).toString();
        const auto alignment =
            model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
        painter.drawText(area, alignment | Qt::TextSingleLine,
                         metrics.elidedText(label, Qt::ElideRight, area.width()));
    }
}
