/*
 * Reads and writes database rows held as JSON objects, with SQL put together from table and column
 * names at run time. A local write is reduced to the table's own columns, given an id, time stamps
 * and the pending state, and then inserted or updated; a row from the server passes the same
 * column filter but is marked synced. The column names of a table are read once and kept in the
 * store object. New ids draw on a pool of random bytes that each thread has for itself.
 */
#include "core/database/local_store.h"

#include "core/database/schema.h"
#include "core/database/sync_tables.h"
#include "core/utils/app_exception.h"
#include "core/utils/iso_time.h"

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include <pthread.h>

namespace {

// A table name cannot be bound to a "?", so it is checked here and handed back for use inside the
// SQL text.
const std::string& checkedTable(const std::string& table) {
    if (!Schema::isTable(table))
        throw std::invalid_argument("Unknown table: " + table);
    return table;
}

// An id that is present but null counts as missing, so the row gets a new one.
bool hasId(const Row& row) {
    return row.contains("id") && !row["id"].is_null();
}

bool isJournalTable(const std::string& table) {
    return table == "journal_entries" || table == "journal_lines";
}

// Columns stored as JSON text that travel to the server as JSON values.
bool isJsonColumn(const std::string& table, const std::string& column) {
    return table == "bank_reconciliations" && column == "cleared_line_ids";
}

// Flags as 0 and 1, lists and maps as their JSON text.
SqlValue toSqlite(SqlValue value) {
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_array() || value.is_object())
        return value.dump();
    return value;
}

// The values of a row for the table's own columns, moved out of it in the row's order,
// less the keys the caller sets itself; there is room for `extra` more columns.
Row columnValues(Row row, const std::set<std::string>& columns,
                 std::initializer_list<std::string_view> skipped, std::size_t extra) {
    // Values are appended without a search for their key: they come from one object, so no key
    // occurs twice. Keys that are not columns of the table are dropped without an error.
    Row values = Row::object();
    auto& items = values.get_ref<Row::object_t&>();
    items.reserve(row.size() + extra);
    for (auto& [key, value] : row.get_ref<Row::object_t&>())
        if (columns.contains(key) && std::find(skipped.begin(), skipped.end(), key) == skipped.end())
            items.emplace_back(key, toSqlite(std::move(value)));
    return values;
}

// Bytes from the secure random source, drawn a few kilobytes at a time: a draw of its
// own for every id cost more than the rest of making the id. A forked child starts
// with an empty pool, or it would hand out the same ids as its parent.
struct RandomPool {
    std::array<unsigned char, 4096> bytes;
    // Starts as used up, so the first draw fills the pool.
    std::size_t used = bytes.size();
};
thread_local RandomPool pool;

void drawRandom(unsigned char* out, std::size_t count) {
    // Registered once per process. The handler runs in the thread that called fork, the only one
    // the child has, so it empties the one pool that lives on there.
    static const int emptiedInChild = pthread_atfork(nullptr, nullptr, [] { pool.used = pool.bytes.size(); });
    (void)emptiedInChild;
    // `count` must not exceed the pool's size. At 16 bytes an id, one fill of 4096 bytes serves
    // 256 ids.
    if (pool.used + count > pool.bytes.size()) {
        if (RAND_bytes(pool.bytes.data(), static_cast<int>(pool.bytes.size())) != 1)
            throw std::runtime_error("The secure random source failed.");
        // Reset only after a successful draw, so bytes from a failed one are not handed out as a
        // fresh pool.
        pool.used = 0;
    }
    std::memcpy(out, pool.bytes.data() + pool.used, count);
    pool.used += count;
}

} // namespace

Rows LocalStore::query(std::string_view sql, const SqlArgs& args) {
    return _db.query(sql, args);
}

int LocalStore::execute(std::string_view sql, const SqlArgs& args) {
    return _db.execute(sql, args);
}

Rows LocalStore::list(const std::string& table, const ListOptions& options) {
    std::string sql = "SELECT * FROM " + checkedTable(table) + " WHERE deleted_at IS NULL";
    // The parentheses keep an OR in the condition from letting deleted rows back in.
    if (!options.where.empty())
        sql += " AND (" + options.where + ")";
    sql += " ORDER BY " + options.orderBy;
    if (options.limit)
        sql += " LIMIT " + std::to_string(*options.limit);
    return _db.query(sql, options.args);
}

std::optional<Row> LocalStore::find(const std::string& table, const std::string& id, bool includeDeleted) {
    std::string sql = "SELECT * FROM " + checkedTable(table) + " WHERE id = ?";
    if (!includeDeleted)
        sql += " AND deleted_at IS NULL";
    Rows rows = _db.query(sql, {id});
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

// Looks for the given id among deleted rows too, so saving over a deleted row updates it instead
// of inserting a second one with that id. The update sets only the columns the row brings and the
// stamps; other columns, deleted_at among them, keep their stored values.
Row LocalStore::save(const std::string& table, Row row, const SaveOptions& options) {
    // This and the id must be read before the row is moved into `stamped`.
    const bool given = hasId(row);
    const std::string id = idOf(row);
    return _db.transaction([&] {
        // A new random id names no stored row, so only a given one is looked up.
        const auto existing = given ? find(table, id, true) : std::nullopt;
        Row values = stamped(table, std::move(row), id, nowIso());
        if (!existing) {
            insert(table, std::span(&values, 1));
        } else {
            // Removed even when the caller passed them: the stored creation time and version stay
            // as they are.
            values.erase("created_at");
            values.erase("version");
            update(table, id, values);
        }
        // Logged inside the transaction, so the row and its activity record are kept or lost
        // together.
        if (options.audit && SyncTables::isSynced(table))
            logAudit(existing ? "update" : "create", table, id, std::nullopt, options.userId);
        // Read back so that columns the caller left out come with their stored or default values.
        return *find(table, id, true);
    });
}

// Rows without a created_at of their own share one time stamp, so `pending` falls back to the
// rowid and returns them in the order given here. Stamping is done before the transaction opens,
// which then holds only the inserts.
void LocalStore::insertNew(const std::string& table, Rows rows) {
    const std::string now = nowIso();
    for (auto& row : rows) {
        const std::string id = idOf(row);
        row = stamped(table, std::move(row), id, now);
    }
    _db.transaction([&] { insert(table, rows); });
}

Row LocalStore::stamped(const std::string& table, Row row, const std::string& id, const std::string& now) {
    // The skipped keys cannot be set by a caller, and change_seq is not written at all. Six is the
    // room for id, updated_at, sync_state, sync_error, created_at and version.
    Row values =
        columnValues(std::move(row), columnsOf(table), {"sync_state", "sync_error", "change_seq"}, 6);
    values["id"] = id;
    values["updated_at"] = now;
    values["sync_state"] = "pending";
    values["sync_error"] = nullptr;
    // Only a new row takes these; an update leaves them out.
    if (!values.contains("created_at") || values["created_at"].is_null())
        values["created_at"] = now;
    if (!values.contains("version") || values["version"].is_null())
        values["version"] = 0;
    return values;
}

// The row stays in the table and turns pending, so the deletion is sent to the server like any
// other change. Journal tables are refused before anything is written.
void LocalStore::softDelete(const std::string& table, const std::string& id,
                            const std::optional<std::string>& userId) {
    if (isJournalTable(table))
        throw StateError("Ledger records cannot be deleted. Post a reversing entry instead.");
    // Called only for its check, which throws before the name reaches the SQL below.
    checkedTable(table);
    _db.transaction([&] {
        const std::string now = nowIso();
        _db.execute("UPDATE " + table +
                        " SET deleted_at = ?, updated_at = ?, sync_state = 'pending' WHERE id = ?",
                    {now, now, id});
        logAudit("delete", table, id, std::nullopt, userId);
    });
}

void LocalStore::logAudit(const std::string& event, const std::string& entity,
                          const std::optional<std::string>& entityId, const std::optional<Row>& details,
                          const std::optional<std::string>& userId) {
    const auto orNull = [](const std::optional<std::string>& text) {
        return text ? SqlValue(*text) : SqlValue();
    };
    _db.execute(
        "INSERT INTO audit_logs(user_id, event, entity, entity_id, details, created_at) VALUES(?,?,?,?,?,?)",
        {orNull(userId), event, entity, orNull(entityId), details ? SqlValue(details->dump()) : SqlValue(),
         nowIso()});
}

// A key that is not stored and a key stored with NULL both read as no value.
std::optional<std::string> LocalStore::getMeta(const std::string& key) {
    const Rows rows = _db.query("SELECT meta_value FROM app_meta WHERE meta_key = ?", {key});
    if (rows.empty() || !rows.front()["meta_value"].is_string())
        return std::nullopt;
    return rows.front()["meta_value"].get<std::string>();
}

void LocalStore::setMeta(const std::string& key, const std::optional<std::string>& value) {
    _db.execute("INSERT INTO app_meta(meta_key, meta_value) VALUES(?, ?) "
                "ON CONFLICT(meta_key) DO UPDATE SET meta_value = excluded.meta_value",
                {key, value ? SqlValue(*value) : SqlValue()});
}

// Deleted rows are included, since their deletion has to travel too.
Rows LocalStore::pending(const std::string& table) {
    // Oldest first. A time stamp leaves out its microseconds when they are zero, so as text
    // "….123Z" would sort after "….123456Z": within a millisecond the shorter one (zero
    // microseconds) comes first. Rows saved within one clock tick share a time stamp; the
    // rowid keeps them in creation order.
    return _db.query("SELECT * FROM " + checkedTable(table) +
                     " WHERE sync_state = 'pending' "
                     "ORDER BY substr(created_at, 1, 23), length(created_at), created_at, rowid");
}

// Read from the counts the database keeps, not by counting every synced table.
std::int64_t LocalStore::pendingCount() {
    const Rows rows = _db.query("SELECT SUM(pending) AS c FROM pending_counts");
    // SUM over no rows is NULL, which counts as 0 here.
    return rows.front()["c"].is_number_integer() ? rows.front()["c"].get<std::int64_t>() : 0;
}

Row LocalStore::toWire(const std::string& table, const Row& row) const {
    Row wire = Row::object();
    for (const auto& [key, value] : row.items()) {
        if (key == "sync_state" || key == "sync_error" || key == "change_seq")
            continue;
        // Undoes what `toSqlite` did to a list. NULL stays null, and text that is not valid JSON
        // throws.
        if (isJsonColumn(table, key) && value.is_string())
            wire[key] = Row::parse(value.get<std::string>());
        else
            wire[key] = value;
    }
    return wire;
}

void LocalStore::applyServerRow(const std::string& table, const Row& row) {
    if (!row.contains("id") || !row["id"].is_string())
        throw TypeError("A row id must be text.");
    const auto& columns = columnsOf(table);
    // Unlike `stamped`, this keeps change_seq, version and the time stamps as the server sent
    // them.
    Row values = columnValues(row, columns, {"sync_state", "sync_error"}, 2);
    values["sync_state"] = "synced";
    values["sync_error"] = nullptr;
    const std::string id = row["id"].get<std::string>();
    // Deleted rows are looked up as well, or the insert would meet a row that already has this id.
    if (find(table, id, true))
        update(table, id, values);
    else
        insert(table, std::span(&values, 1));
}

// Filled on the first use of a table, so a column added to it afterwards is not seen by this
// object. The returned reference stays valid while other tables are added, as std::map does not
// move its elements.
const std::set<std::string>& LocalStore::columnsOf(const std::string& table) {
    if (const auto cached = _columns.find(table); cached != _columns.end())
        return cached->second;
    std::set<std::string> names;
    for (const auto& column : _db.query("PRAGMA table_info(" + checkedTable(table) + ")"))
        names.insert(column["name"].get<std::string>());
    return _columns.emplace(table, std::move(names)).first->second;
}

std::string LocalStore::newId() {
    unsigned char bytes[16];
    drawRandom(bytes, sizeof bytes);
    // Sets the version and variant bits of a random (version 4) UUID: 0xA7 in byte 6 becomes 0x47,
    // and 0xC5 in byte 8 becomes 0x85.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    static constexpr char digits[] = "0123456789abcdef";
    std::string id;
    id.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // Dashes before these bytes give groups of 8, 4, 4, 4 and 12 digits, 36 characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            id += '-';
        id += digits[bytes[i] >> 4];
        id += digits[bytes[i] & 0x0F];
    }
    return id;
}

std::string LocalStore::nowIso() {
    return IsoTime::formatUtc(IsoTime::utcNow());
}

std::string LocalStore::idOf(const Row& row) {
    if (!hasId(row))
        return newId();
    // A number is refused rather than converted to text.
    if (!row["id"].is_string())
        throw TypeError("A row id must be text.");
    return row["id"].get<std::string>();
}

namespace {

// The order of the keys counts too, because `insert` passes values by position. The sizes are
// compared first, as std::equal would otherwise run past the end of a shorter `b`.
bool sameColumns(const Row& a, const Row& b) {
    return a.size() == b.size() &&
           std::equal(a.items().begin(), a.items().end(), b.items().begin(),
                      [](const auto& x, const auto& y) { return x.key() == y.key(); });
}

// "INSERT INTO table (its columns) VALUES (?,...),..." for `count` rows shaped like `shape`.
std::string insertStatement(const std::string& table, const Row& shape, std::size_t count) {
    // For columns a and b and a count of 3 this gives "(a,b) VALUES (?,?),(?,?),(?,?)".
    std::string columns;
    std::string marks;
    for (const auto& [key, value] : shape.items()) {
        columns += columns.empty() ? "" : ",";
        columns += key;
        marks += marks.empty() ? "(?" : ",?";
    }
    marks += ')';
    std::string sql = "INSERT INTO " + table + " (" + columns + ") VALUES " + marks;
    for (std::size_t i = 1; i < count; ++i)
        sql += "," + marks;
    return sql;
}

// Kept well below the fewest "?" any SQLite build takes in one statement.
constexpr std::size_t kArgumentsPerStatement = 999;

} // namespace

void LocalStore::insert(const std::string& table, std::span<Row> rows) {
    for (std::size_t first = 0; first < rows.size();) {
        const Row& shape = rows[first];
        std::size_t end = first + 1;
        // Tests whether one more row still fits: with 12 columns a statement takes 83 rows (996
        // arguments), as 84 would need 1008. The first row is taken without the test, so the loop
        // always moves on.
        while (end < rows.size() && (end - first + 1) * shape.size() <= kArgumentsPerStatement &&
               sameColumns(shape, rows[end]))
            ++end;
        SqlArgs args;
        args.reserve((end - first) * shape.size());
        for (std::size_t i = first; i < end; ++i)
            for (auto& [key, value] : rows[i].get_ref<Row::object_t&>())
                args.push_back(std::move(value));
        // Only the values were moved out above; the keys of `shape` are intact and still name the
        // columns.
        _db.execute(insertStatement(table, shape, end - first), args);
        first = end;
    }
}

// `values` must hold a column besides id, or the SET list would be empty; both callers set
// sync_state. The id is bound last, for the WHERE.
void LocalStore::update(const std::string& table, const std::string& id, const Row& values) {
    std::string assignments;
    SqlArgs args;
    args.reserve(values.size());
    for (const auto& [key, value] : values.items()) {
        if (key == "id")
            continue;
        if (!args.empty())
            assignments += ',';
        assignments += key + " = ?";
        args.push_back(value);
    }
    args.push_back(id);
    _db.execute("UPDATE " + table + " SET " + assignments + " WHERE id = ?", args);
}
