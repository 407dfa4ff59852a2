/*
 * Reads one page of contacts with a single SQL statement built up from the kind, the search and
 * the position, then adds the balances from a second lookup for the ids on that page.
 */
#include "features/contacts/data/contact_list_query.h"

#include "core/database/local_store.h"
#include "core/database/name_order.h"
#include "core/database/text_search.h"
#include "core/services/contact_balances.h"

#include <map>

Rows ContactListQuery::contacts(LocalStore& store, const QString& kind, const QString& search, const Row* after,
                                int limit) {
    std::string sql = "SELECT id, name, type, phone, email FROM contacts WHERE deleted_at IS NULL AND is_active = 1";
    SqlArgs args;
    if (kind == "customer")
        sql += " AND type <> 'supplier'";
    else if (kind == "supplier")
        sql += " AND type <> 'customer'";
    // COALESCE matters because joining NULL makes the whole text NULL, and a contact without a
    // phone could then not be found by name.
    addTextSearch(sql, args, "name || ' ' || COALESCE(email, '') || ' ' || COALESCE(phone, '')", search.toStdString());
    addNamePage(sql, args, "", after, limit);
    Rows rows = store.query(sql, args);
    if (rows.empty())
        return rows;
    std::vector<std::string> ids;
    for (const Row& row : rows)
        ids.push_back(row["id"]);
    const std::map<std::string, Money> balances = ContactBalances(store).of(ids);
    for (Row& row : rows) {
        // A contact missing from the balances gets zero, so each returned row has a "balance".
        const auto found = balances.find(row["id"].get<std::string>());
        row["balance"] = (found == balances.end() ? Money() : found->second).toDecimalString();
    }
    return rows;
}

bool ContactListQuery::any(LocalStore& store) {
    return !store.query("SELECT 1 FROM contacts WHERE deleted_at IS NULL LIMIT 1").empty();
}
