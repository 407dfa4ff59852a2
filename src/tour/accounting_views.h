#pragma once

class ScreenshotTour;

// The accounting screen's sections and dialogs, over the test company.
void addAccountingViews(ScreenshotTour& tour);
