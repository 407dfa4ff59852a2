#pragma once

#include <string>

class SqliteConnection;

// The per-account, per-day debit and credit totals of the live journal lines, in whole
// hundredths, split by whether the entry is a year-end closing. Statements read these
// instead of every line. Triggers on the two journal tables keep them exact in the
// same transaction as every write of a line or an entry, whatever the road (posting,
// reversal, a pulled row, a line that arrives before its entry). The table is derived:
// it is not part of the synced schema, and a file without it gets it built from its
// lines when it is opened.
class LedgerTotals {
public:
    static constexpr const char* table = "ledger_totals";

    // Creates the table, its triggers and its rows from the lines when the file lacks
    // any of them; one transaction, so a failure leaves the file as it was.
    static void ensure(SqliteConnection& connection);

    // The rows the table must hold for the lines as they stand, grouped like the table
    // (account_id, entry_date, closing, debit, credit, line_count).
    static std::string fromLinesQuery();

    // The upsert clause that adds an inserted row's debit, credit and line count into the
    // kept row of the same `key` columns, refusing a sum past the 64-bit range.
    static std::string addOnConflict(const std::string& key);
};
