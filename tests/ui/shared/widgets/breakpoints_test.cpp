/*
 * Pins the phone limit and the clamped width that Breakpoints computes, first from plain numbers
 * and then from the window around a nested widget.
 */
#include "shared/widgets/breakpoints.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

TEST(BreakpointsTest, PhoneIsNarrowerThan600) {
    EXPECT_TRUE(Breakpoints::isPhone(599.9));
    EXPECT_FALSE(Breakpoints::isPhone(600.0));
}

TEST(BreakpointsTest, FitLeavesTheMarginFreeButNeverGoesBelow160) {
    struct Case {
        double window;
        int expected;
    };
    // The margin of 128 comes off first, then the limits apply: 1000 leaves 872, capped at 540;
    // 667 leaves 539, just under the cap; 288 leaves exactly 160; 200 leaves 72, raised to 160.
    for (const Case& c : {Case{1000, 540}, Case{667, 539}, Case{600, 472}, Case{288, 160}, Case{200, 160}})
        EXPECT_EQ(Breakpoints::fit(c.window, 540, 128), c.expected) << "window " << c.window;
}

TEST(BreakpointsTest, WidgetFormsMeasureTheWindowTheWidgetStandsIn) {
    QWidget window;
    auto* inner = new QWidget;
    (new QVBoxLayout(&window))->addWidget(inner);
    window.resize(600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(Breakpoints::isPhone(inner));
    EXPECT_EQ(Breakpoints::fit(inner, 540, 128), 472);
    window.resize(599, 400);
    EXPECT_TRUE(Breakpoints::isPhone(inner));
}
