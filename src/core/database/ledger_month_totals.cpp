#include "core/database/ledger_month_totals.h"

#include "core/accounting/sql_amount.h"
#include "core/database/derived_table.h"
#include "core/database/ledger_totals.h"

namespace {

std::string monthOf(const std::string& day) {
    return "substr(" + day + ".entry_date, 1, 7)";
}

// Adds (sign "+") or takes back (sign "-") the day total `day` (NEW or OLD).
std::string count(const std::string& day, const std::string& sign) {
    return "INSERT INTO ledger_month_totals (month, account_id, closing, debit, credit, line_count) VALUES "
           "(" +
           monthOf(day) + ", " + day + ".account_id, " + day + ".closing, " + sign + day + ".debit, " + sign +
           day + ".credit, " + sign + day + ".line_count)" +
           LedgerTotals::addOnConflict("month, account_id, closing");
}

// A month left with no line is dropped, so a rebuild and the kept table agree row for row.
std::string dropEmpty(const std::string& day) {
    return "DELETE FROM ledger_month_totals WHERE month = " + monthOf(day) + " AND account_id = " + day +
           ".account_id AND closing = " + day + ".closing AND line_count = 0;";
}

// The day totals change their amounts in place; a changed key is taken out of its old
// month and put into its new one. A day whose count falls to nothing is deleted at once
// by its own triggers, and that deletion drops the month when it empties too.
const std::string sameKey =
    "OLD.account_id IS NEW.account_id AND OLD.entry_date IS NEW.entry_date AND OLD.closing IS NEW.closing";

std::string changeInPlace() {
    const auto delta = [](const std::string& column) {
        return sql_amount::checkedSum(column, "(NEW." + column + " - OLD." + column + ")");
    };
    return "UPDATE ledger_month_totals SET debit = " + delta("debit") + ", credit = " + delta("credit") +
           ", line_count = line_count + NEW.line_count - OLD.line_count WHERE month = " + monthOf("NEW") +
           " AND account_id = NEW.account_id AND closing = NEW.closing;";
}

DerivedTable declare() {
    DerivedTable months{
        .name = LedgerMonthTotals::table,
        .createStatement =
            "CREATE TABLE ledger_month_totals (month TEXT NOT NULL, account_id TEXT NOT NULL, "
            "closing INTEGER NOT NULL, debit INTEGER NOT NULL, credit INTEGER NOT NULL, "
            "line_count INTEGER NOT NULL, PRIMARY KEY (month, account_id, closing)) WITHOUT ROWID",
        .fillStatement =
            "INSERT INTO ledger_month_totals (month, account_id, closing, debit, credit, line_count) " +
            LedgerMonthTotals::fromDayTotalsQuery()};
    months.addTrigger("ledger_month_totals_day_insert", "AFTER INSERT ON ledger_totals", count("NEW", "+"));
    months.addTrigger("ledger_month_totals_day_delete", "AFTER DELETE ON ledger_totals",
                      count("OLD", "-") + dropEmpty("OLD"));
    months.addTrigger("ledger_month_totals_day_change",
                      "AFTER UPDATE ON ledger_totals FOR EACH ROW WHEN " + sameKey, changeInPlace());
    months.addTrigger("ledger_month_totals_day_move",
                      "AFTER UPDATE ON ledger_totals FOR EACH ROW WHEN NOT (" + sameKey + ")",
                      count("OLD", "-") + dropEmpty("OLD") + count("NEW", "+"));
    return months;
}

} // namespace

std::string LedgerMonthTotals::fromDayTotalsQuery() {
    return "SELECT substr(entry_date, 1, 7) AS month, account_id, closing, SUM(debit) AS debit, "
           "SUM(credit) AS credit, SUM(line_count) AS line_count FROM ledger_totals GROUP BY 1, 2, 3";
}

void LedgerMonthTotals::ensure(SqliteConnection& connection) {
    static const DerivedTable months = declare();
    months.ensure(connection);
}
