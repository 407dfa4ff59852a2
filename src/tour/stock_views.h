#pragma once

class ScreenshotTour;

// The contacts and products screens with their dialogs, over the test company.
void addStockViews(ScreenshotTour& tour);
