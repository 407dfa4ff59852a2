#pragma once

#include <string>
#include <vector>

class SqliteConnection;

// Brings a freshly opened connection to the current schema: creation of a new
// file, the upgrade of an older one, the derived tables a file lacks, and the settings
// applied at every open.
class SchemaMigration {
public:
    static void run(SqliteConnection& connection);
    // True when run() would change an existing file: upgrade it or build a derived table.
    static bool hasWork(SqliteConnection& connection);

    // The schema version the file says it has; 0 for a file without one.
    static int storedVersion(SqliteConnection& connection);
    // The declared tables a file of the version (1 up to the current one) holds.
    static std::vector<std::string> tablesOf(int version);

    static void create(SqliteConnection& connection);
    static void upgrade(SqliteConnection& connection, int from);
};
