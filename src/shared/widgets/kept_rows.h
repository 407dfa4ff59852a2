#pragma once

#include <QPoint>
#include <QString>

class TableRowsView;

// What a reload keeps of a table's rows, each known again by its texts: the current row,
// and the rows in view where they stood on screen, so that a row added above does not
// push the one under the pointer away from it. Where the page has no room to scroll for
// that, a click made before the pointer moves again still opens the row it was aimed at.
class KeptRows {
public:
    explicit KeptRows(TableRowsView& view) : _view(view) {}

    // Before the rows are replaced.
    void remember();
    // After: the current row found again, the rows in view put back where they stood.
    void restore();

    // The pointer moved to `position` (in the view's viewport).
    void pointerMoved(QPoint position);
    // The row that a click at `position` opens.
    int clickedRow(int row, QPoint position) const;

private:
    struct Place {
        int row = -1;
        QString text;
    };

    int find(const Place& place) const;
    Place anchor() const;
    void putBack(int row, int top);

    TableRowsView& _view;
    Place _current;
    Place _anchor;
    int _anchorTop = 0;
    Place _pointed;
    int _pointerRow = -1;
    QPoint _pointer{-1, -1};
    int _aimedRow = -1;
};
