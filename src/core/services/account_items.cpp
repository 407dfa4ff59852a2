/*
 * Works out what stands on contacts' control accounts besides their invoices and bills. open()
 * reads openings, payments and credit notes with one query each, lets the payments eat into the
 * openings in memory and drops what comes to zero. openingToSettle() goes through open() too, so
 * both agree on what earlier payments took. For a past day, SQL narrows by loose bounds and the
 * code then decides the edge.
 */
#include "core/services/account_items.h"

#include "core/accounting/sql_amount.h"
#include "core/database/payments_on_account.h"
#include "core/services/local_stamp.h"
#include "core/utils/json_fields.h"

#include <algorithm>
#include <map>

namespace {

// Adds the filter and its argument together, so it must be called where its placeholder falls
// among the others. The ids travel as one JSON array in a single parameter, however many there
// are. An absent list leaves every contact in; an empty one matches none.
void narrowTo(std::string& sql, SqlArgs& args, const char* column,
              const std::optional<std::vector<std::string>>& contactIds) {
    if (!contactIds)
        return;
    sql += std::string(" AND ") + column + " IN (SELECT value FROM json_each(?))";
    args.push_back(SqlValue(*contactIds).dump());
}

// Money received settles what a contact owes, money paid what it is owed.
bool settles(bool incoming, Money owed) {
    // Zero counts for neither direction, so an opening settled in full takes no more.
    return incoming ? owed > Money() : owed < Money();
}

} // namespace

std::vector<AccountItem> AccountItems::open(const std::optional<Date>& asAt,
                                            const std::optional<std::vector<std::string>>& contactIds) {
    std::vector<AccountItem> items = openings(asAt, contactIds);
    // Holds indices, not pointers, because items grows in the loop below and push_back may move
    // its elements. A contact has one opening for each account code its entry touched.
    std::map<std::string, std::vector<std::size_t>> openingsOf;
    for (std::size_t i = 0; i < items.size(); ++i)
        openingsOf[items[i].contactId].push_back(i);
    // The oldest payments settle the opening balance; what is left of any payment is
    // money the contact has on account.
    for (const Unallocated& payment : paidOnAccount(asAt, contactIds)) {
        // With an opening of 100 owed by the contact, receipts of 30 and 90 work out so: the first
        // leaves 70 open and nothing over, the second takes those 70 and leaves 20, which becomes
        // an item of -20 on 1100.
        Money left = payment.amount;
        for (const std::size_t i : openingsOf[payment.contactId]) {
            AccountItem& opening = items[i];
            if (!settles(payment.incoming, opening.owed))
                continue;
            const Money settled = std::min(left, opening.owed.abs());
            opening.owed += payment.incoming ? -settled : settled;
            left -= settled;
        }
        // Unused money received is owed back to the contact, hence negative; unused money paid out
        // is positive.
        if (left > Money())
            items.push_back({AccountItem::Kind::onAccount, payment.contactId, payment.contactName,
                             payment.incoming ? "1100" : "2000", payment.paidOn,
                             payment.incoming ? -left : left});
    }
    for (AccountItem& credit : creditNotes(asAt, contactIds))
        items.push_back(std::move(credit));
    // Must follow the settling, which can bring an opening down to zero in place.
    std::erase_if(items, [](const AccountItem& item) { return item.owed.isZero(); });
    return items;
}

// Counts only what earlier payments left open, as a positive amount in both directions. An opening
// of -80 with 30 already paid out on account gives 50 for money paid and zero for money received.
Money AccountItems::openingToSettle(const std::string& contactId, bool incoming) {
    Money owed;
    for (const AccountItem& item : open(std::nullopt, std::vector{contactId}))
        if (item.kind == AccountItem::Kind::opening && settles(incoming, item.owed))
            owed += item.owed.abs();
    return owed;
}

// The opening entry's line that carries the contact, and the mirror line of its
// reversal, which keeps the contact and the source.
std::vector<AccountItem> AccountItems::openings(const std::optional<Date>& asAt,
                                                const std::optional<std::vector<std::string>>& contactIds) {
    // Debits less credits, so a reversal cancels its opening; for a day between the two, only the
    // opening counts. opened_on reads the opening entry alone, so a reversal does not change the
    // age.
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
    narrowTo(sql, args, "c.id", contactIds);
    std::vector<AccountItem> openings;
    for (const Row& row : _store.query(sql + " GROUP BY c.id, a.code", args)) {
        const Money owed = sql_amount::summed(row["owed"]);
        const auto openedOn = JsonFields::text(row, "opened_on");
        // opened_on is null when only a reversal matched, which leaves no day to age from.
        if (owed.isZero() || !openedOn)
            continue;
        openings.push_back({AccountItem::Kind::opening, row["contact_id"].get<std::string>(),
                            JsonFields::text(row, "contact_name"), JsonFields::textOrEmpty(row, "code"),
                            dates::parseStored(*openedOn), owed});
    }
    return openings;
}

std::vector<AccountItems::Unallocated>
AccountItems::paidOnAccount(const std::optional<Date>& asAt,
                            const std::optional<std::vector<std::string>>& contactIds) {
    // The few payments that left money on account lead (a cross join keeps its left table
    // outermost), not the many a contact has made.
    std::string sql = std::string("SELECT p.contact_id, p.direction, p.payment_date, p.deleted_at, m.unallocated, "
                                  "c.name AS contact_name FROM ") +
                      PaymentsOnAccount::table +
                      " m CROSS JOIN payments p ON p.id = m.payment_id LEFT JOIN contacts c ON c.id = p.contact_id "
                      "WHERE p.contact_id IS NOT NULL";
    SqlArgs args;
    narrowTo(sql, args, "p.contact_id", contactIds);
    if (asAt) {
        // A stamp whose local day is after the day is never earlier than the day in UTC.
        sql += " AND substr(p.payment_date, 1, 10) <= ? AND (p.deleted_at IS NULL OR p.deleted_at >= ?)";
        args.insert(args.end(), {dates::iso(*asAt), dates::iso(*asAt)});
    } else {
        sql += " AND p.deleted_at IS NULL";
    }
    const Rows rows = _store.query(sql + " ORDER BY p.payment_date", args);
    std::vector<Unallocated> paid;
    for (const Row& row : rows) {
        // The query also lets through payments deleted on the day itself, and this check decides
        // them. A payment of 28 March deleted on 2 April still counts as at 31 March. Without a
        // date, the query has already left out deleted rows.
        const bool cancelledByThen =
            row["deleted_at"].is_string() && !(asAt && local_stamp::after(row, "deleted_at", *asAt));
        if (cancelledByThen)
            continue;
        paid.push_back({row["contact_id"].get<std::string>(), JsonFields::text(row, "contact_name"),
                        JsonFields::textOrEmpty(row, "direction") == "in",
                        dates::parseStored(JsonFields::textOrEmpty(row, "payment_date").substr(0, 10)),
                        sql_amount::summed(row["unallocated"])});
    }
    return paid;
}

// A credit note's allocations are made as it posts and withdrawn only as it is voided,
// so a credit note voided after the day still had all of them on it.
std::vector<AccountItem> AccountItems::creditNotes(const std::optional<Date>& asAt,
                                                   const std::optional<std::vector<std::string>>& contactIds) {
    std::string sql = "SELECT d.contact_id, c.name AS contact_name, d.issue_date, d.status, d.voided_at, " +
                      PaymentsOnAccount::unallocatedSql("d", "d.total", "d.status = 'void'") +
                      " AS open FROM documents d LEFT JOIN contacts c ON c.id = d.contact_id "
                      "WHERE d.deleted_at IS NULL AND d.doc_type = 'credit_note' AND d.contact_id IS NOT NULL "
                      "AND d.journal_entry_id IS NOT NULL";
    SqlArgs args;
    narrowTo(sql, args, "d.contact_id", contactIds);
    // Notes that are void now are read for a past day, since they may have stood open then;
    // voidedByThen drops the others.
    if (asAt) {
        sql += " AND substr(d.issue_date, 1, 10) <= ? "
               "AND (d.status IN ('sent', 'partial', 'paid') OR (d.status = 'void' AND d.voided_at >= ?))";
        args.insert(args.end(), {dates::iso(*asAt), dates::iso(*asAt)});
    } else {
        sql += " AND d.status IN ('sent', 'partial', 'paid')";
    }
    std::vector<AccountItem> credits;
    for (const Row& row : _store.query(sql, args)) {
        const Money open = sql_amount::summed(row["open"]);
        const bool voidedByThen = row["status"] == "void" && !(asAt && local_stamp::after(row, "voided_at", *asAt));
        if (open <= Money() || voidedByThen)
            continue;
        // Open credit lowers what the contact owes, hence the minus: a note of 50 with 30
        // allocated gives -20.
        credits.push_back({AccountItem::Kind::creditNote, row["contact_id"].get<std::string>(),
                           JsonFields::text(row, "contact_name"), "1100",
                           dates::parseStored(JsonFields::textOrEmpty(row, "issue_date").substr(0, 10)), -open});
    }
    return credits;
}
