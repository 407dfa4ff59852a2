/*
 * Reports the rows marked as rejected, either as one total from the kept counts or as a list of
 * labels and reasons gathered table by table.
 */
#include "core/sync/rejected_records.h"

#include "core/database/local_store.h"
#include "core/database/rejected_counts.h"
#include "core/database/sync_tables.h"
#include "core/sync/record_label.h"

std::int64_t RejectedRecords::count(LocalStore& store) {
    const Rows rows = store.query(std::string("SELECT SUM(rejected) AS c FROM ") + RejectedCounts::table);
    // SUM without GROUP BY returns one row even over an empty table, but its value is then null,
    // which counts as 0.
    return rows.front()["c"].is_number_integer() ? rows.front()["c"].get<std::int64_t>() : 0;
}

std::vector<RejectedRecords::Record> RejectedRecords::of(LocalStore& store) {
    std::vector<Record> records;
    for (const auto& table : SyncTables::all())
        for (const Row& row : store.query("SELECT * FROM " + table + " WHERE sync_state = 'rejected' ORDER BY rowid")) {
            // A row without a stored text reason gets a general one, so no record is listed
            // without an explanation.
            const auto reason = row.find("sync_error");
            records.push_back({RecordLabel::of(table, row), reason != row.end() && reason->is_string()
                                                                ? reason->get<std::string>()
                                                                : std::string("Rejected by server")});
        }
    return records;
}
