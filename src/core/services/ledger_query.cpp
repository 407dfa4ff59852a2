#include "core/services/ledger_query.h"

#include "core/accounting/journal_service.h"
#include "core/accounting/sql_amount.h"
#include "core/utils/json_fields.h"

namespace {

constexpr const char* kLinesOfAccount = " FROM journal_lines jl JOIN journal_entries je ON je.id = jl.entry_id "
                                        "WHERE jl.deleted_at IS NULL AND je.deleted_at IS NULL AND jl.account_id = ? ";

std::string hundredths(const std::string& column) {
    return sql_amount::hundredths(column);
}

} // namespace

LedgerQuery::LedgerQuery(LocalStore& store, std::string accountId, const Date& from, const Date& to,
                         std::optional<std::string> contactId)
    : _store(store), _accountId(std::move(accountId)), _from(JournalService::dateOnly(from)),
      _to(JournalService::dateOnly(to)), _contactId(std::move(contactId)) {}

std::string LedgerQuery::contactFilter() const {
    return _contactId ? "AND jl.contact_id = ? " : "";
}

// The account first, the given values next, the contact last, as the statements put them.
SqlArgs LedgerQuery::args(SqlArgs first) const {
    SqlArgs result{_accountId};
    result.insert(result.end(), first.begin(), first.end());
    if (_contactId)
        result.push_back(*_contactId);
    return result;
}

Money LedgerQuery::openingBalance() const {
    const Rows opening = _store.query("SELECT SUM(" + hundredths("jl.debit") + ") - SUM(" + hundredths("jl.credit") +
                                          ") AS bal" + kLinesOfAccount + "AND je.entry_date < ? " + contactFilter(),
                                      args({_from}));
    return sql_amount::summed(opening.front()["bal"]);
}

LedgerSummary LedgerQuery::summary() const {
    const Rows sums = _store.query("SELECT SUM(" + hundredths("jl.debit") + ") AS d, SUM(" + hundredths("jl.credit") +
                                       ") AS c" + kLinesOfAccount + "AND je.entry_date >= ? AND je.entry_date <= ? " +
                                       contactFilter(),
                                   args({_from, _to}));
    return {openingBalance(), sql_amount::summed(sums.front()["d"]), sql_amount::summed(sums.front()["c"])};
}

std::vector<LedgerLine> LedgerQuery::lines(int skip, int limit, Money before) const {
    SqlArgs lineArgs = args({_from, _to});
    lineArgs.insert(lineArgs.end(), {limit, skip});
    const Rows rows = _store.query("SELECT jl.memo AS line_memo, je.memo AS entry_memo, je.entry_date, "
                                   "je.entry_number, jl.debit, jl.credit" +
                                       std::string(kLinesOfAccount) + "AND je.entry_date >= ? AND je.entry_date <= ? " +
                                       contactFilter() + "ORDER BY je.entry_date, je.created_at, jl.line_no " +
                                       "LIMIT ? OFFSET ?",
                                   lineArgs);
    std::vector<LedgerLine> lines;
    lines.reserve(rows.size());
    Money balance = before;
    for (const auto& line : rows) {
        const Money debit = Money::parse(line["debit"]);
        const Money credit = Money::parse(line["credit"]);
        balance += debit - credit;
        lines.push_back(
            {line["entry_date"].get<std::string>(), line["entry_number"].get<std::string>(),
             JsonFields::text(line, "line_memo").value_or(JsonFields::text(line, "entry_memo").value_or("")), debit,
             credit, balance});
    }
    return lines;
}
