#pragma once

class ScreenshotTour;

// The gallery of the UI kit: every element and dialog in its states.
void addGallery(ScreenshotTour& tour);
