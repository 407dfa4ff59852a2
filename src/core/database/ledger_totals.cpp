/*
 * Keeps a table of debit and credit sums per account, day and closing flag in step with the
 * journal tables, by building the SQL for the table, its first fill and its triggers. Each trigger
 * upserts signed amounts: the old state is counted with minus, rows left without lines are
 * deleted, then the new state is counted with plus. A line counts only while it and its entry are
 * both stored and undeleted, so whichever of the two is written second brings the amounts in. The
 * fill query applies the same conditions in one grouped select and must give the same rows as the
 * triggers.
 */
#include "core/database/ledger_totals.h"

#include "core/accounting/sql_amount.h"
#include "core/database/derived_table.h"

namespace {

// A stored amount as whole hundredths, exactly as the statements over the lines sum it.
std::string amount(const std::string& column) {
    // An amount that converts to NULL counts as 0: the sum columns are NOT NULL, and the line
    // still has to be counted.
    return "COALESCE(" + sql_amount::hundredths(column) + ", 0)";
}

const std::string insertInto =
    "INSERT INTO ledger_totals (account_id, entry_date, closing, debit, credit, line_count) ";

// These are the primary key columns of the table; SQLite accepts a conflict target only if it
// matches a unique key.
const std::string addToKept = LedgerTotals::addOnConflict("account_id, entry_date, closing");

// Adds (sign "+") or takes back (sign "-") what the line `line` (NEW or OLD) counts for,
// under its entry as that entry stands now.
std::string lineCount(const std::string& line, const std::string& sign) {
    // With no matching entry the select yields no row and nothing changes. Taking back a line with
    // a debit of 1250 inserts -1250, 0 and -1, which turns a kept 3000 over 2 lines into 1750 over
    // 1.
    return insertInto + "SELECT " + line + ".account_id, je.entry_date, je.source_type IS 'closing', " +
           sign + amount(line + ".debit") + ", " + sign + amount(line + ".credit") + ", " + sign +
           "1 FROM journal_entries je WHERE je.id = " + line + ".entry_id AND je.deleted_at IS NULL AND " +
           line + ".deleted_at IS NULL" + addToKept;
}

// Adds or takes back what the live lines of the entry `entry` (NEW or OLD) count for.
std::string entryCount(const std::string& entry, const std::string& sign) {
    // The grouping gives one row per account, and no row at all for an entry without lines, where
    // a bare SUM would give a row of NULLs.
    return insertInto + "SELECT jl.account_id, " + entry + ".entry_date, " + entry +
           ".source_type IS 'closing', " + sign + "SUM(" + amount("jl.debit") + "), " + sign + "SUM(" +
           amount("jl.credit") + "), " + sign +
           "COUNT(*) FROM journal_lines jl WHERE jl.entry_id = " + entry +
           ".id AND jl.deleted_at IS NULL AND " + entry + ".deleted_at IS NULL GROUP BY jl.account_id" +
           addToKept;
}

// Totals left with no line are dropped, so a rebuild and the kept table agree row for row.
std::string dropEmptyOfLine(const std::string& line) {
    return "DELETE FROM ledger_totals WHERE line_count = 0 AND account_id = " + line +
           ".account_id AND entry_date IN (SELECT entry_date FROM journal_entries WHERE id = " + line +
           ".entry_id);";
}

std::string dropEmptyOfEntry(const std::string& entry) {
    return "DELETE FROM ledger_totals WHERE line_count = 0 AND entry_date = " + entry +
           ".entry_date AND account_id IN (SELECT account_id FROM journal_lines WHERE entry_id = " + entry +
           ".id);";
}

// IS NOT treats NULL as a value, so a change to or from NULL is noticed. Of deleted_at only the
// switch between set and unset matters.
const std::string lineChanged =
    " WHEN OLD.account_id IS NOT NEW.account_id OR OLD.entry_id IS NOT NEW.entry_id "
    "OR OLD.debit IS NOT NEW.debit OR OLD.credit IS NOT NEW.credit "
    "OR (OLD.deleted_at IS NULL) IS NOT (NEW.deleted_at IS NULL)";

const std::string entryChanged =
    " WHEN OLD.id IS NOT NEW.id OR OLD.entry_date IS NOT NEW.entry_date "
    "OR (OLD.source_type IS 'closing') IS NOT (NEW.source_type IS 'closing') "
    "OR (OLD.deleted_at IS NULL) IS NOT (NEW.deleted_at IS NULL)";

DerivedTable declare() {
    DerivedTable totals{
        .name = LedgerTotals::table,
        .createStatement = "CREATE TABLE ledger_totals (account_id TEXT NOT NULL, entry_date TEXT NOT NULL, "
                           "closing INTEGER NOT NULL, debit INTEGER NOT NULL, credit INTEGER NOT NULL, "
                           "line_count INTEGER NOT NULL, PRIMARY KEY (account_id, entry_date, closing)) "
                           "WITHOUT ROWID",
        .fillStatement = insertInto + LedgerTotals::fromLinesQuery()};
    totals.addTrigger("ledger_totals_line_insert", "AFTER INSERT ON journal_lines", lineCount("NEW", "+"));
    totals.addTrigger("ledger_totals_line_delete", "AFTER DELETE ON journal_lines",
                      lineCount("OLD", "-") + dropEmptyOfLine("OLD"));
    // The old side is dropped before the new one is added. If a day's only line goes from 1000 to
    // 1200, its row falls to 0 lines, is deleted, and is inserted again with 1200.
    totals.addTrigger("ledger_totals_line_update", "AFTER UPDATE ON journal_lines FOR EACH ROW" + lineChanged,
                      lineCount("OLD", "-") + dropEmptyOfLine("OLD") + lineCount("NEW", "+"));
    totals.addTrigger("ledger_totals_entry_insert", "AFTER INSERT ON journal_entries",
                      entryCount("NEW", "+"));
    totals.addTrigger("ledger_totals_entry_delete", "AFTER DELETE ON journal_entries",
                      entryCount("OLD", "-") + dropEmptyOfEntry("OLD"));
    totals.addTrigger("ledger_totals_entry_update",
                      "AFTER UPDATE ON journal_entries FOR EACH ROW" + entryChanged,
                      entryCount("OLD", "-") + dropEmptyOfEntry("OLD") + entryCount("NEW", "+"));
    return totals;
}

} // namespace

// A bare column name means the kept row, `excluded` the row that was to be inserted. The closing
// semicolon lets a trigger body append its next statement directly.
std::string LedgerTotals::addOnConflict(const std::string& key) {
    return " ON CONFLICT (" + key +
           ") DO UPDATE SET debit = " + sql_amount::checkedSum("debit", "excluded.debit") +
           ", credit = " + sql_amount::checkedSum("credit", "excluded.credit") +
           ", line_count = line_count + excluded.line_count;";
}

// The columns must stay in the order `insertInto` lists them, since the fill statement matches
// them by position.
std::string LedgerTotals::fromLinesQuery() {
    return "SELECT jl.account_id, je.entry_date, je.source_type IS 'closing' AS closing, SUM(" +
           amount("jl.debit") + ") AS debit, SUM(" + amount("jl.credit") +
           ") AS credit, COUNT(*) AS line_count FROM journal_lines jl "
           "JOIN journal_entries je ON je.id = jl.entry_id "
           "WHERE jl.deleted_at IS NULL AND je.deleted_at IS NULL GROUP BY 1, 2, 3";
}

void LedgerTotals::ensure(SqliteConnection& connection) {
    static const DerivedTable totals = declare();
    totals.ensure(connection);
}
