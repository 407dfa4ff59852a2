#pragma once

#include <string>
#include <vector>

class SqliteConnection;

// Indexes that let the long lists (a tab's tiles, what is owed, a page of contacts, items
// or journal entries in their order) read only the rows they show. They sit outside the
// declared schema, like the derived tables, so a file keeps the schema version every
// other copy of the program knows; a file without them gets them when it is opened.
class ListIndexes {
public:
    static std::vector<std::string> names();
    static void ensure(SqliteConnection& connection);
};
