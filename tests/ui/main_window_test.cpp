/*
 * Builds the main window without showing it and checks its title.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

TEST(MainWindow, IsTitledQuillmere) {
    MainWindow window;
    EXPECT_EQ(window.windowTitle(), "Quillmere");
}
