/*
 * Takes one snapshot of the dashboard figures from the ledger's trial balance for the given day
 * and from row counts in the local store.
 */
#include "features/dashboard/data/dashboard_stats.h"

#include "core/accounting/ledger_repository.h"
#include "core/database/local_store.h"

#include <string>

namespace {

// The table name is joined into the SQL as it stands, so pass only fixed names. Rows with a
// deletion mark are left out.
std::int64_t liveRows(LocalStore& store, const std::string& table) {
    const Rows rows = store.query("SELECT COUNT(*) AS c FROM " + table + " WHERE deleted_at IS NULL");
    return rows.empty() ? 0 : rows.front().at("c").get<std::int64_t>();
}

} // namespace

DashboardStats DashboardStats::read(LocalStore& store, LedgerRepository& ledger, const Date& today, bool online) {
    DashboardStats stats;
    stats.balanced = ledger.trialBalance(today).balanced();
    stats.accounts = liveRows(store, "accounts");
    stats.contacts = liveRows(store, "contacts");
    stats.employees = liveRows(store, "employees");
    if (online)
        stats.pending = store.pendingCount();
    return stats;
}
