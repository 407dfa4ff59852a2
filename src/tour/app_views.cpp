#include "tour/app_views.h"

#include "app/quillmere_app.h"
#include "core/session/session_controller.h"
#include "features/business_switcher/presentation/business_switcher.h"
#include "tour/screenshot_tour.h"
#include "tour/tour_world.h"

namespace {

using Books = TourWorld::Books;

TourWorld::Prepare chosen(StorageMode mode) {
    return [mode](QuillmereApp& app) { finish(app.context().session().chooseMode(mode)); };
}

void openSwitcher(QWidget* window) {
    if (auto* switcher = window->findChild<BusinessSwitcher*>())
        switcher->click();
}

} // namespace

void addAppViews(ScreenshotTour& tour) {
    tour.add("app-welcome", TourWorld::at(Books::none, "/"));
    tour.add("app-onboarding", TourWorld::at(Books::none, "/", chosen(StorageMode::offline)));
    tour.add("app-login", TourWorld::at(Books::none, "/", chosen(StorageMode::online)));
    tour.add("app-register", TourWorld::at(Books::none, "/register", chosen(StorageMode::online)));
    tour.add("app-shell-dashboard", TourWorld::at(Books::testCompany, "/"));
    tour.add("app-shell-folded", TourWorld::at(Books::testCompany, "/sales", [](QuillmereApp& app) { app.sidebar().toggle(); }));
    tour.addStaged("app-shell-switcher", TourWorld::at(Books::testCompany, "/"), openSwitcher);
    tour.add("app-business-settings", TourWorld::at(Books::testCompany, "/settings/business"));
    tour.add("app-new-online-business", TourWorld::at(Books::testCompany, "/settings/businesses/new-online"));
    tour.add("app-activity-log", TourWorld::at(Books::testCompany, "/settings/audit"));
    tour.add("app-businesses", TourWorld::at(Books::testCompany, "/settings/businesses"));
    tour.add("app-backup", TourWorld::at(Books::testCompany, "/settings/backup"));
}
