#include "tour/sales_views.h"

#include "tour/screenshot_tour.h"

void addSalesViews(ScreenshotTour&) {}
