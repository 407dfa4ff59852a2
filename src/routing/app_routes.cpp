#include "routing/app_routes.h"

#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/new_online_business_screen.h"
#include "features/auth/presentation/onboarding_screen.h"
#include "features/auth/presentation/register_screen.h"
#include "features/auth/presentation/welcome_screen.h"
#include "features/business_settings/presentation/business_settings_screen.h"
#include "routing/placeholder_page.h"
#include "routing/splash_screen.h"
#include "shared/screen_context.h"

namespace {

Route outside(QString pattern, std::function<QWidget*(const RouteMatch&)> build) {
    return Route{std::move(pattern), false, std::move(build), {}};
}

Route inside(QString pattern, std::function<QWidget*(const RouteMatch&)> build,
             std::function<QString(const RouteMatch&)> key = {}) {
    return Route{std::move(pattern), true, std::move(build), std::move(key)};
}

// A shell page whose screen has not been built yet.
Route coming(QString pattern, QString title, std::function<QString(const RouteMatch&)> key = {}) {
    return inside(std::move(pattern), [title](const RouteMatch&) { return new PlaceholderPage(title); },
                  std::move(key));
}

QString keyed(const char* prefix, const RouteMatch& match, const char* param) {
    return prefix + match.param(param).value_or(QString());
}

} // namespace

std::vector<Route> appRoutes(ScreenContext& screens) {
    return {
        outside("/splash", [](const RouteMatch&) { return new SplashScreen; }),
        outside("/welcome", [&screens](const RouteMatch&) { return new WelcomeScreen(screens); }),
        outside("/login", [&screens](const RouteMatch&) { return new LoginScreen(screens); }),
        outside("/register", [&screens](const RouteMatch&) { return new RegisterScreen(screens); }),
        outside("/onboarding", [&screens](const RouteMatch&) { return new OnboardingScreen(screens); }),
        coming("/", "Dashboard"),
        coming("/sales", "Sales"),
        coming("/purchases", "Purchases"),
        coming("/sales/new/:type", "New document",
               [](const RouteMatch& m) { return keyed("new-", m, "type") + "-" + m.location.query; }),
        coming("/sales/edit/:id", "Edit document", [](const RouteMatch& m) { return keyed("edit-", m, "id"); }),
        coming("/sales/doc/:id", "Document", [](const RouteMatch& m) { return keyed("doc-", m, "id"); }),
        coming("/products", "Products & stock"),
        coming("/contacts", "Contacts"),
        coming("/contacts/:id", "Contact"),
        coming("/accounting", "Accounting"),
        coming("/reports", "Reports"),
        coming("/payroll", "Payroll"),
        coming("/payroll/run/:id", "Pay run", [](const RouteMatch& m) { return keyed("run-", m, "id"); }),
        inside("/settings/business",
               [&screens](const RouteMatch&) { return new BusinessSettingsScreen(screens); }),
        coming("/settings/businesses", "My businesses"),
        inside("/settings/businesses/new-online", [&screens](const RouteMatch&) { return new NewOnlineBusinessScreen(screens); }),
        coming("/settings/backup", "Backup & restore"),
        coming("/settings/audit", "Activity log"),
    };
}
