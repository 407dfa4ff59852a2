/*
 * Adds keyset paging to a query that already has a WHERE: name and id are compared as a pair, so
 * equal names are neither repeated nor skipped.
 */
#include "core/database/name_order.h"

void addNamePage(std::string& sql, SqlArgs& args, const std::string& table, const Row* after, int limit) {
    const std::string prefix = table.empty() ? "" : table + ".";
    const std::string order = prefix + "name COLLATE NOCASE, " + prefix + "id";
    if (after) {
        sql += " AND (" + order + ") > (?, ?)";
        args.insert(args.end(), {(*after)["name"], (*after)["id"]});
    }
    sql += " ORDER BY " + order + " LIMIT ?";
    args.push_back(limit);
}
