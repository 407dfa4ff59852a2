/*
 * Measures the window around a widget and fits a wanted width into it.
 */
#include "shared/widgets/breakpoints.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

int Breakpoints::windowWidth(const QWidget* context) { return context->window()->width(); }

bool Breakpoints::isPhone(const QWidget* context) { return isPhone(windowWidth(context)); }

int Breakpoints::fit(double windowWidth, int preferred, int margin) {
    const double room = windowWidth - margin;
    if (preferred < room)
        return preferred;
    // With 420 preferred and a margin of 128, a window 500 wide gives 372; one 200 wide gives 160,
    // not 72.
    return std::max(minimumFit, static_cast<int>(std::floor(room)));
}

int Breakpoints::fit(const QWidget* context, int preferred, int margin) {
    return fit(windowWidth(context), preferred, margin);
}
