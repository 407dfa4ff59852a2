/*
 * Builds the table that maps a path to the screen shown for it. Two small helpers make the
 * entries, one for pages that stand alone and one for pages shown inside the shell. Router takes
 * the first entry that matches, then compares page keys to decide between keeping the current
 * screen and building another. Entries with a path parameter therefore carry a key of their own,
 * while the rest fall back on their pattern.
 */
#include "routing/app_routes.h"

#include "core/providers/app_context.h"
#include "features/accounting/presentation/accounting_screen.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/new_online_business_screen.h"
#include "features/auth/presentation/onboarding_screen.h"
#include "features/auth/presentation/register_screen.h"
#include "features/auth/presentation/welcome_screen.h"
#include "features/backup/presentation/backup_restore_screen.h"
#include "features/business_settings/presentation/business_settings_screen.h"
#include "features/businesses/presentation/businesses_screen.h"
#include "features/contacts/presentation/contact_detail_screen.h"
#include "features/contacts/presentation/contacts_screen.h"
#include "features/dashboard/presentation/audit_log_screen.h"
#include "features/dashboard/presentation/dashboard_screen.h"
#include "features/payroll/presentation/pay_run_screen.h"
#include "features/payroll/presentation/payroll_screen.h"
#include "features/products/presentation/products_screen.h"
#include "features/reports/presentation/reports_screen.h"
#include "features/sales/presentation/document_editor_screen.h"
#include "features/sales/presentation/document_view_screen.h"
#include "features/sales/presentation/documents_screen.h"
#include "routing/splash_screen.h"
#include "shared/screen_context.h"

namespace {

// The empty key makes pageKey() return the pattern, so a second visit to "/login" keeps the page
// that is already up.
Route outside(QString pattern, std::function<QWidget*(const RouteMatch&)> build) {
    return Route{std::move(pattern), false, std::move(build), {}};
}

// Leave `key` out when a screen can stay up for a new query. From "/sales?tab=a" to "/sales?tab=b"
// the key stays "/sales", so the page is kept and, if it is a RoutedPage, handed the new match.
Route inside(QString pattern, std::function<QWidget*(const RouteMatch&)> build,
             std::function<QString(const RouteMatch&)> key = {}) {
    return Route{std::move(pattern), true, std::move(build), std::move(key)};
}

// Joins a prefix and a path parameter: "doc-" with id 7 gives "doc-7". A parameter the pattern
// lacks leaves the bare prefix, which would make different locations share a page.
QString keyed(const char* prefix, const RouteMatch& match, const char* param) {
    return prefix + match.param(param).value_or(QString());
}

} // namespace

// The build functions hold `screens` by reference, so it must outlive the returned table.
std::vector<Route> appRoutes(ScreenContext& screens) {
    // No two patterns here fit the same path, so their order decides nothing yet. A literal such
    // as "/contacts/new" would have to stand before "/contacts/:id", which would otherwise take it
    // with "new" as the id.
    return {
        outside("/splash", [&screens](const RouteMatch&) { return new SplashScreen(screens); }),
        outside("/welcome", [&screens](const RouteMatch&) { return new WelcomeScreen(screens); }),
        outside("/login", [&screens](const RouteMatch&) { return new LoginScreen(screens); }),
        outside("/register", [&screens](const RouteMatch&) { return new RegisterScreen(screens); }),
        outside("/onboarding", [&screens](const RouteMatch&) { return new OnboardingScreen(screens); }),
        inside("/", [&screens](const RouteMatch&) { return new DashboardScreen(screens); }),
        inside("/sales", [&screens](const RouteMatch& m) { return new DocumentsScreen(screens, false, m.query("tab")); }),
        inside("/purchases", [&screens](const RouteMatch& m) { return new DocumentsScreen(screens, true, m.query("tab")); }),
        inside("/sales/new/:type",
               [&screens](const RouteMatch& m) {
                   // The key below includes the raw query, so "/sales/new/invoice?from=7" has the
                   // key "new-invoice-from=7", and a changed query opens a fresh editor instead of
                   // keeping the one on screen.
                   return new DocumentEditorScreen(screens, {.type = m.param("type"),
                                                             .contact = m.query("contact"),
                                                             .from = m.query("from")});
               },
               [](const RouteMatch& m) { return keyed("new-", m, "type") + "-" + m.location.query; }),
        inside("/sales/edit/:id",
               [&screens](const RouteMatch& m) {
                   // The same screen class as for a new document, but with just the id set; the
                   // "edit-" prefix keeps its key apart from the "new-" and "doc-" keys.
                   return new DocumentEditorScreen(screens, {.id = m.param("id")});
               },
               [](const RouteMatch& m) { return keyed("edit-", m, "id"); }),
        inside("/sales/doc/:id",
               [&screens](const RouteMatch& m) {
                   // A match of this pattern has an id, so the empty fallback just unwraps the
                   // optional.
                   return new DocumentViewScreen(screens, m.param("id").value_or(QString()));
               },
               [](const RouteMatch& m) { return keyed("doc-", m, "id"); }),
        inside("/products", [&screens](const RouteMatch&) { return new ProductsScreen(screens); }),
        inside("/contacts", [&screens](const RouteMatch&) { return new ContactsScreen(screens); }),
        inside("/contacts/:id",
               [&screens](const RouteMatch& m) {
                   // Going from contact 7 to contact 8 changes the key from "contact-7" to
                   // "contact-8", so the screen is built again.
                   return new ContactDetailScreen(screens, m.param("id").value_or(QString()));
               },
               [](const RouteMatch& m) { return keyed("contact-", m, "id"); }),
        inside("/accounting", [&screens](const RouteMatch& m) { return new AccountingScreen(screens, m.query("tab")); }),
        inside("/reports", [&screens](const RouteMatch&) { return new ReportsScreen(screens); }),
        inside("/payroll", [&screens](const RouteMatch&) { return new PayrollScreen(screens); }),
        inside("/payroll/run/:id",
               [&screens](const RouteMatch& m) { return new PayRunScreen(screens, m.param("id").value_or(QString())); },
               [](const RouteMatch& m) { return keyed("run-", m, "id"); }),
        inside("/settings/business",
               [&screens](const RouteMatch&) { return new BusinessSettingsScreen(screens); }),
        inside("/settings/businesses", [&screens](const RouteMatch&) { return new BusinessesScreen(screens); }),
        inside("/settings/businesses/new-online", [&screens](const RouteMatch&) { return new NewOnlineBusinessScreen(screens); }),
        inside("/settings/backup", [&screens](const RouteMatch&) { return new BackupRestoreScreen(screens); }),
        inside("/settings/audit", [&screens](const RouteMatch&) { return new AuditLogScreen(screens); }),
    };
}
