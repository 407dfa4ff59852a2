#include "tour/report_views.h"

#include "tour/screenshot_tour.h"

void addReportViews(ScreenshotTour&) {}
