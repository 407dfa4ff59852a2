#pragma once

#include "core/database/app_database.h"
#include "core/database/row.h"

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

struct ListOptions {
    std::string where; // SQL condition of the program's own, "?" for values
    SqlArgs args;      // values of the "?" in `where`
    std::string orderBy = "created_at";
    std::optional<int> limit;
};

struct SaveOptions {
    bool audit = true;
    std::optional<std::string> userId;
};

// The one way rows of a business database are read and written: raw SQL over
// rows held as JSON objects, plus the bookkeeping of synced rows (ids, time
// stamps, version, sync state), the activity log and the business's settings.
// Table and column names reach SQL only after they are checked against the schema.
class LocalStore {
public:
    explicit LocalStore(AppDatabase& db) : _db(db) {}

    AppDatabase& db() const { return _db; }

    Rows query(std::string_view sql, const SqlArgs& args = {});
    int execute(std::string_view sql, const SqlArgs& args = {});

    Rows list(const std::string& table, const ListOptions& options = {});
    std::optional<Row> find(const std::string& table, const std::string& id, bool includeDeleted = false);

    // Inserts or updates one row of a synced table in a transaction of its own and
    // returns the row as stored.
    Row save(const std::string& table, Row row, const SaveOptions& options = {});
    // Saves rows that are not stored yet, such as the lines of one document, as `save`
    // would without an activity record or a read back, in one transaction, and in as
    // few statements as their columns allow: each statement that writes a row with
    // triggers keeps undo copies of every page it changes.
    void insertNew(const std::string& table, Rows rows);
    void softDelete(const std::string& table, const std::string& id,
                    const std::optional<std::string>& userId = std::nullopt);

    void logAudit(const std::string& event, const std::string& entity,
                  const std::optional<std::string>& entityId,
                  const std::optional<Row>& details = std::nullopt,
                  const std::optional<std::string>& userId = std::nullopt);

    std::optional<std::string> getMeta(const std::string& key);
    void setMeta(const std::string& key, const std::optional<std::string>& value);

    Rows pending(const std::string& table);
    std::int64_t pendingCount();

    // The row as it travels to the server.
    Row toWire(const std::string& table, const Row& row) const;
    // Stores a row received from the server as "synced"; opens no transaction.
    void applyServerRow(const std::string& table, const Row& row);

    const std::set<std::string>& columnsOf(const std::string& table);

    static std::string newId();
    static std::string nowIso();

private:
    static std::string idOf(const Row& row);
    // The values of a row to store: its table's columns, under `id`, stamped `now` and pending.
    Row stamped(const std::string& table, Row row, const std::string& id, const std::string& now);
    // Rows in order, their values moved into the statements; consecutive rows with the
    // same columns share one statement.
    void insert(const std::string& table, std::span<Row> rows);
    void update(const std::string& table, const std::string& id, const Row& values);

    AppDatabase& _db;
    std::map<std::string, std::set<std::string>> _columns;
};
