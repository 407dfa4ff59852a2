#include "core/services/contact_balances.h"

#include "core/accounting/sql_amount.h"
#include "core/services/opening_balances.h"

std::map<std::string, Money> ContactBalances::of(const std::optional<std::vector<std::string>>& contactIds) {
    std::string sql = "SELECT contact_id, doc_type, SUM(" + sql_amount::hundredths("total") + ") AS t, SUM(" +
                      sql_amount::hundredths("amount_paid") +
                      ") AS p FROM documents "
                      "WHERE deleted_at IS NULL AND contact_id IS NOT NULL AND status IN ('sent','partial') "
                      "AND doc_type IN ('invoice','debit_note','bill')";
    SqlArgs args;
    if (contactIds) {
        sql += " AND contact_id IN (SELECT value FROM json_each(?))";
        args.push_back(SqlValue(*contactIds).dump());
    }
    std::map<std::string, Money> balances;
    for (const auto& row : _store.query(sql + " GROUP BY contact_id, doc_type", args)) {
        const Money open = sql_amount::summed(row["t"]) - sql_amount::summed(row["p"]);
        balances[row["contact_id"].get<std::string>()] += row["doc_type"] == "bill" ? -open : open;
    }
    for (const auto& opening : OpeningBalances(_store).open(std::nullopt, contactIds))
        balances[opening.contactId] += opening.owed;
    return balances;
}
