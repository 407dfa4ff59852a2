#pragma once

#include <string>
#include <vector>

class SqliteConnection;

// A table the database keeps from other rows by its own triggers: derived data, not
// synced and not part of the declared schema, so a file may lack it (one made before
// it, or restored from such a backup) and gets it built when it is opened.
struct DerivedTable {
    std::string name;
    std::string createStatement;
    // "CREATE TRIGGER" statements, each trigger named in `triggerNames` in the same order.
    std::vector<std::string> triggerNames;
    std::vector<std::string> triggerStatements;
    // Fills the empty table from the rows it is derived from.
    std::string fillStatement;

    // Declares the trigger `triggerName`, which runs `body` on `event` ("AFTER INSERT ON ...").
    void addTrigger(const std::string& triggerName, const std::string& event, const std::string& body);

    // Creates the table, its triggers and its rows when the file lacks any of them, and
    // replaces triggers written by an earlier version (the rows they kept stay, since
    // every version keeps the same rows); one transaction, so a failure leaves the file
    // as it was.
    void ensure(SqliteConnection& connection) const;

private:
    enum class State { current, outdated, missing };

    State stateIn(SqliteConnection& connection) const;
    void rebuild(SqliteConnection& connection) const;
    void replaceTriggers(SqliteConnection& connection) const;
};
