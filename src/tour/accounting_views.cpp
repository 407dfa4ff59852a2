#include "tour/accounting_views.h"

#include "tour/screenshot_tour.h"

void addAccountingViews(ScreenshotTour&) {}
