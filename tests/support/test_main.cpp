#include <gtest/gtest.h>

#ifdef QUILLMERE_UI_TESTS
#include "shared/widgets/keyboard_conventions.h"

#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

// Every suite runs with an application object so that timers, networking and
// coroutines have an event loop to run on.
int main(int argc, char** argv) {
    // Widget tests never need a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
#ifdef QUILLMERE_UI_TESTS
    installKeyboardConventions(app);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
