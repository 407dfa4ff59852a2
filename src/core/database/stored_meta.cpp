/*
 * Looks up one key in app_meta and gives its value only when a row exists and holds text.
 */
#include "core/database/stored_meta.h"

#include "core/database/sqlite_connection.h"

std::optional<std::string> storedMeta(SqliteConnection& db, const char* key) {
    const Rows rows = db.query("SELECT meta_value FROM app_meta WHERE meta_key = ?", {key});
    if (rows.empty() || !rows.front()["meta_value"].is_string())
        return std::nullopt;
    return rows.front()["meta_value"].get<std::string>();
}
