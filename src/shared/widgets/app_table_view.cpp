#include "shared/widgets/app_table_view.h"

#include "shared/widgets/app_card.h"
#include "shared/widgets/app_table_model.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/fetch_more_model.h"
#include "shared/widgets/scrolling_page.h"
#include "shared/widgets/stacked_rows.h"
#include "shared/widgets/tab_order.h"
#include "shared/widgets/table_heading.h"
#include "shared/widgets/table_rows_view.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLayout>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The card's border on either side of the lines.
constexpr int frameAllowance = 1;
// Cards are made a few at a time, until they reach a screen's height below the view.
constexpr int cardsAtATime = 10;

} // namespace

AppTableView::AppTableView(std::vector<TableColumn> columns, int rowCount, CellSource cells, RowAction onTap,
                           QWidget* empty, QWidget* parent)
    : AppTableView(new AppTableModel(std::move(columns), cells), rowCount, cells, std::move(onTap), empty, parent) {}

AppTableView::AppTableView(AppTableModel* model, int rowCount, CellSource cells, RowAction onTap, QWidget* empty,
                           QWidget* parent)
    : QWidget(parent), _cells(std::move(cells)), _onTap(std::move(onTap)), _model(model),
      _fetching(qobject_cast<FetchMoreModel*>(model)), _card(new AppCard(nullptr, 0)), _wide(new QWidget), _rows(new TableRowsView(_model)), _empty(empty) {
    _model->setParent(this);
    connect(_model, &QAbstractItemModel::rowsInserted, this, &AppTableView::afterAppend);
    auto* wideLayout = new QVBoxLayout(_wide);
    wideLayout->setContentsMargins(0, 0, 0, 0);
    wideLayout->setSpacing(0);
    wideLayout->addWidget(new TableHeading(_rows));
    wideLayout->addWidget(_rows);
    _rows->setTappable(static_cast<bool>(_onTap));
    connect(_rows, &TableRowsView::columnsWidened, this, &AppTableView::updateMode);
    connect(_rows, &TableRowsView::rowOpened, this, [this](int row) {
        if (_onTap)
            _onTap(row);
    });

    _card->layout()->addWidget(_wide);
    if (_empty)
        _card->layout()->addWidget(_empty);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_card);

    _stacked = Breakpoints::isPhone(this);
    setRowCount(rowCount);
}

int AppTableView::rowCount() const {
    return _model->rowCount();
}

QTableView* AppTableView::tableView() const {
    return _rows;
}

int AppTableView::stackedBlockCount() const {
    return _stackedRows ? static_cast<int>(_stackedRows->blocks().size()) : 0;
}

void AppTableView::setRowCount(int rowCount) {
    _model->reset(rowCount);
    rebuildStackedRows();
    showContent();
    checkEndLater();
}

void AppTableView::replaceRows(const std::function<int()>& replace) {
    _rows->keepOverReset();
    setRowCount(replace());
}

void AppTableView::setFitToRows(bool fit) {
    _fitToRows = fit;
    _rows->setFitToRows(fit);
    showContent();
    checkEndLater();
}

bool AppTableView::event(QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange) {
        watchWindow();
        watchPage();
        updateMode();
        makeCardsInView();
        checkEndLater();
    }
    return QWidget::event(event);
}

bool AppTableView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _watchedWindow && event->type() == QEvent::Resize) {
        updateMode();
        checkEndLater();
    }
    return QWidget::eventFilter(watched, event);
}

void AppTableView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateMode();
    checkEndLater();
}

void AppTableView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    checkEndLater();
}

// The mode follows the window's width, which changes without this table resizing.
void AppTableView::watchWindow() {
    QWidget* current = window() == this ? nullptr : window();
    if (current == _watchedWindow)
        return;
    if (_watchedWindow)
        _watchedWindow->removeEventFilter(this);
    _watchedWindow = current;
    if (current)
        current->installEventFilter(this);
}

void AppTableView::watchPage() {
    QAbstractScrollArea* current = pageAround(this);
    if (current == _page)
        return;
    disconnect(_pageScrolled);
    disconnect(_pageRangeChanged);
    _page = current;
    if (!current)
        return;
    QScrollBar* bar = current->verticalScrollBar();
    _pageScrolled = connect(bar, &QScrollBar::valueChanged, this, [this] { checkEndLater(); });
    _pageRangeChanged = connect(bar, &QScrollBar::rangeChanged, this, [this] { checkEndLater(); });
}

void AppTableView::afterAppend() {
    makeCardsInView();
    showContent();
    checkEndLater();
}

// After the layout has placed the rows just read, so the end is measured where it now is.
void AppTableView::checkEndLater() {
    if ((!_fetching && !_stacked) || _endCheckQueued)
        return;
    _endCheckQueued = true;
    QMetaObject::invokeMethod(this, [this] { showMoreIfEndInView(); }, Qt::QueuedConnection);
}

// More cards as their end nears the view; once every row read has its card, or in a
// fitted table, the next rows are read as the end comes into view.
void AppTableView::showMoreIfEndInView() {
    _endCheckQueued = false;
    makeCardsInView();
    if (!_fetching || !_page || !(_stacked || _fitToRows) || !isVisible() || !_fetching->hasMore())
        return;
    if (_stacked && stackedBlockCount() < rowCount())
        return;
    QWidget* viewport = _page->viewport();
    if (rowsEnd(viewport) - TableRowsView::rowHeight < viewport->height())
        _fetching->fetchNext();
}

// Where the rows end as the layout is about to place them, before the layouts above have
// caught up: a fitted view takes its height at once, and blocks just added count in
// their column's size hint.
int AppTableView::rowsEnd(QWidget* viewport) const {
    if (_stacked)
        return _stackedRows ? _stackedRows->mapTo(viewport, QPoint(0, _stackedRows->sizeHint().height())).y() : 0;
    return _rows->mapTo(viewport, QPoint(0, _rows->height())).y();
}

// Cards on a phone, and on a wider window too when the columns shown whole need more
// than the table's width: a figure, a date or a chip is never cut nor scrolled to.
void AppTableView::updateMode() {
    const bool stacked = Breakpoints::isPhone(this) || _rows->wholeColumnsWidth() > width() - 2 * frameAllowance;
    if (stacked == _stacked)
        return;
    _stacked = stacked;
    rebuildStackedRows();
    showContent();
    relayoutAncestors();
}

// A switch made while the window resizes leaves the layouts above with this table's
// old height in their caches; they are told afresh, or the blocks get squeezed.
void AppTableView::relayoutAncestors() {
    for (QWidget* widget = this; widget && !widget->isWindow(); widget = widget->parentWidget())
        if (QLayout* layout = widget->layout())
            layout->invalidate();
}

// The focus stays on the block of the same row, as the wide table keeps its current row,
// and as many blocks are made as there were, so the page stays where it was scrolled to.
void AppTableView::rebuildStackedRows() {
    StackedRows* old = _stackedRows;
    _stackedRows = nullptr;
    const int focused = old ? old->focusedRow() : -1;
    makeCardsInView(std::max(focused + 1, old ? static_cast<int>(old->blocks().size()) : 0));
    if (focused >= 0 && _stackedRows)
        _stackedRows->focusRow(focused);
    // A block may be handling the tap that caused this rebuild, so it goes later.
    if (old) {
        old->hide();
        old->deleteLater();
    }
}

// Cards are made only while they are shown, for the rows in view and a screen's height
// below them, and at least `atLeast` of them; without a page to scroll them, for every row.
void AppTableView::makeCardsInView(int atLeast) {
    if (!_stacked || !isVisible() || rowCount() == 0 || _model->columns().empty())
        return;
    if (!_stackedRows) {
        _stackedRows = new StackedRows(_model->columns(), _cells, _onTap);
        _card->layout()->addWidget(_stackedRows);
        _stackedRows->show(); // at once, not when the layout gets round to it
    }
    const int made = stackedBlockCount();
    while (stackedBlockCount() < rowCount() && (stackedBlockCount() < atLeast || !cardsReachPastView()))
        _stackedRows->appendRows(std::min(cardsAtATime, rowCount() - stackedBlockCount()));
    if (stackedBlockCount() != made)
        placeBlocksInTabOrder();
}

bool AppTableView::cardsReachPastView() const {
    if (!_page)
        return false;
    QWidget* viewport = _page->viewport();
    return rowsEnd(viewport) > 2 * viewport->height();
}

// Blocks are made after the rest of the page; Tab reaches them where the table stands.
void AppTableView::placeBlocksInTabOrder() {
    setTabOrderOf({_wide, _stackedRows});
}

void AppTableView::showContent() {
    if (_fetching)
        _fetching->setViewFetches(!_stacked && !_fitToRows);
    const bool showEmpty = rowCount() == 0 && _empty;
    if (_empty)
        _empty->setVisible(showEmpty);
    _wide->setVisible(!_stacked && !showEmpty);
    _card->setVisible(showEmpty || !_stacked || !_model->columns().empty());
    // Blocks and fitted tables keep their natural height; a wide table fills its room.
    setSizePolicy(QSizePolicy::Preferred,
                  _stacked || _fitToRows ? QSizePolicy::Fixed : QSizePolicy::Expanding);
}
