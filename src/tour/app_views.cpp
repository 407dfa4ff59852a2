#include "tour/app_views.h"

#include "app/quillmere_app.h"
#include "app/shell/app_shell.h"
#include "app/shell/sync_badge.h"
#include "core/database/db_location.h"
#include "core/database/sync_tables.h"
#include "core/platform/app_files.h"
#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "core/sync/sync_controller.h"
#include "features/business_switcher/presentation/business_switcher.h"
#include "tour/screenshot_tour.h"
#include "tour/tour_world.h"

namespace {

using Books = TourWorld::Books;

TourWorld::Prepare chosen(StorageMode mode) {
    return [mode](QuillmereApp& app) { finish(app.context().session().chooseMode(mode)); };
}

// Every row of the books as the server already has it.
void markAllSent(LocalStore& store) {
    for (const auto& table : SyncTables::all())
        store.execute("UPDATE " + table + " SET sync_state = 'synced'");
}

// Signs in online and lets the first sync, against the tour's own server, run to its end.
void signInOnline(AppContext& context) {
    context.tokenStore().save("tour-access", "tour-refresh");
    finish(context.session().chooseMode(StorageMode::online));
    const auto ended = [&context] {
        const SyncStatus& status = context.syncController().status();
        return status.lastSyncedAt || status.error;
    };
    for (int i = 0; i < 300 && !ended(); ++i)
        settle(10);
}

// Signed in online, everything sent but two contacts the server refused.
void refusedContacts(QuillmereApp& app) {
    AppContext& context = app.context();
    LocalStore& store = context.localStore();
    markAllSent(store);
    const char* reasons[] = {"A contact with this e-mail address already exists.",
                             "The tax number must have 10 digits."};
    const Rows contacts = store.query("SELECT id FROM contacts ORDER BY name LIMIT 2");
    for (std::size_t i = 0; i < contacts.size(); ++i)
        store.execute("UPDATE contacts SET sync_state = 'rejected', sync_error = ? WHERE id = ?",
                      {reasons[i], contacts[i]["id"]});
    signInOnline(context);
}

// Signed in online with three contacts changed here; opened with the tour's server out
// of reach, the first sync fails and they stay waiting.
void unsentContacts(QuillmereApp& app) {
    AppContext& context = app.context();
    LocalStore& store = context.localStore();
    markAllSent(store);
    store.execute("UPDATE contacts SET sync_state = 'pending' WHERE id IN "
                  "(SELECT id FROM contacts ORDER BY name LIMIT 3)");
    signInOnline(context);
}

// The server refused to renew the sign-in of this online business.
void sessionEnded(QuillmereApp& app) {
    AppContext& context = app.context();
    context.localStore().setMeta("user_email", "thandi@example.com");
    finish(context.session().chooseMode(StorageMode::online));
    finish(context.session().sessionExpired());
}

// A backup staged for the open business, waiting for the next start.
void restoreStaged(QuillmereApp& app) {
    AppContext& context = app.context();
    const std::string file = context.registry().state().active().file();
    AppFiles::writeBytes(DbLocation::pendingRestoreFile(context.dataFolder(), file), {0});
}

// The same, found by trying the books again.
void restoreStagedAndRetried(QuillmereApp& app) {
    restoreStaged(app);
    app.context().session().build();
}

// A business whose registered name runs to the length of a long legal name.
void longBusinessName(QuillmereApp& app) {
    SessionController& session = app.context().session();
    BusinessProfile profile = *session.value()->profile;
    profile.name = "Jacaranda Hardware, Timber and Building Supplies of Manzini, Mbabane and Nhlangano "
                   "(Proprietary) Limited, trading as Jacaranda Hardware and Timber Merchants of the Lowveld";
    finish([](SessionController& session, BusinessProfile profile) -> QCoro::Task<> {
        co_await session.updateBusiness(std::move(profile), std::nullopt);
    }(session, std::move(profile)));
}

void tapSyncBadge(QWidget* window) {
    if (auto* badge = window->findChild<SyncBadge*>())
        badge->click();
}

void openSwitcher(QWidget* window) {
    if (auto* switcher = window->findChild<BusinessSwitcher*>())
        switcher->click();
}

// The switcher of the drawer where the window is narrow enough to have one, else the menu's.
void openSwitcherInDrawer(QWidget* window) {
    auto* shell = window->findChild<AppShell*>();
    if (!shell || shell->form() == AppShell::Form::desktop) {
        openSwitcher(window);
        return;
    }
    shell->openDrawer();
    settle();
    if (auto* switcher = shell->drawer()->findChild<BusinessSwitcher*>())
        switcher->click();
}

} // namespace

void addAppViews(ScreenshotTour& tour) {
    tour.add("app-welcome", TourWorld::at(Books::none, "/"));
    tour.add("app-books-unopened", TourWorld::at(Books::damaged, "/"));
    tour.add("app-books-unopened-restore-staged", TourWorld::at(Books::damaged, "/", restoreStagedAndRetried));
    tour.add("app-onboarding", TourWorld::at(Books::none, "/", chosen(StorageMode::offline)));
    tour.add("app-login", TourWorld::at(Books::none, "/", chosen(StorageMode::online)));
    tour.add("app-login-session-ended", TourWorld::at(Books::none, "/", sessionEnded));
    tour.add("app-register", TourWorld::at(Books::none, "/register", chosen(StorageMode::online)));
    tour.add("app-shell-dashboard", TourWorld::at(Books::testCompany, "/"));
    tour.add("app-shell-restore-staged", TourWorld::at(Books::testCompany, "/", restoreStaged));
    tour.add("app-shell-dashboard-long-name", TourWorld::at(Books::testCompany, "/", longBusinessName));
    tour.add("app-shell-folded", TourWorld::at(Books::testCompany, "/sales", [](QuillmereApp& app) { app.sidebar().toggle(); }));
    tour.add("app-shell-rejected", TourWorld::at(Books::testCompany, "/", refusedContacts));
    tour.addStaged("app-shell-rejected-records", TourWorld::at(Books::testCompany, "/", refusedContacts),
                   tapSyncBadge);
    tour.add("app-shell-sync-failed",
             TourWorld::at(Books::testCompany, "/", unsentContacts, TourWorld::Reach::unreachable));
    tour.addStaged("app-shell-switcher", TourWorld::at(Books::testCompany, "/"), openSwitcher);
    tour.addStaged("app-shell-drawer-switcher", TourWorld::at(Books::testCompany, "/"), openSwitcherInDrawer,
                   {390, 844});
    tour.add("app-business-settings", TourWorld::at(Books::testCompany, "/settings/business"));
    tour.add("app-new-online-business", TourWorld::at(Books::testCompany, "/settings/businesses/new-online"));
    tour.add("app-activity-log", TourWorld::at(Books::testCompany, "/settings/audit"));
    tour.add("app-businesses", TourWorld::at(Books::testCompany, "/settings/businesses"));
    tour.add("app-backup", TourWorld::at(Books::testCompany, "/settings/backup"));
}
