#include "core/database/derived_table.h"

#include "core/database/sqlite_connection.h"

void DerivedTable::ensure(SqliteConnection& connection) const {
    if (complete(connection))
        return;
    connection.exec("BEGIN IMMEDIATE");
    try {
        rebuild(connection);
        connection.exec("COMMIT TRANSACTION");
    } catch (...) {
        connection.exec("ROLLBACK TRANSACTION");
        throw;
    }
}

bool DerivedTable::complete(SqliteConnection& connection) const {
    SqlArgs names{name};
    std::string marks = "?";
    for (const auto& trigger : triggerNames) {
        names.push_back(trigger);
        marks += ", ?";
    }
    const Rows found = connection.query(
        "SELECT COUNT(*) AS c FROM sqlite_master WHERE type IN ('table', 'trigger') AND name IN (" + marks + ")",
        names);
    return found.front()["c"].get<std::size_t>() == names.size();
}

void DerivedTable::rebuild(SqliteConnection& connection) const {
    for (const auto& trigger : triggerNames)
        connection.exec("DROP TRIGGER IF EXISTS " + trigger);
    connection.exec("DROP TABLE IF EXISTS " + name);
    connection.exec(createStatement);
    for (const auto& trigger : triggerStatements)
        connection.exec(trigger);
    connection.exec(fillStatement);
}
