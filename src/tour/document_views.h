#pragma once

class ScreenshotTour;

// The document editor and the document view with its PDF, over the test company.
void addDocumentViews(ScreenshotTour& tour);
