#pragma once

class ScreenshotTour;

// The products and stock screens with their dialogs, over the test company.
void addStockViews(ScreenshotTour& tour);
