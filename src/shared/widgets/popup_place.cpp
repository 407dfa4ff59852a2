/*
 * Computes the place in the window's own coordinates and converts it to global ones only at the
 * end.
 */
#include "shared/widgets/popup_place.h"

#include <QWidget>

#include <algorithm>

QPoint popupPlace(const QWidget* anchor, QSize size, int gap, int below) {
    const QWidget* window = anchor->window();
    const QPoint corner = anchor->mapTo(window, QPoint());
    const int under = corner.y() + (below < 0 ? anchor->height() : below) + gap;
    const int above = corner.y() - gap - size.height();
    // With a window 600 high, a popup 320 high starting at 400 would end at 720, so it goes above
    // unless that is negative.
    int y = under + size.height() <= window->height() || above < 0 ? under : above;
    // The outer max wins, so a popup taller than the window starts at its top edge.
    y = std::max(0, std::min(y, window->height() - size.height()));
    const int x = std::max(0, std::min(corner.x(), window->width() - size.width()));
    return window->mapToGlobal(QPoint(x, y));
}
