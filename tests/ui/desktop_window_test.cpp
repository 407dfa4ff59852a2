/*
 * Checks that prepareWindow shows a maximised window that still holds a centred normal size, and
 * that quitApp ends the process.
 */
#include "app/desktop_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(DesktopWindowTest, OpensMaximisedWithItsTitleMinimumAndCentredNormalSize) {
    QWidget window;
    prepareWindow(window);
    EXPECT_EQ(window.windowTitle(), "Quillmere");
    EXPECT_EQ(window.minimumSize(), QSize(1100, 700));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMaximized());
    const QRect normal = window.normalGeometry();
    EXPECT_EQ(normal.size(), QSize(1360, 840));
    EXPECT_EQ(normal.center(), QGuiApplication::primaryScreen()->availableGeometry().center());
}

TEST(DesktopWindowTest, QuitEndsTheProcessWithCodeZero) {
    // The threadsafe style starts the test program afresh for the child instead of only forking,
    // which matters once other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(quitApp(), ::testing::ExitedWithCode(0), "");
}

} // namespace
