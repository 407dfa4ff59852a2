/*
 * Works out what is still open of the contacts' opening balances. posted sums opening entries and
 * their reversals per contact and account code; open then sets off the payment amounts that
 * paidOnAccount finds unallocated and drops the balances that reach zero. A positive amount is
 * owed by the contact, a negative one is owed to it. When a day is given, entries, payments and
 * cancellations are judged as they stood on that day.
 */
#include "core/services/opening_balances.h"

#include "core/accounting/sql_amount.h"
#include "core/services/local_stamp.h"
#include "core/utils/json_fields.h"

#include <algorithm>

std::vector<OpeningBalance> OpeningBalances::open(const std::optional<Date>& asAt,
                                                  const std::optional<std::vector<std::string>>& contactIds) {
    std::vector<OpeningBalance> balances = posted(asAt, contactIds);
    if (balances.empty())
        return balances;
    // Takes the posted balances so that payments are read just for contacts that have one.
    const auto paid = paidOnAccount(asAt, balances);
    const auto paidBy = [&](const std::string& contactId, const char* direction) {
        const auto found = paid.find({contactId, direction});
        return found == paid.end() ? Money() : found->second;
    };
    // Money received settles what a contact owed, money paid what it was owed; what is
    // paid beyond the opening balance settles no more of it.
    for (auto& balance : balances)
        balance.owed = balance.owed > Money() ? std::max(Money(), balance.owed - paidBy(balance.contactId, "in"))
                                              : std::min(Money(), balance.owed + paidBy(balance.contactId, "out"));
    // With 100.00 owed, 30.00 received leaves 70.00, while 130.00 stops at zero and the balance is
    // removed here. On the other side, -100.00 with 30.00 paid out becomes -70.00.
    std::erase_if(balances, [](const OpeningBalance& balance) { return balance.owed.isZero(); });
    return balances;
}

// The opening entry's line that carries the contact, and the mirror line of its
// reversal, which keeps the contact and the source.
std::vector<OpeningBalance> OpeningBalances::posted(const std::optional<Date>& asAt,
                                                    const std::optional<std::vector<std::string>>& contactIds) {
    // The opening date is taken from the 'opening' entry alone, since a reversal can carry a later
    // date of its own.
    std::string sql = "SELECT c.id AS contact_id, c.name AS contact_name, a.code, "
                      "MIN(CASE je.source_type WHEN 'opening' THEN je.entry_date END) AS opened_on, "
                      "SUM(" + sql_amount::hundredths("jl.debit") + " - " + sql_amount::hundredths("jl.credit") +
                      ") AS owed FROM contacts c "
                      "JOIN journal_entries je ON je.source_type IN ('opening', 'reversal') AND je.source_id = c.id "
                      "JOIN journal_lines jl ON jl.entry_id = je.id AND jl.contact_id = c.id "
                      "JOIN accounts a ON a.id = jl.account_id "
                      "WHERE je.deleted_at IS NULL AND jl.deleted_at IS NULL";
    SqlArgs args;
    if (asAt) {
        sql += " AND je.entry_date <= ?";
        args.push_back(dates::iso(*asAt));
    }
    // No list means all contacts, whereas an empty list matches none. Passing the ids as one JSON
    // array keeps the statement at a single placeholder however many there are.
    if (contactIds) {
        sql += " AND c.id IN (SELECT value FROM json_each(?))";
        args.push_back(SqlValue(*contactIds).dump());
    }
    std::vector<OpeningBalance> balances;
    for (const Row& row : _store.query(sql + " GROUP BY c.id, a.code", args)) {
        const Money owed = sql_amount::summed(row["owed"]);
        const auto openedOn = JsonFields::text(row, "opened_on");
        // An opening entry that was fully reversed sums to zero and is left out, as is a group
        // with no opening entry to date it.
        if (owed.isZero() || !openedOn)
            continue;
        balances.push_back({row["contact_id"].get<std::string>(), JsonFields::text(row, "contact_name"),
                            JsonFields::textOrEmpty(row, "code"), dates::parseStored(*openedOn), owed});
    }
    return balances;
}

std::map<std::pair<std::string, std::string>, Money>
OpeningBalances::paidOnAccount(const std::optional<Date>& asAt, const std::vector<OpeningBalance>& balances) {
    std::vector<std::string> ids;
    for (const auto& balance : balances)
        ids.push_back(balance.contactId);
    // A payment's allocations go only with the payment itself, so a cancelled one counts
    // all it had.
    std::string sql = "SELECT * FROM (SELECT p.contact_id, p.direction, p.deleted_at, " +
                      sql_amount::hundredths("p.amount") + " - COALESCE((SELECT SUM(" +
                      sql_amount::hundredths("a.amount") +
                      ") FROM payment_allocations a WHERE a.payment_id = p.id "
                      "AND (a.deleted_at IS NULL OR p.deleted_at IS NOT NULL)), 0) AS unallocated "
                      "FROM payments p WHERE p.contact_id IN (SELECT value FROM json_each(?))";
    SqlArgs args{SqlValue(ids).dump()};
    if (asAt) {
        // A stamp whose local day is after the day is never earlier than the day in UTC.
        sql += " AND substr(p.payment_date, 1, 10) <= ? AND (p.deleted_at IS NULL OR p.deleted_at >= ?)";
        // The same day is bound twice, first as the limit for the payment date, then for the
        // cancellation stamp.
        args.insert(args.end(), {dates::iso(*asAt), dates::iso(*asAt)});
    } else {
        sql += " AND p.deleted_at IS NULL";
    }
    std::map<std::pair<std::string, std::string>, Money> paid;
    for (const Row& row : _store.query(sql + ") WHERE unallocated > 0", args)) {
        // The query keeps stamps from the day itself onwards, which is too wide, so the local day
        // decides here. For 31 March, a payment cancelled at 23:30 UTC that day still counts where
        // local time is two hours ahead, because there it was cancelled on 1 April.
        const bool cancelledByThen =
            row["deleted_at"].is_string() && !(asAt && local_stamp::after(row, "deleted_at", *asAt));
        if (cancelledByThen)
            continue;
        // Payments of one contact in the same direction add up; received and paid amounts stay
        // apart.
        paid[{row["contact_id"].get<std::string>(), JsonFields::textOrEmpty(row, "direction")}] +=
            sql_amount::summed(row["unallocated"]);
    }
    return paid;
}
