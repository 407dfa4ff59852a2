/*
 * Counts a database's pending rows through a connection of its own; a path without a file answers
 * zero before anything is opened.
 */
#include "features/businesses/data/pending_changes.h"

#include "core/database/app_database.h"
#include "core/database/local_store.h"
#include "core/platform/app_files.h"

std::int64_t PendingChanges::in(const std::string& databasePath) {
    if (!AppFiles::exists(databasePath))
        return 0;
    AppDatabase db(databasePath);
    LocalStore store(db);
    const std::int64_t count = store.pendingCount();
    db.close();
    return count;
}
