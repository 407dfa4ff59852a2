#include "tour/bank_views.h"

#include "tour/screenshot_tour.h"

void addBankViews(ScreenshotTour&) {}
