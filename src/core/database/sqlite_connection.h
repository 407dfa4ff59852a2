#pragma once

#include "core/database/row.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement; finalised when it goes out of scope.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binds every argument to its "?" in order: null, integer, real, flag as 0/1,
    // anything else as its text form. Text is bound without a copy, so `args` must
    // outlive the steps up to the next reset.
    void bindAll(const SqlArgs& args);
    // Advances to the next row; false when the statement is done.
    bool step();
    // The current row under the statement's column names.
    Row row() const;
    // The text of a column of the current row; empty when it is null.
    std::string_view text(int index) const;
    void reset();

private:
    struct NamedColumn {
        std::string name;
        int index;
    };

    void bind(int index, const SqlValue& value);
    SqlValue column(int index) const;
    // The names a row carries, each with the column it is read from.
    const std::vector<NamedColumn>& namedColumns() const;
    void check(int rc) const;

    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
    mutable std::vector<NamedColumn> _named;
    mutable int _namedFor = -1;
};

// An open SQLite connection; closed when it goes out of scope. It takes no lock of its
// own: only one thread at a time may use it and its statements. A statement that finds
// the file locked by another connection waits up to the busy time-out, then fails with
// a DatabaseException that tells the user another program holds the file (the data
// folder's lock keeps a second copy of this one away).
class SqliteConnection {
public:
    static constexpr std::chrono::milliseconds defaultBusyTimeout{5000};
    static constexpr const char* lockedMessage =
        "Another program is using the file of these books. Close that program, then try again.";

    explicit SqliteConnection(const std::string& path,
                              std::chrono::milliseconds busyTimeout = defaultBusyTimeout);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    Rows query(std::string_view sql, const SqlArgs& args = {});
    // Runs a query and hands the statement to `read` at each row, for reads too hot to
    // make a Row of every row.
    void eachRow(std::string_view sql, const SqlArgs& args, const std::function<void(const SqliteStatement&)>& read);
    // Runs one statement and returns the number of rows it changed.
    int execute(std::string_view sql, const SqlArgs& args = {});
    // Runs statements without arguments or results (pragmas, DDL, transaction control).
    void exec(std::string_view sql);
    sqlite3* handle() const { return _db; }

private:
    // Statements are prepared once per SQL text and reused; the row store runs the
    // same few statements over and over.
    SqliteStatement& prepared(std::string_view sql);

    // Looked up by the SQL text as given, without copying it.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    sqlite3* _db = nullptr;
    std::unordered_map<std::string, std::unique_ptr<SqliteStatement>, TextHash, std::equal_to<>> _statements;
};
