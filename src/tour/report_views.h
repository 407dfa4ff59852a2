#pragma once

class ScreenshotTour;

// The nine reports and their PDF, over the test company.
void addReportViews(ScreenshotTour& tour);
