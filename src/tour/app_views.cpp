#include "tour/app_views.h"

#include "app/quillmere_app.h"
#include "core/session/session_controller.h"
#include "features/business_switcher/presentation/business_switcher.h"
#include "tour/screenshot_tour.h"
#include "tour/tour_world.h"

namespace {

using Books = TourWorld::Books;

ScreenshotTour::Build at(Books books, QString location, TourWorld::Prepare prepare = {}) {
    return [=] { return TourWorld::open(books, location, prepare); };
}

TourWorld::Prepare chosen(StorageMode mode) {
    return [mode](QuillmereApp& app) { finish(app.context().session().chooseMode(mode)); };
}

void openSwitcher(QWidget* window) {
    if (auto* switcher = window->findChild<BusinessSwitcher*>())
        switcher->click();
}

} // namespace

void addAppViews(ScreenshotTour& tour) {
    tour.add("app-welcome", at(Books::none, "/"));
    tour.add("app-onboarding", at(Books::none, "/", chosen(StorageMode::offline)));
    tour.add("app-login", at(Books::none, "/", chosen(StorageMode::online)));
    tour.add("app-register", at(Books::none, "/register", chosen(StorageMode::online)));
    tour.add("app-shell-dashboard", at(Books::testCompany, "/"));
    tour.add("app-shell-folded", at(Books::testCompany, "/sales", [](QuillmereApp& app) { app.sidebar().toggle(); }));
    tour.addStaged("app-shell-switcher", at(Books::testCompany, "/"), openSwitcher);
    tour.add("app-business-settings", at(Books::testCompany, "/settings/business"));
    tour.add("app-new-online-business", at(Books::testCompany, "/settings/businesses/new-online"));
}
