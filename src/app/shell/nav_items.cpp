/*
 * Keeps the fixed table of menu entries and tells whether an entry's route covers a location.
 */
#include "app/shell/nav_items.h"

#include "shared/theme/app_colors.h"

const std::vector<NavItem>& NavItems::all() {
    using namespace AppColors;
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const std::vector<NavItem> items{
        {"Dashboard", "dashboard", indigo, "/"},
        {"Sales", "receipt_long", green, "/sales"},
        {"Purchases", "shopping_cart", orange, "/purchases"},
        {"Products & stock", "inventory_2", teal, "/products"},
        {"Contacts", "people", sky, "/contacts"},
        {"Accounting", "account_balance", violet, "/accounting"},
        {"Reports", "insights", orange, "/reports"},
        {"Payroll", "badge", pink, "/payroll"},
        {"Business settings", "storefront", teal, "/settings/business"},
        {"My businesses", "swap_horiz", sky, "/settings/businesses"},
        {"Backup & restore", "backup", amber, "/settings/backup"},
        {"Activity log", "history", slate, "/settings/audit"},
    };
    return items;
}

bool NavItems::isSelected(const QString& route, const QString& location) {
    if (route == "/")
        return location == "/";
    // The added slash keeps "/settings/business" from matching "/settings/businesses", while
    // "/sales/12" still selects "/sales".
    return location == route || location.startsWith(route + "/");
}
