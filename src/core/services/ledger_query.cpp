#include "core/services/ledger_query.h"

#include "core/accounting/journal_service.h"
#include "core/accounting/sql_amount.h"
#include "core/utils/json_fields.h"

namespace {

std::string hundredths(const std::string& column) {
    return sql_amount::hundredths(column);
}

constexpr const char* kLineColumns =
    "SELECT jl.id AS line_id, jl.line_no, je.id AS entry_id, je.created_at, jl.memo AS line_memo, "
    "je.memo AS entry_memo, je.entry_date, je.entry_number, jl.debit, jl.credit ";

constexpr const char* kLedgerOrder = " ORDER BY je.entry_date, je.created_at, je.id, jl.line_no, jl.id LIMIT ?";

LedgerLine lineOf(const Row& row, Money& balance) {
    const Money debit = Money::parse(row["debit"]);
    const Money credit = Money::parse(row["credit"]);
    balance += debit - credit;
    return {row["entry_date"].get<std::string>(),
            row["entry_number"].get<std::string>(),
            JsonFields::text(row, "line_memo").value_or(JsonFields::text(row, "entry_memo").value_or("")),
            debit,
            credit,
            balance,
            {row["created_at"].get<std::string>(), row["entry_id"].get<std::string>(),
             row["line_no"].get<std::int64_t>(), row["line_id"].get<std::string>()}};
}

} // namespace

LedgerQuery::LedgerQuery(LocalStore& store, std::string accountId, const Date& from, const Date& to,
                         std::optional<std::string> contactId)
    : _store(store), _accountId(std::move(accountId)), _from(JournalService::dateOnly(from)),
      _to(JournalService::dateOnly(to)), _contactId(std::move(contactId)) {}

LedgerSummary LedgerQuery::summary() const {
    return _contactId ? lineSums() : keptSums();
}

// The day totals hold every live line of the account, so its figures cost its days.
LedgerSummary LedgerQuery::keptSums() const {
    const Row sums = _store
                         .query("SELECT SUM(CASE WHEN entry_date < ?1 THEN debit END) - "
                                "SUM(CASE WHEN entry_date < ?1 THEN credit END) AS bal, "
                                "SUM(CASE WHEN entry_date >= ?1 THEN debit END) AS d, "
                                "SUM(CASE WHEN entry_date >= ?1 THEN credit END) AS c "
                                "FROM ledger_totals WHERE account_id = ?2 AND entry_date <= ?3",
                                {_from, _accountId, _to})
                         .front();
    return {sql_amount::summed(sums["bal"]), sql_amount::summed(sums["d"]), sql_amount::summed(sums["c"])};
}

// No totals are kept per contact, so one contact's figures are summed from its lines.
LedgerSummary LedgerQuery::lineSums() const {
    const Row sums =
        _store
            .query("SELECT SUM(CASE WHEN je.entry_date < ?1 THEN " + hundredths("jl.debit") + " END) - SUM(CASE WHEN " +
                       "je.entry_date < ?1 THEN " + hundredths("jl.credit") + " END) AS bal, SUM(CASE WHEN " +
                       "je.entry_date >= ?1 THEN " + hundredths("jl.debit") + " END) AS d, SUM(CASE WHEN " +
                       "je.entry_date >= ?1 THEN " + hundredths("jl.credit") + " END) AS c " +
                       "FROM journal_lines jl JOIN journal_entries je ON je.id = jl.entry_id "
                       "WHERE jl.deleted_at IS NULL AND je.deleted_at IS NULL AND jl.account_id = ?2 "
                       "AND je.entry_date <= ?3 AND jl.contact_id = ?4",
                   {_from, _accountId, _to, *_contactId})
            .front();
    return {sql_amount::summed(sums["bal"]), sql_amount::summed(sums["d"]), sql_amount::summed(sums["c"])};
}

// Two ways to the lines in order. Walking the period's entries in date order (an index
// serves it) reads about limit x (lines of the period / lines of the account) rows, and
// stops with the page; reading every line the account ever had and sorting those of the
// period costs that count. An account on most entries walks, a seldom-used one reads
// its own lines; the counts come from the kept totals.
bool LedgerQuery::walksEntries(int limit) const {
    if (_contactId)
        return false;
    const Row counts = _store
                           .query("SELECT (SELECT SUM(line_count) FROM ledger_month_totals WHERE month >= substr(?1, 1, 7) "
                                  "AND month <= substr(?2, 1, 7)) AS period, (SELECT SUM(line_count) FROM ledger_totals "
                                  "WHERE account_id = ?3 AND entry_date >= ?1 AND entry_date <= ?2) AS account_period, "
                                  "(SELECT SUM(line_count) FROM ledger_totals WHERE account_id = ?3) AS account_all",
                                  {_from, _to, _accountId})
                           .front();
    const double period = static_cast<double>(sql_amount::summedCount(counts["period"]));
    const double accountPeriod = static_cast<double>(sql_amount::summedCount(counts["account_period"]));
    const double accountAll = static_cast<double>(sql_amount::summedCount(counts["account_all"]));
    if (limit < 0)
        return period < accountAll;
    return static_cast<double>(limit) * period < accountAll * accountPeriod;
}

// Lines after `after` in ledger order: its entry's later lines, then every later entry.
std::string LedgerQuery::afterKey(const LedgerLine* after, SqlArgs& args) {
    if (!after)
        return "";
    const LedgerLine::Key& key = after->key;
    args.insert(args.end(), {after->entryDate, key.createdAt, key.entryId, after->entryDate, key.createdAt,
                             key.entryId, key.lineNo, key.lineId});
    return " AND (je.entry_date, je.created_at, je.id) >= (?, ?, ?) AND ((je.entry_date, je.created_at, je.id) > "
           "(?, ?, ?) OR (jl.line_no, jl.id) > (?, ?))";
}

std::vector<LedgerLine> LedgerQuery::lines(const LedgerLine* after, int limit, Money openingBalance) const {
    SqlArgs args;
    std::string sql = kLineColumns;
    // CROSS JOIN keeps the chosen table as the outer loop; a unary plus keeps the
    // other's column from choosing an index.
    if (walksEntries(limit)) {
        sql += "FROM journal_entries je CROSS JOIN journal_lines jl ON jl.entry_id = je.id "
               "WHERE je.deleted_at IS NULL AND je.entry_date >= ? AND je.entry_date <= ? "
               "AND jl.deleted_at IS NULL AND +jl.account_id = ?";
        args = {_from, _to, _accountId};
    } else {
        sql += "FROM journal_lines jl CROSS JOIN journal_entries je ON je.id = jl.entry_id "
               "WHERE jl.account_id = ? AND jl.deleted_at IS NULL AND je.deleted_at IS NULL "
               "AND +je.entry_date >= ? AND +je.entry_date <= ?";
        args = {_accountId, _from, _to};
        if (_contactId) {
            sql += " AND jl.contact_id = ?";
            args.push_back(*_contactId);
        }
    }
    sql += afterKey(after, args) + kLedgerOrder;
    args.push_back(limit);

    const Rows rows = _store.query(sql, args);
    std::vector<LedgerLine> lines;
    lines.reserve(rows.size());
    Money balance = after ? after->runningBalance : openingBalance;
    for (const Row& row : rows)
        lines.push_back(lineOf(row, balance));
    return lines;
}
