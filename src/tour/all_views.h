#pragma once

class ScreenshotTour;

// Every view of the tour, in the order the pictures are taken.
void addAllViews(ScreenshotTour& tour);
