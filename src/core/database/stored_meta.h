#pragma once

#include <optional>
#include <string>

class SqliteConnection;

// A value of a books file's meta table read on a bare connection, so that nothing of the
// file is prepared or upgraded to read it.
std::optional<std::string> storedMeta(SqliteConnection& db, const char* key);
