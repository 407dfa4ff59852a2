#include "shared/widgets/table_rows_view.h"

#include "shared/theme/app_colors.h"
#include "shared/widgets/app_table_model.h"
#include "shared/widgets/cell_delegate.h"
#include "shared/widgets/flex_shares.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A row's widget standing at the start or the end of its cell, clear of the padding.
QWidget* placedInCell(QWidget* widget, bool right) {
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(CellDelegate::sidePadding, 0, CellDelegate::sidePadding, 0);
    layout->setSpacing(0);
    if (right)
        layout->addStretch();
    layout->addWidget(widget, 0, Qt::AlignVCenter);
    if (!right)
        layout->addStretch();
    return holder;
}

} // namespace

TableRowsView::TableRowsView(AppTableModel* model, QWidget* parent) : QTableView(parent), _model(model) {
    setModel(model);
    setItemDelegate(new CellDelegate(this));
    setShowGrid(false);
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setFrameShape(NoFrame);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(ScrollPerPixel);
    horizontalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    viewport()->setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Connected after the view's own handlers, so the headers have been rebuilt by then.
    connect(model, &QAbstractItemModel::modelReset, this, &TableRowsView::afterReset);
    connect(model, &QAbstractItemModel::rowsInserted, this, &TableRowsView::afterInsert);
    afterReset();
}

void TableRowsView::setTappable(bool tappable) {
    _tappable = tappable;
    if (tappable)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
    setHoveredRow(-1);
}

void TableRowsView::setFitToRows(bool fit) {
    _fitToRows = fit;
    setVerticalScrollBarPolicy(fit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, fit ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    applyHeight();
}

void TableRowsView::afterReset() {
    _hoveredRow = -1;
    _rowWidgetsBuilt.assign(static_cast<std::size_t>(_model->rowCount()), false);
    applyColumnWidths();
    applyHeight();
    buildVisibleRowWidgets();
}

// Rows are only ever added at the end (a model that fetches more).
void TableRowsView::afterInsert() {
    _rowWidgetsBuilt.resize(static_cast<std::size_t>(_model->rowCount()), false);
    applyHeight();
    buildVisibleRowWidgets();
}

void TableRowsView::applyColumnWidths() {
    std::vector<int> weights;
    for (const TableColumn& column : _model->columns())
        weights.push_back(column.flex);
    const std::vector<int> widths = flexShares(weights, viewport()->width());
    for (std::size_t column = 0; column < widths.size(); ++column)
        horizontalHeader()->resizeSection(static_cast<int>(column), widths[column]);
}

void TableRowsView::applyHeight() {
    if (_fitToRows) {
        setFixedHeight(_model->rowCount() * rowHeight);
        return;
    }
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
}

int TableRowsView::lastVisibleRow() const {
    const int last = rowAt(viewport()->height() - 1);
    return last < 0 ? _model->rowCount() - 1 : last;
}

void TableRowsView::buildVisibleRowWidgets() {
    const int first = rowAt(0);
    if (first < 0)
        return;
    const int last = lastVisibleRow();
    for (int row = first; row <= last; ++row) {
        if (_rowWidgetsBuilt[row])
            continue;
        _rowWidgetsBuilt[row] = true;
        for (int column = 0; column < _model->columnCount(); ++column) {
            const Cell cell = _model->cell(row, column);
            if (cell.widget)
                setIndexWidget(_model->index(row, column), placedInCell(cell.widget(), cell.right));
        }
    }
}

bool TableRowsView::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
        applyColumnWidths();
        buildVisibleRowWidgets();
        break;
    case QEvent::Leave:
        setHoveredRow(-1);
        break;
    default:
        break;
    }
    return QTableView::viewportEvent(event);
}

void TableRowsView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    buildVisibleRowWidgets();
}

void TableRowsView::mouseMoveEvent(QMouseEvent* event) {
    if (_tappable)
        setHoveredRow(rowAt(event->position().toPoint().y()));
    QTableView::mouseMoveEvent(event);
}

void TableRowsView::setHoveredRow(int row) {
    if (row == _hoveredRow)
        return;
    _hoveredRow = row;
    viewport()->update();
}

void TableRowsView::paintEvent(QPaintEvent* event) {
    paintRowDecoration(event->rect());
    QTableView::paintEvent(event);
}

// The hover tint and the dividers go under the cells; the delegate paints no background.
void TableRowsView::paintRowDecoration(const QRect& dirty) {
    const int first = rowAt(dirty.top());
    if (first < 0)
        return;
    const int lastRow = _model->rowCount() - 1;
    const int lastDirty = rowAt(dirty.bottom());
    const int last = lastDirty < 0 ? lastRow : lastDirty;
    QPainter painter(viewport());
    const int width = viewport()->width();
    for (int row = first; row <= last; ++row) {
        const int top = rowViewportPosition(row);
        if (row == _hoveredRow)
            painter.fillRect(0, top, width, rowHeight, AppColors::band);
        if (row < lastRow)
            painter.fillRect(0, top + rowHeight - 1, width, 1, AppColors::border);
    }
}
