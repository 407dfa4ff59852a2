/*
 * Builds a readable label from a table name and a row. The table gives the kind of record, and the
 * row gives a personal name or else the first filled column of a fixed list. Without such a text,
 * the label is the kind alone.
 */
#include "core/sync/record_label.h"

#include <map>

namespace {

std::string kindOf(const std::string& table) {
    static const std::map<std::string, std::string> kinds{
        {"accounts", "Account"},
        {"fiscal_years", "Fiscal year"},
        {"tax_rates", "Tax rate"},
        {"contacts", "Contact"},
        {"items", "Product or service"},
        {"stock_movements", "Stock movement"},
        {"bank_accounts", "Bank account"},
        {"departments", "Department"},
        {"earning_types", "Earning type"},
        {"deduction_types", "Deduction type"},
        {"statutory_rates", "Statutory rate"},
        {"leave_types", "Leave type"},
        {"employees", "Employee"},
        {"budgets", "Budget"},
        {"budget_lines", "Budget line"},
        {"documents", "Document"},
        {"document_lines", "Document line"},
        {"payments", "Payment"},
        {"payment_allocations", "Payment allocation"},
        {"bank_reconciliations", "Bank reconciliation"},
        {"pay_runs", "Pay run"},
        {"payslips", "Payslip"},
        {"payslip_lines", "Payslip line"},
        {"timesheets", "Timesheet"},
        {"leave_requests", "Leave request"},
        {"leave_balances", "Leave balance"},
        {"statutory_remittances", "Statutory remittance"},
        {"journal_entries", "Journal entry"},
        {"journal_lines", "Journal line"},
    };
    // A table not listed above is shown under its own table name, so a newly synced table still
    // gets a label.
    const auto found = kinds.find(table);
    return found != kinds.end() ? found->second : table;
}

// Absent, null and non-text columns all read as empty, which lets nameOf() pass over them and try
// the next.
std::string textOf(const Row& row, const char* column) {
    const auto found = row.find(column);
    return found != row.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string nameOf(const Row& row) {
    const std::string first = textOf(row, "first_name");
    const std::string last = textOf(row, "last_name");
    // When only one part is filled, joining the two yields that part without a stray space: "Bo"
    // and "" give "Bo".
    if (!first.empty() || !last.empty())
        return first.empty() || last.empty() ? first + last : first + " " + last;
    // The order decides which text wins: a row with both a number and a description is labelled by
    // its number. A column holding a numeric value is skipped, since only text counts.
    for (const char* column : {"name", "number", "entry_number", "reference", "description", "label"})
        if (std::string text = textOf(row, column); !text.empty())
            return text;
    return {};
}

} // namespace

std::string RecordLabel::of(const std::string& table, const Row& row) {
    const std::string name = nameOf(row);
    return name.empty() ? kindOf(table) : kindOf(table) + " " + name;
}
