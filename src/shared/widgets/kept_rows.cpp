#include "shared/widgets/kept_rows.h"

#include "shared/widgets/scrolling_page.h"
#include "shared/widgets/table_rows_view.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

// How far from where it was a row is looked for after a reload: rows added or gone in
// between shift it, a reload of a long list does not read it all again.
constexpr int searchReach = 100;

// What scrolls the rows: the table itself, or the page it is fitted into.
QAbstractScrollArea* scrollerOf(TableRowsView& view) {
    return view.fitsToRows() ? pageAround(&view) : &view;
}

int topIn(TableRowsView& view, QAbstractScrollArea* scroller, int row) {
    return view.viewport()->mapTo(scroller->viewport(), QPoint(0, view.rowViewportPosition(row))).y();
}

} // namespace

void KeptRows::pointerMoved(QPoint position) {
    if (position == _pointer)
        return;
    _pointer = position;
    _pointerRow = position.y() < 0 ? -1 : _view.rowAt(position.y());
    _aimedRow = -1;
}

int KeptRows::clickedRow(int row, QPoint position) const {
    return _aimedRow >= 0 && position == _pointer ? _aimedRow : row;
}

void KeptRows::remember() {
    const int current = _view.currentIndex().row();
    _current = current < 0 ? Place{} : Place{current, _view.rowText(current)};
    _pointed = _pointerRow < 0 ? Place{} : Place{_pointerRow, _view.rowText(_pointerRow)};
    _anchor = anchor();
    QAbstractScrollArea* scroller = scrollerOf(_view);
    _anchorTop = _anchor.row >= 0 && scroller ? topIn(_view, scroller, _anchor.row) : 0;
}

// The row the user is at: under the pointer, else the current one, else the first in view.
KeptRows::Place KeptRows::anchor() const {
    if (_pointed.row >= 0)
        return _pointed;
    if (_view.hasFocus() && _current.row >= 0)
        return _current;
    QAbstractScrollArea* scroller = scrollerOf(_view);
    if (!scroller)
        return {};
    const int viewTop = _view.viewport()->mapFrom(scroller->viewport(), QPoint(0, 0)).y();
    const int first = _view.rowAt(std::max(viewTop, 0));
    return first < 0 ? Place{} : Place{first, _view.rowText(first)};
}

void KeptRows::restore() {
    const int rows = _view.model()->rowCount();
    if (_current.row >= 0 && rows > 0) {
        const int found = find(_current);
        const int row = found >= 0 ? found : std::min(_current.row, rows - 1);
        // Found again where it is now, not scrolled to: the rows in view stay.
        const bool scrolls = _view.hasAutoScroll();
        _view.setAutoScroll(false);
        _view.setCurrentIndex(_view.model()->index(row, 0));
        _view.setAutoScroll(scrolls);
    }
    _aimedRow = find(_pointed);
    const int anchor = find(_anchor);
    if (anchor >= 0)
        QTimer::singleShot(0, &_view, [this, anchor, top = _anchorTop] { putBack(anchor, top); });
}

// Once the layouts have given the rows their new place.
void KeptRows::putBack(int row, int top) {
    QAbstractScrollArea* scroller = scrollerOf(_view);
    if (!scroller || row >= _view.model()->rowCount())
        return;
    QScrollBar* bar = scroller->verticalScrollBar();
    bar->setValue(bar->value() + topIn(_view, scroller, row) - top);
}

int KeptRows::find(const Place& place) const {
    if (place.row < 0)
        return -1;
    const int rows = _view.model()->rowCount();
    for (int distance = 0; distance <= searchReach; ++distance) {
        for (const int row : {place.row + distance, place.row - distance})
            if (row >= 0 && row < rows && _view.rowText(row) == place.text)
                return row;
        if (place.row - distance < 0 && place.row + distance >= rows)
            break;
    }
    return -1;
}
