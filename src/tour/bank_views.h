#pragma once

class ScreenshotTour;

// The bank, budget and year-end sections of the accounting screen, over the test company.
void addBankViews(ScreenshotTour& tour);
