#pragma once

#include <string>

class SqliteConnection;

// The ledger totals summed per account and calendar month ("YYYY-MM", the first seven
// characters of the entry date), split by the closing-entry flag like the day totals.
// A statement over a long period reads its whole months here and only the days of the
// months it starts or ends in from the day totals, so its cost follows the accounts and
// months rather than every day of the books. Kept by triggers on `ledger_totals`, which
// only ever changes through its own triggers; derived like it, and built from it when a
// file lacks it.
class LedgerMonthTotals {
public:
    static constexpr const char* table = "ledger_month_totals";

    // Creates the table, its triggers and its rows when the file lacks any of them; see
    // DerivedTable. Runs after the day totals are in place.
    static void ensure(SqliteConnection& connection);

    // The rows the table must hold for the day totals as they stand (month, account_id,
    // closing, debit, credit, line_count).
    static std::string fromDayTotalsQuery();
};
