/*
 * Builds one page of the journal list as a single SELECT, adding the search and the paging
 * condition only when asked. Each piece of SQL and its arguments are appended together, so the
 * arguments stay in the order of their placeholders.
 */
#include "features/accounting/data/journal_list_query.h"

#include "core/database/local_store.h"
#include "core/database/text_search.h"

Rows JournalListQuery::entries(LocalStore& store, const QString& search, const Row* after, int limit) {
    std::string sql = "SELECT id, entry_date, entry_number, memo, source_type, total_amount, status, created_at "
                      "FROM journal_entries WHERE deleted_at IS NULL";
    SqlArgs args;
    addTextSearch(sql, args, "entry_number || ' ' || COALESCE(memo, '')", search.toStdString());
    if (after) {
        // The date bound on its own lets the index on the date narrow the scan.
        sql += " AND entry_date <= ? AND (entry_date, created_at, id) < (?, ?, ?)";
        const Row& last = *after;
        args.insert(args.end(), {last["entry_date"], last["entry_date"], last["created_at"], last["id"]});
    }
    // These three columns must match the row comparison above, or pages would skip or repeat
    // entries.
    sql += " ORDER BY entry_date DESC, created_at DESC, id DESC LIMIT ?";
    args.push_back(limit);
    return store.query(sql, args);
}
