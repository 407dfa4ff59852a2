#include "features/contacts/data/contact_list_query.h"

#include "core/accounting/sql_amount.h"
#include "core/database/local_store.h"
#include "core/database/name_order.h"
#include "core/database/text_search.h"

#include <map>

namespace {

// What each of the contacts owes (positive) or is owed (negative), read only for them.
std::map<std::string, Money> balancesOf(LocalStore& store, const Rows& contacts) {
    std::string marks;
    SqlArgs ids;
    for (const Row& contact : contacts) {
        marks += marks.empty() ? "?" : ", ?";
        ids.push_back(contact["id"]);
    }
    const std::string open = "(" + sql_amount::hundredths("total") + " - " + sql_amount::hundredths("amount_paid") + ")";
    const Rows rows = store.query("SELECT contact_id, SUM(CASE doc_type WHEN 'bill' THEN -" + open + " ELSE " + open +
                                      " END) AS b FROM documents WHERE contact_id IN (" + marks +
                                      ") AND deleted_at IS NULL AND status IN ('sent','partial') "
                                      "AND doc_type IN ('invoice','debit_note','bill') GROUP BY contact_id",
                                  ids);
    std::map<std::string, Money> balances;
    for (const Row& row : rows)
        balances[row["contact_id"].get<std::string>()] = sql_amount::summed(row["b"]);
    return balances;
}

} // namespace

Rows ContactListQuery::contacts(LocalStore& store, const QString& kind, const QString& search, const Row* after,
                                int limit) {
    std::string sql = "SELECT id, name, type, phone, email FROM contacts WHERE deleted_at IS NULL AND is_active = 1";
    SqlArgs args;
    if (kind == "customer")
        sql += " AND type <> 'supplier'";
    else if (kind == "supplier")
        sql += " AND type <> 'customer'";
    addTextSearch(sql, args, "name || ' ' || COALESCE(email, '') || ' ' || COALESCE(phone, '')", search.toStdString());
    addNamePage(sql, args, "", after, limit);
    Rows rows = store.query(sql, args);
    if (rows.empty())
        return rows;
    const std::map<std::string, Money> balances = balancesOf(store, rows);
    for (Row& row : rows) {
        const auto found = balances.find(row["id"].get<std::string>());
        row["balance"] = (found == balances.end() ? Money() : found->second).toDecimalString();
    }
    return rows;
}

bool ContactListQuery::any(LocalStore& store) {
    return !store.query("SELECT 1 FROM contacts WHERE deleted_at IS NULL LIMIT 1").empty();
}
