#include "tour/contact_views.h"

#include "tour/screenshot_tour.h"

void addContactViews(ScreenshotTour&) {}
