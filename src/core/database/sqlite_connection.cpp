#include "core/database/sqlite_connection.h"

#include "core/database/case_fold.h"
#include "core/database/database_exception.h"
#include "core/database/sqlite_library.h"
#include "core/platform/app_files.h"
#include "core/platform/file_exception.h"

#include <sqlite3.h>

#include <algorithm>

namespace {

// Still locked once the busy time-out ran out: another program holds the file.
[[noreturn]] void fail(int rc, const std::string& text) {
    if ((rc & 0xFF) == SQLITE_BUSY)
        throw DatabaseException(rc, SqliteConnection::lockedMessage);
    throw DatabaseException(rc, text);
}

[[noreturn]] void fail(sqlite3* db, int rc) {
    const char* text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    fail(rc, text ? text : sqlite3_errstr(rc));
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : _db(db) {
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &_stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(db, rc);
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(_stmt);
}

void SqliteStatement::check(int rc) const {
    if (rc != SQLITE_OK)
        fail(_db, rc);
}

void SqliteStatement::bindAll(const SqlArgs& args) {
    for (std::size_t i = 0; i < args.size(); ++i)
        bind(static_cast<int>(i + 1), args[i]);
}

void SqliteStatement::bind(int index, const SqlValue& value) {
    switch (value.type()) {
    case SqlValue::value_t::null:
        check(sqlite3_bind_null(_stmt, index));
        break;
    case SqlValue::value_t::boolean:
        check(sqlite3_bind_int64(_stmt, index, value.get<bool>() ? 1 : 0));
        break;
    case SqlValue::value_t::number_integer:
    case SqlValue::value_t::number_unsigned:
        check(sqlite3_bind_int64(_stmt, index, value.get<sqlite3_int64>()));
        break;
    case SqlValue::value_t::number_float:
        check(sqlite3_bind_double(_stmt, index, value.get<double>()));
        break;
    case SqlValue::value_t::string: {
        // Not copied: the arguments outlive every step, and a reset clears the bindings.
        const auto& text = value.get_ref<const std::string&>();
        check(sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC));
        break;
    }
    default: {
        const std::string text = value.dump();
        check(sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    }
    }
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(_db, rc);
}

SqlValue SqliteStatement::column(int index) const {
    switch (sqlite3_column_type(_stmt, index)) {
    case SQLITE_INTEGER:
        return static_cast<std::int64_t>(sqlite3_column_int64(_stmt, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(_stmt, index);
    case SQLITE_NULL:
        return nullptr;
    default:
        return std::string(text(index));
    }
}

const std::vector<SqliteStatement::NamedColumn>& SqliteStatement::namedColumns() const {
    // SQLite compiles a statement again when the schema changes, and "SELECT *" may then
    // name other columns.
    const int compiled = sqlite3_stmt_status(_stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (compiled == _namedFor)
        return _named;
    _named.clear();
    const int count = sqlite3_column_count(_stmt);
    for (int i = 0; i < count; ++i) {
        const std::string_view name = sqlite3_column_name(_stmt, i);
        // Of two columns with one name, the later one is kept, in the place of the first.
        const auto same =
            std::find_if(_named.begin(), _named.end(), [&](const auto& c) { return c.name == name; });
        if (same == _named.end())
            _named.push_back({std::string(name), i});
        else
            same->index = i;
    }
    _namedFor = compiled;
    return _named;
}

Row SqliteStatement::row() const {
    Row row = Row::object();
    auto& columns = row.get_ref<Row::object_t&>();
    const auto& named = namedColumns();
    columns.reserve(named.size());
    for (const auto& [name, index] : named)
        columns.emplace_back(name, column(index));
    return row;
}

std::string_view SqliteStatement::text(int index) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, index));
    if (!text)
        return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(_stmt, index))};
}

void SqliteStatement::reset() {
    sqlite3_reset(_stmt);
    sqlite3_clear_bindings(_stmt);
}

SqliteConnection::SqliteConnection(const std::string& path, std::chrono::milliseconds busyTimeout) {
    // SQLite creates a database with the umask's rights and gives its logs the rights
    // of the database, so a database made private first keeps all of them private.
    // A path that cannot be prepared is left for SQLite to report in its own terms.
    try {
        AppFiles::createPrivate(path);
        for (const char* side : {"-wal", "-shm", "-journal"})
            AppFiles::restrictToOwner(path + side);
    } catch (const FileException&) {
    }
    SqliteLibrary::prepare();
    // A connection and its statements are only ever used by one thread at a time, so
    // SQLite need not lock the connection around every call.
    const int rc = sqlite3_open_v2(path.c_str(), &_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        sqlite3_close(_db);
        _db = nullptr;
        throw DatabaseException(rc, message);
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, static_cast<int>(busyTimeout.count()));
    CaseFold::registerOn(_db);
}

SqliteConnection::~SqliteConnection() {
    _statements.clear();
    sqlite3_close_v2(_db);
}

SqliteStatement& SqliteConnection::prepared(std::string_view sql) {
    constexpr std::size_t capacity = 256;
    if (const auto found = _statements.find(sql); found != _statements.end())
        return *found->second;
    if (_statements.size() >= capacity)
        _statements.clear();
    auto statement = std::make_unique<SqliteStatement>(_db, sql);
    return *_statements.emplace(std::string(sql), std::move(statement)).first->second;
}

namespace {

// A cached statement is reset as soon as its caller is done with it, also on
// failure, so it never holds the database open between uses.
class ResetOnExit {
public:
    explicit ResetOnExit(SqliteStatement& statement) : _statement(statement) {}
    ~ResetOnExit() { _statement.reset(); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    SqliteStatement& _statement;
};

} // namespace

Rows SqliteConnection::query(std::string_view sql, const SqlArgs& args) {
    SqliteStatement& statement = prepared(sql);
    const ResetOnExit reset(statement);
    statement.bindAll(args);
    Rows rows;
    while (statement.step())
        rows.push_back(statement.row());
    return rows;
}

void SqliteConnection::eachRow(std::string_view sql, const SqlArgs& args,
                               const std::function<void(const SqliteStatement&)>& read) {
    SqliteStatement& statement = prepared(sql);
    const ResetOnExit reset(statement);
    statement.bindAll(args);
    while (statement.step())
        read(statement);
}

int SqliteConnection::execute(std::string_view sql, const SqlArgs& args) {
    SqliteStatement& statement = prepared(sql);
    const ResetOnExit reset(statement);
    statement.bindAll(args);
    while (statement.step()) {
    }
    return sqlite3_changes(_db);
}

void SqliteConnection::exec(std::string_view sql) {
    char* error = nullptr;
    const std::string text(sql);
    const int rc = sqlite3_exec(_db, text.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        fail(rc, message);
    }
}
