#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

// Where a popup of `size` opens for `anchor`, in global coordinates: `gap` below the
// anchor's top-left corner plus `below` (the anchor's height when none is given),
// above the anchor when the window has no room below, and moved left or up as far as
// it takes to stay inside the anchor's window.
QPoint popupPlace(const QWidget* anchor, QSize size, int gap, int below = -1);
