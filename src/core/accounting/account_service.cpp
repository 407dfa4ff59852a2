/*
 * Finds accounts in the local store and creates one when asked for a code that is missing. Two
 * methods build on byCode and differ on a miss: idByCode throws, while ensure saves a new account.
 * For many codes at once, idsByCode reads the table in a single pass instead of one query per
 * code.
 */
#include "core/accounting/account_service.h"

#include "core/database/sqlite_connection.h"
#include "core/utils/app_exception.h"

std::optional<Row> AccountService::byCode(const std::string& code) {
    Rows rows = _store.list("accounts", {.where = "code = ?", .args = {code}, .limit = 1});
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

std::string AccountService::idByCode(const std::string& code) {
    const auto account = byCode(code);
    if (!account)
        throw StateError("Account " + code + " is missing from the chart of accounts.");
    return (*account)["id"].get<std::string>();
}

std::map<std::string, std::string> AccountService::idsByCode() {
    std::map<std::string, std::string> ids;
    // Read on every posting: only the two columns it needs, straight from the statement,
    // in the order they were made, so that of two accounts with one code the later one is kept.
    _store.db().eachRow("SELECT code, id FROM accounts WHERE deleted_at IS NULL ORDER BY rowid", {},
                        [&](const SqliteStatement& account) {
                            ids.insert_or_assign(std::string(account.text(0)), std::string(account.text(1)));
                        });
    return ids;
}

Rows AccountService::ofSubtypes(const std::vector<std::string>& subtypes) {
    // No subtypes can match no account, so the query is skipped.
    if (subtypes.empty())
        return {};
    std::string marks;
    SqlArgs args;
    for (const auto& subtype : subtypes) {
        // One placeholder per subtype, with the values in the same order: three subtypes give
        // "?,?,?". The values are bound as arguments and do not become part of the SQL text.
        marks += marks.empty() ? "?" : ",?";
        args.push_back(subtype);
    }
    return _store.list(
        "accounts",
        {.where = "subtype IN (" + marks + ") AND is_active = 1", .args = args, .orderBy = "code"});
}

std::string AccountService::ensure(const std::string& code, const std::string& name, const std::string& type,
                                   const std::optional<std::string>& subtype) {
    // An existing account is returned as it stands: name, type and subtype count only when the
    // account is created.
    if (const auto account = byCode(code))
        return (*account)["id"].get<std::string>();
    // The new account is active, not marked as a system one, and saved with auditing off. Its id
    // is taken from the row that save returns.
    const Row saved = _store.save("accounts",
                                  {{"code", code},
                                   {"name", name},
                                   {"type", type},
                                   {"subtype", subtype ? SqlValue(*subtype) : SqlValue()},
                                   {"is_system", 0},
                                   {"is_active", 1}},
                                  {.audit = false});
    return saved["id"].get<std::string>();
}
