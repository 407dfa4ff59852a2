#pragma once

class ScreenshotTour;

// The sales and purchases screens: lists, editor, document view and their dialogs, over the test company.
void addSalesViews(ScreenshotTour& tour);
