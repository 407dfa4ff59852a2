#pragma once

#include "core/database/database_exception.h"
#include "core/database/row.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

class SqliteConnection;
class SqliteStatement;

// One business database file. The file is opened, and created or upgraded to the
// current schema, on the first statement; a failure of those steps is kept and
// reported again to every later statement.
class AppDatabase {
public:
    static constexpr int schemaVersion = 2;

    static std::unique_ptr<AppDatabase> file(const std::string& path);
    explicit AppDatabase(std::string path);
    ~AppDatabase();
    AppDatabase(const AppDatabase&) = delete;
    AppDatabase& operator=(const AppDatabase&) = delete;

    const std::string& path() const { return _path; }

    Rows query(std::string_view sql, const SqlArgs& args = {});
    // Hands the statement to `read` at each row of the query (see SqliteConnection).
    void eachRow(std::string_view sql, const SqlArgs& args, const std::function<void(const SqliteStatement&)>& read);
    // Runs one writing statement; returns the number of rows it changed.
    int execute(std::string_view sql, const SqlArgs& args = {});

    // Runs the body as one unit of work: "BEGIN IMMEDIATE" at the outermost level, a
    // savepoint inside another transaction. Commits when the body returns, rolls back
    // when it throws (and rethrows). The body must not wait on anything. An outermost
    // unit that fails for lack of room on the disk is run once more after the log has
    // been written back into the books and cut to nothing, which frees what it held.
    template <typename Body> auto transaction(Body&& body) -> std::invoke_result_t<Body&> {
        if (inTransaction())
            return unitOfWork(body);
        try {
            return unitOfWork(body);
        } catch (const DatabaseException& error) {
            makeRoomOrRethrow(error);
        }
        return unitOfWork(body);
    }

    bool inTransaction() const { return _depth > 0; }
    void close();
    bool isClosed() const { return _closed; }

private:
    template <typename Body> auto unitOfWork(Body& body) -> std::invoke_result_t<Body&> {
        const int depth = begin();
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Body&>>) {
                body();
                commit(depth);
            } else {
                auto result = body();
                commit(depth);
                return result;
            }
        } catch (...) {
            rollback(depth);
            throw;
        }
    }

    // Called while a failure of an outermost unit is handled: rethrows it unless it
    // was for lack of room and the log could be emptied.
    void makeRoomOrRethrow(const DatabaseException& error);
    SqliteConnection& connection();
    int begin();
    void commit(int depth);
    void rollback(int depth);

    std::string _path;
    std::unique_ptr<SqliteConnection> _connection;
    std::exception_ptr _openError;
    int _depth = 0;
    bool _closed = false;
};
