#include "tour/stock_views.h"

#include "tour/screenshot_tour.h"

void addStockViews(ScreenshotTour&) {}
