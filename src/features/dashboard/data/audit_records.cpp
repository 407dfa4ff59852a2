/*
 * Fetches the log in one query, capped at the 200 rows of `shown`.
 */
#include "features/dashboard/data/audit_records.h"

#include "core/database/local_store.h"

#include <string>

Rows AuditRecords::latest(LocalStore& store) {
    return store.query("SELECT * FROM audit_logs ORDER BY id DESC LIMIT " + std::to_string(shown));
}
