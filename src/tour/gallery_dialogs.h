#pragma once

#include "tour/screenshot_tour.h"

// The kit's table in its states and its dialogs and messages.
void addTableViews(ScreenshotTour& tour);
void addDialogViews(ScreenshotTour& tour);
