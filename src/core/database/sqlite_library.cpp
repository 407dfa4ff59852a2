#include "core/database/sqlite_library.h"

#include "core/database/sqlite_memory.h"

#include <sqlite3.h>

void SqliteLibrary::prepare() {
    // SQLite keeps allocation statistics under one process-wide lock, taken on every
    // allocation it makes; nothing here reads them. They, and the memory SQLite works
    // in, can only be set before the library starts.
    static const int started = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        if (usesOwnMemory())
            sqlite3_config(SQLITE_CONFIG_MALLOC, &SqliteMemory::methods());
        return sqlite3_initialize();
    }();
    (void)started;
}
