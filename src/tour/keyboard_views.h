#pragma once

class ScreenshotTour;

// Pages worked from the keyboard: where the focus stands shows.
void addKeyboardViews(ScreenshotTour& tour);
