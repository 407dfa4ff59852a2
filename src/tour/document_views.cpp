#include "tour/document_views.h"

#include "tour/screenshot_tour.h"

void addDocumentViews(ScreenshotTour&) {}
