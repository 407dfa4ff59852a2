#pragma once

#include "core/database/app_database.h"
#include "core/database/sqlite_connection.h"

#include <string>

// A business file as an earlier version left it: current tables, but no totals table,
// so its first open has to build the totals from the lines.
inline void makeOlderBusinessFile(const std::string& path) {
    {
        AppDatabase db(path);
        db.query("SELECT 1");
    }
    SqliteConnection(path).exec("DROP TABLE ledger_totals");
}
