/*
 * Places items in rows that wrap at the available width. One routine, arrange, both measures and
 * places: heightForWidth runs it without touching the items and setGeometry runs it for real, so
 * the height reported follows the same wrapping as the rows shown. The layout owns its items until
 * takeAt hands them out.
 */
#include "shared/widgets/flow_layout.h"

#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), _horizontalSpacing(horizontalSpacing), _verticalSpacing(verticalSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { _items.append(item); }

// An index out of range gives null, which is how callers that walk a layout find its end.
QLayoutItem* FlowLayout::itemAt(int index) const { return _items.value(index); }

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= _items.size())
        return nullptr;
    return _items.takeAt(index);
}

int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const {
    QSize size;
    // Each item can have a row to itself, so the widest item sets the minimum width, not the sum
    // of them.
    for (const QLayoutItem* item : _items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const {
    // One row of everything is what the layout would like best.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : _items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width() + (width > 0 ? _horizontalSpacing : 0);
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

QSize FlowLayout::sizeWithin(QLayoutItem* item, int width) {
    const QSize hint = item->sizeHint();
    if (hint.width() <= width)
        return hint;
    // Narrowing can make wrapped text taller, so the height is asked for again at the width given,
    // but never goes below the hint's.
    return {width, item->hasHeightForWidth() ? std::max(hint.height(), item->heightForWidth(width)) : hint.height()};
}

void FlowLayout::place(const QList<std::pair<QLayoutItem*, QRect>>& row, int spare) const {
    const int shift = _rightAligned ? spare : 0;
    for (const auto& [item, rect] : row)
        item->setGeometry(rect.translated(shift, 0));
}

// Returns the total height with margins. A row is collected first and placed only once it is
// complete, since its spare width, needed for right alignment, is not known earlier.
int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    QList<std::pair<QLayoutItem*, QRect>> row;
    for (QLayoutItem* item : _items) {
        if (item->isEmpty())
            continue;
        const QSize size = sizeWithin(item, area.width());
        // QRect::right() is one less than the true edge, hence the + 1. A row's first item never
        // wraps, however wide. In 100 pixels with spacing 8, items of 40 start at 0 and 48; the
        // third would end at 136 and wraps, leaving 100 - 88 = 12 spare.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            if (apply)
                place(row, area.right() + 1 - (x - _horizontalSpacing));
            row.clear();
            x = area.x();
            y += rowHeight + _verticalSpacing;
            rowHeight = 0;
        }
        row.append({item, QRect(QPoint(x, y), size)});
        x += size.width() + _horizontalSpacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    // The loop places a row only when the next one begins, so the last row is left for here.
    if (apply)
        place(row, area.right() + 1 - (x - _horizontalSpacing));
    const QMargins margins = contentsMargins();
    return y + rowHeight - rect.y() + margins.bottom();
}
