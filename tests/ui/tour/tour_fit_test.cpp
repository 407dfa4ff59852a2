/*
 * Walks the whole screenshot tour at four window sizes and fails if any text, menu or window does
 * not fit. Findings from each stop are gathered under its name and checked once at the end, so one
 * run lists them all.
 */
#include "tour/all_views.h"
#include "tour/screenshot_tour.h"
#include "support/themed_application.h"
#include "ui/tour/text_fit.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

class TourFit : public testing::TestWithParam<QSize> {};

TEST_P(TourFit, EveryTextOfTheTourFitsItsBoxAndItsWindow) {
    ThemedApplication theme;
    ScreenshotTour tour;
    addAllViews(tour);
    QStringList cut;
    tour.walk(
        [&](const QString& name, QWidget* page) {
            QStringList found = windowsThatDoNotFit(page, GetParam()) + menusHardToRead();
            // Dialogs and popups are top-level windows of their own, so looking at the page alone
            // would miss them.
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible())
                    found += textsThatDoNotFit(window);
            }
            for (const QString& text : found)
                cut << name + ": " + text;
        },
        GetParam());
    EXPECT_TRUE(cut.isEmpty()) << cut.size() << " cut:\n" << cut.join("\n").toStdString();
}

// A separate prefix for each size lets a test filter run one alone.
INSTANTIATE_TEST_SUITE_P(Desktop, TourFit, testing::Values(QSize(1360, 840)));
INSTANTIATE_TEST_SUITE_P(SmallestDesktop, TourFit, testing::Values(QSize(1100, 700)));
INSTANTIATE_TEST_SUITE_P(Tablet, TourFit, testing::Values(QSize(800, 1000)));
INSTANTIATE_TEST_SUITE_P(Phone, TourFit, testing::Values(QSize(390, 844)));

} // namespace
