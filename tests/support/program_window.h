#pragma once

#include "app/quillmere_app.h"
#include "core/session/session_controller.h"
#include "routing/router.h"
#include "shared/widgets/focus_ring.h"
#include "tour/screenshot_tour.h"
#include "tour/tour_world.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

// The program in its window, shown as the user sees it, at a location: the real router,
// shell and pages over new books or a copy of the test company.
class ProgramWindow {
public:
    using Books = TourWorld::Books;

    ProgramWindow(Books books, const QString& location, std::optional<StorageMode> mode = {})
        : _window(TourWorld::open(books, location, [this, mode](QuillmereApp& app) {
              _app = &app;
              if (mode)
                  finish(app.context().session().chooseMode(*mode));
          })) {
        _window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
        settle(200);
    }

    void go(const QString& location) {
        _app->router().go(location);
        settle(200);
    }

    QWidget* window() const { return _window.get(); }
    QuillmereApp& app() const { return *_app; }
    QWidget* focused() const { return _window->focusWidget(); }
    QWidget* page() const { return _app->router().page(); }

    // Rings that stand shown over anything but the focused control.
    int strayRings() const {
        int stray = 0;
        for (const FocusRing* ring : _window->findChildren<FocusRing*>())
            if (ring->isVisible() && ring->target() != focused())
                ++stray;
        return stray;
    }

private:
    QuillmereApp* _app = nullptr;
    std::unique_ptr<QWidget> _window;
};
