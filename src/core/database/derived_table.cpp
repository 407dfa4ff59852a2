/*
 * Compares the table and triggers recorded in the file with the declared ones, then does the least
 * that brings them in line: nothing, new triggers, or a full rebuild.
 */
#include "core/database/derived_table.h"

#include "core/database/sqlite_connection.h"

#include <algorithm>

void DerivedTable::addTrigger(const std::string& triggerName, const std::string& event,
                              const std::string& body) {
    triggerNames.push_back(triggerName);
    triggerStatements.push_back("CREATE TRIGGER " + triggerName + " " + event + " BEGIN " + body + " END");
}

void DerivedTable::ensure(SqliteConnection& connection) const {
    const State state = stateIn(connection);
    if (state == State::current)
        return;
    connection.exec("BEGIN IMMEDIATE");
    try {
        if (state == State::missing)
            rebuild(connection);
        else
            replaceTriggers(connection);
        connection.exec("COMMIT TRANSACTION");
    } catch (...) {
        // Undoes a half-done rebuild; the caller still gets the original error.
        connection.exec("ROLLBACK TRANSACTION");
        throw;
    }
}

DerivedTable::State DerivedTable::stateIn(SqliteConnection& connection) const {
    SqlArgs names{name};
    std::string marks = "?";
    for (const auto& trigger : triggerNames) {
        names.push_back(trigger);
        marks += ", ?";
    }
    const Rows found = connection.query(
        "SELECT name, sql FROM sqlite_master WHERE type IN ('table', 'trigger') AND name IN (" + marks + ")", names);
    // With two triggers three names are sought, so two rows found mean missing. An absent trigger
    // counts like an absent table, as changes made without it may never have reached the rows.
    if (found.size() != names.size())
        return State::missing;
    for (std::size_t i = 0; i < triggerNames.size(); ++i) {
        const bool same = std::any_of(found.begin(), found.end(), [&](const Row& row) {
            // SQLite stores the statement's text, so even a changed space in the body makes a
            // trigger outdated.
            return row["name"] == triggerNames[i] && row["sql"] == triggerStatements[i];
        });
        if (!same)
            return State::outdated;
    }
    return State::current;
}

void DerivedTable::rebuild(SqliteConnection& connection) const {
    // Dropping the table leaves triggers attached to other tables, so replaceTriggers must still
    // drop them by name.
    connection.exec("DROP TABLE IF EXISTS " + name);
    connection.exec(createStatement);
    replaceTriggers(connection);
    connection.exec(fillStatement);
}

void DerivedTable::replaceTriggers(SqliteConnection& connection) const {
    for (const auto& trigger : triggerNames)
        connection.exec("DROP TRIGGER IF EXISTS " + trigger);
    for (const auto& trigger : triggerStatements)
        connection.exec(trigger);
}
