#include "tour/payroll_views.h"

#include "tour/screenshot_tour.h"

void addPayrollViews(ScreenshotTour&) {}
