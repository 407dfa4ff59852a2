/*
 * Works out what contacts owe from two sources: open documents, summed in the database, and the
 * open items on their accounts. Both are added with one sign rule, positive when the contact owes
 * the business, so they can be netted per contact or totalled for one side.
 */
#include "core/services/contact_balances.h"

#include "core/accounting/sql_amount.h"
#include "core/services/account_items.h"

namespace {

// A bill is owed by the business, so it counts against the contact; it stands on payables.
bool isBill(const Row& sum) {
    return sum["doc_type"] == "bill";
}

// A bill of 100.00 with 30.00 paid gives -70.00; an invoice with the same amounts gives 70.00.
Money owedOn(const Row& sum) {
    const Money open = sql_amount::summed(sum["t"]) - sql_amount::summed(sum["p"]);
    return isBill(sum) ? -open : open;
}

} // namespace

std::map<std::string, Money> ContactBalances::of(const std::optional<std::vector<std::string>>& contactIds) {
    std::map<std::string, Money> balances;
    // A contact can have a row for each document type, so amounts are added up, not assigned.
    for (const auto& sum : openDocuments(contactIds))
        balances[sum["contact_id"].get<std::string>()] += owedOn(sum);
    for (const auto& item : AccountItems(_store).open(std::nullopt, contactIds))
        balances[item.contactId] += item.owed;
    // Contacts whose amounts cancel out are left out, so a missing contact means a zero balance.
    std::erase_if(balances, [](const auto& balance) { return balance.second.isZero(); });
    return balances;
}

Money ContactBalances::total(bool receivables) {
    Money owed;
    // Keeps invoices and debit notes for receivables, and bills for payables.
    for (const auto& sum : openDocuments(std::nullopt, false))
        if (isBill(sum) != receivables)
            owed += owedOn(sum);
    for (const auto& item : AccountItems(_store).open())
        if (item.isOn(receivables))
            owed += item.owed;
    // Payables add up as negative amounts; the sign is turned so that money owed to suppliers
    // reads as positive.
    return receivables ? owed : -owed;
}

Rows ContactBalances::openDocuments(const std::optional<std::vector<std::string>>& contactIds, bool byContact) {
    std::string sql = "SELECT contact_id, doc_type, SUM(" + sql_amount::hundredths("total") + ") AS t, SUM(" +
                      sql_amount::hundredths("amount_paid") +
                      ") AS p FROM documents "
                      "WHERE deleted_at IS NULL AND contact_id IS NOT NULL AND status IN ('sent','partial') "
                      "AND doc_type IN ('invoice','debit_note','bill')";
    SqlArgs args;
    // No list means every contact, while an empty list matches none.
    if (contactIds) {
        sql += " AND contact_id IN (SELECT value FROM json_each(?))";
        args.push_back(SqlValue(*contactIds).dump());
    }
    // Grouped by type alone, contact_id belongs to no particular contact, so only the sums may be
    // used.
    return _store.query(sql + (byContact ? " GROUP BY contact_id, doc_type" : " GROUP BY doc_type"), args);
}
