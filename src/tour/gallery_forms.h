#pragma once

#include "tour/screenshot_tour.h"

// The kit's fields in their states: empty, filled, error, disabled, focused, open.
void addFieldViews(ScreenshotTour& tour);
