#include "core/database/sqlite_library.h"

#include <sqlite3.h>

void SqliteLibrary::prepare() {
    // SQLite keeps allocation statistics under one process-wide lock, taken on every
    // allocation it makes; nothing here reads them, and they can only be switched off
    // before the library starts.
    static const int started = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return sqlite3_initialize();
    }();
    (void)started;
}
