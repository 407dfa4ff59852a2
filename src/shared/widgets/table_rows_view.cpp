#include "shared/widgets/table_rows_view.h"

#include "shared/theme/app_colors.h"
#include "shared/widgets/app_table_model.h"
#include "shared/widgets/cell_delegate.h"
#include "shared/widgets/cell_label.h"
#include "shared/widgets/flex_shares.h"
#include "shared/widgets/row_focus.h"
#include "shared/widgets/table_heading.h"
#include "shared/widgets/whole_cell.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QScrollBar>

#include <numeric>

#include <algorithm>
#include <cmath>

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
    // The table is one Tab stop: what a row holds is reached through the row.
    for (QWidget* part : holder->findChildren<QWidget*>())
        part->setFocusPolicy(Qt::NoFocus);
    return holder;
}

bool isMenuKey(const QKeyEvent* event) {
    return (event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier) ||
           (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
}

// What a row's button is called in its menu: its text, else its tooltip (icon buttons).
QString nameOf(const QAbstractButton* button) {
    return button->text().isEmpty() ? button->toolTip() : button->text();
}

int textWidth(const QFont& font, const QString& text) {
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

// The width a cell's text or chip needs to be shown whole; none for text that may be cut.
int wholeWidth(const Cell& cell, const QFont& font) {
    if (cell.chip)
        return StatusChip::chipSize(*cell.chip).width();
    if (cell.widget || !isWholeCell(cell))
        return 0;
    return textWidth(CellLabel::textFont(font, cell.bold), cell.text);
}

// The width of text that may be cut, shown uncut; none for any other cell.
int freeTextWidth(const Cell& cell, const QFont& font) {
    if (cell.chip || cell.widget || isWholeCell(cell) || cell.text.isEmpty())
        return 0;
    return textWidth(CellLabel::textFont(font, cell.bold), cell.text);
}

} // namespace

TableRowsView::TableRowsView(AppTableModel* model, QWidget* parent) : QTableView(parent), _model(model) {
    setModel(model);
    setItemDelegate(new CellDelegate(this));
    setShowGrid(false);
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(NoFrame);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Only when the columns that are shown whole need more than the width.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        emit rowOpened(_kept.clickedRow(index.row(), _pressedAt));
    });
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
    _rowsPrepared.assign(static_cast<std::size_t>(_model->rowCount()), false);
    _contentWidths.assign(_model->columns().size(), 0);
    _textWidths.assign(_model->columns().size(), 0);
    applyColumnWidths();
    applyHeight();
    prepareVisibleRows();
    if (_keeping)
        _kept.restore();
    _keeping = false;
}

void TableRowsView::keepOverReset() {
    _kept.remember();
    _keeping = true;
}

// Every heading is shown whole (measured in the font the style gives it by now); the
// figures, dates, codes, chips and buttons of a column widen it as their rows come into
// view. Only free text gives way.
std::vector<int> TableRowsView::minimumWidths() const {
    const QFont headingFont = TableHeading::labelFont(font());
    std::vector<int> widths;
    for (std::size_t column = 0; column < _model->columns().size(); ++column) {
        const QString label = _model->headerData(static_cast<int>(column), Qt::Horizontal).toString();
        const int heading = textWidth(headingFont, label) + 2 * CellDelegate::sidePadding;
        widths.push_back(std::max(heading, _contentWidths[column]));
    }
    return widths;
}

// Rows are only ever added at the end (a model that fetches more).
void TableRowsView::afterInsert() {
    _rowsPrepared.resize(static_cast<std::size_t>(_model->rowCount()), false);
    applyHeight();
    prepareVisibleRows();
}

// Shares by the columns' weights, none below its minimum. While that would cut free text
// (names, e-mail addresses), the columns shown whole keep only their minimum and the
// columns of free text share the rest, rather than figures and chips keeping empty room.
std::vector<int> TableRowsView::columnWidths(int total) const {
    std::vector<int> weights;
    for (const TableColumn& column : _model->columns())
        weights.push_back(column.flex);
    const std::vector<int> minimums = minimumWidths();
    std::vector<int> widths = flexShares(weights, minimums, total);
    bool textCut = false;
    for (std::size_t column = 0; column < widths.size(); ++column)
        textCut = textCut || _textWidths[column] + 2 * CellDelegate::sidePadding > widths[column];
    if (!textCut)
        return widths;
    std::vector<int> textWeights;
    std::vector<int> textMinimums;
    int left = total;
    for (std::size_t column = 0; column < widths.size(); ++column) {
        if (_textWidths[column] > 0) {
            textWeights.push_back(weights[column]);
            textMinimums.push_back(minimums[column]);
        } else {
            left -= minimums[column];
        }
    }
    const std::vector<int> textShares = flexShares(textWeights, textMinimums, left);
    for (std::size_t column = 0, next = 0; column < widths.size(); ++column)
        widths[column] = _textWidths[column] > 0 ? textShares[next++] : minimums[column];
    return widths;
}

void TableRowsView::applyColumnWidths() {
    const std::vector<int> widths = columnWidths(viewport()->width());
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

void TableRowsView::prepareVisibleRows() {
    const int first = rowAt(0);
    if (first < 0)
        return;
    const int last = lastVisibleRow();
    const std::vector<int> widths = _contentWidths;
    const std::vector<int> texts = _textWidths;
    for (int row = first; row <= last; ++row)
        prepareRow(row);
    if (widths != _contentWidths || texts != _textWidths) {
        applyColumnWidths();
        emit columnsWidened();
    }
}

int TableRowsView::wholeColumnsWidth() const {
    const std::vector<int> widths = minimumWidths();
    return std::accumulate(widths.begin(), widths.end(), 0);
}

// Builds the row's widgets and widens its columns for them; the caller applies the widths.
void TableRowsView::prepareRow(int row) {
    if (_rowsPrepared[row])
        return;
    _rowsPrepared[row] = true;
    for (int column = 0; column < _model->columnCount(); ++column) {
        const Cell cell = _model->cell(row, column);
        int needs = wholeWidth(cell, font()) + 2 * CellDelegate::sidePadding;
        if (cell.widget) {
            QWidget* placed = placedInCell(cell.widget(), cell.right);
            setIndexWidget(_model->index(row, column), placed);
            needs = placed->sizeHint().width();
        }
        _contentWidths[column] = std::max(_contentWidths[column], needs);
        _textWidths[column] = std::max(_textWidths[column], freeTextWidth(cell, font()));
    }
}

bool TableRowsView::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
        applyColumnWidths();
        prepareVisibleRows();
        break;
    case QEvent::Leave:
        _kept.pointerMoved({-1, -1});
        setHoveredRow(-1);
        break;
    default:
        break;
    }
    return QTableView::viewportEvent(event);
}

// The style sheet gives the view its font after the columns were first set out.
void TableRowsView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        applyColumnWidths();
}

void TableRowsView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    prepareVisibleRows();
}

void TableRowsView::mouseMoveEvent(QMouseEvent* event) {
    _kept.pointerMoved(event->position().toPoint());
    if (_tappable)
        setHoveredRow(rowAt(event->position().toPoint().y()));
    QTableView::mouseMoveEvent(event);
}

QString TableRowsView::rowText(int row) const {
    QStringList texts;
    for (int column = 0; column < _model->columnCount(); ++column) {
        const Cell cell = _model->cell(row, column);
        texts.append(cell.chip ? cell.chip->label : cell.text);
    }
    return texts.join('\t');
}

void TableRowsView::keyPressEvent(QKeyEvent* event) {
    showCurrentRow(true);
    const int row = currentIndex().row();
    if (row >= 0 && event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(rowText(row));
        return;
    }
    if (row >= 0 && opensRow(event)) {
        if (_tappable)
            emit rowOpened(row);
        else
            pressMainButton(row);
        return;
    }
    if (row >= 0 && isMenuKey(event)) {
        showRowMenu(row);
        return;
    }
    QTableView::keyPressEvent(event);
}

std::vector<QAbstractButton*> TableRowsView::rowButtons(int row) {
    prepareRow(row);
    std::vector<QAbstractButton*> buttons;
    for (int column = 0; column < _model->columnCount(); ++column)
        if (QWidget* cell = indexWidget(_model->index(row, column)))
            for (QAbstractButton* button : cell->findChildren<QAbstractButton*>())
                if (button->isEnabled() && !button->isHidden() && !nameOf(button).isEmpty())
                    buttons.push_back(button);
    return buttons;
}

// A button that removes or reverses (marked "danger") is never pressed by Return alone;
// the row's menu offers it.
void TableRowsView::pressMainButton(int row) {
    for (QAbstractButton* button : rowButtons(row)) {
        if (!button->property("danger").toBool()) {
            button->click();
            return;
        }
    }
}

// Under the row, at its start; the focus comes back to the table when the menu closes.
void TableRowsView::showRowMenu(int row) {
    const std::vector<QAbstractButton*> buttons = rowButtons(row);
    if (buttons.empty())
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAbstractButton* button : buttons) {
        QAction* action = menu->addAction(nameOf(button));
        connect(action, &QAction::triggered, this, [pressed = QPointer<QAbstractButton>(button)] {
            if (pressed)
                pressed->click();
        });
    }
    menu->setActiveAction(menu->actions().front());
    menu->popup(viewport()->mapToGlobal(QPoint(CellDelegate::sidePadding, rowViewportPosition(row) + rowHeight)));
}

// The first row in view becomes current when the table is reached with nothing current.
void TableRowsView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    if (!currentIndex().isValid() && _model->rowCount() > 0)
        setCurrentIndex(_model->index(std::max(rowAt(0), 0), 0));
    switch (event->reason()) {
    case Qt::MouseFocusReason:
        showCurrentRow(false);
        break;
    case Qt::PopupFocusReason:
    case Qt::ActiveWindowFocusReason:
        viewport()->update();
        break;
    default:
        showCurrentRow(true);
        break;
    }
}

// A click shows where it went by itself; the ring is for rows reached from the keyboard
// (coming back from a popup or another window keeps it as it was).
void TableRowsView::showCurrentRow(bool shown) {
    _currentShown = shown;
    viewport()->update();
}

void TableRowsView::mousePressEvent(QMouseEvent* event) {
    _pressedAt = event->position().toPoint();
    showCurrentRow(false);
    QTableView::mousePressEvent(event);
}

void TableRowsView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}

// The ring spans the whole row, not only the current cell.
void TableRowsView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    viewport()->update();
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
    const int current = hasFocus() && _currentShown ? currentIndex().row() : -1;
    for (int row = first; row <= last; ++row) {
        const int top = rowViewportPosition(row);
        if (row == _hoveredRow)
            painter.fillRect(0, top, width, rowHeight, AppColors::band);
        if (row < lastRow)
            painter.fillRect(0, top + rowHeight - 1, width, 1, AppColors::border);
        if (row == current)
            paintRowFocus(painter, QRect(0, top, width, rowHeight));
    }
}
