#pragma once

class ScreenshotTour;

// The program's own screens, each in its running window.
void addAppViews(ScreenshotTour& tour);
