/*
 * Holds the fixed list of synced table names, built on first use and shared by reference, and
 * answers membership by an exact search through it.
 */
#include "core/database/sync_tables.h"

#include <algorithm>

const std::vector<std::string>& SyncTables::all() {
    // Header tables stand before their lines, as documents before document_lines, so a new table
    // needs its right place here.
    static const std::vector<std::string> tables{
        "accounts",
        "fiscal_years",
        "tax_rates",
        "contacts",
        "items",
        "stock_movements",
        "bank_accounts",
        "departments",
        "earning_types",
        "deduction_types",
        "statutory_rates",
        "leave_types",
        "employees",
        "budgets",
        "budget_lines",
        "documents",
        "document_lines",
        "payments",
        "payment_allocations",
        "bank_reconciliations",
        "pay_runs",
        "payslips",
        "payslip_lines",
        "timesheets",
        "leave_requests",
        "leave_balances",
        "statutory_remittances",
        "journal_entries",
        "journal_lines",
    };
    return tables;
}

bool SyncTables::isSynced(const std::string& table) {
    const auto& tables = all();
    return std::find(tables.begin(), tables.end(), table) != tables.end();
}
