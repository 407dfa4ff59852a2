#pragma once

class ScreenshotTour;

// The contacts list and a contact's page, over the test company.
void addContactViews(ScreenshotTour& tour);
