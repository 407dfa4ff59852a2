#include "core/database/schema_migration.h"

#include "core/database/ledger_month_totals.h"
#include "core/database/ledger_totals.h"
#include "core/database/list_indexes.h"
#include "core/database/payments_on_account.h"
#include "core/database/pending_counts.h"
#include "core/database/rejected_counts.h"
#include "core/database/schema.h"
#include "core/database/sqlite_connection.h"
#include "core/database/stock_figures.h"
#include "core/database/stock_on_hand.h"

#include <string>
#include <vector>

namespace {

// Every table derived from the rows, in the order they are built: a later one may be
// kept from an earlier one.
struct Derived {
    const char* table;
    void (*ensure)(SqliteConnection&);
};
constexpr Derived derivedTables[] = {
    {LedgerTotals::table, &LedgerTotals::ensure},   {LedgerMonthTotals::table, &LedgerMonthTotals::ensure},
    {PendingCounts::table, &PendingCounts::ensure}, {RejectedCounts::table, &RejectedCounts::ensure},
    {StockOnHand::table, &StockOnHand::ensure},     {StockFigures::table, &StockFigures::ensure},
    {PaymentsOnAccount::table, &PaymentsOnAccount::ensure},
};

// The table that version 2 added; a file of version 1 lacks it.
constexpr const char* stockMovements = "stock_movements";

// How many of the named objects of the type ("table", "index") the file holds.
std::size_t presentCount(SqliteConnection& connection, const char* type, const std::vector<std::string>& names) {
    SqlArgs args{type};
    std::string marks;
    for (const std::string& name : names) {
        marks += marks.empty() ? "?" : ", ?";
        args.push_back(name);
    }
    const Rows found =
        connection.query("SELECT COUNT(*) AS c FROM sqlite_master WHERE type = ? AND name IN (" + marks + ")", args);
    return found.front()["c"].get<std::size_t>();
}

// Creation and upgrade run in one transaction with the version write, so a failure
// part-way leaves the file exactly as it was.
template <typename Step> void inTransaction(SqliteConnection& connection, Step&& step) {
    connection.exec("BEGIN IMMEDIATE");
    try {
        step();
        connection.exec("PRAGMA user_version = " + std::to_string(Schema::version));
        connection.exec("COMMIT TRANSACTION");
    } catch (...) {
        connection.exec("ROLLBACK TRANSACTION");
        throw;
    }
}

} // namespace

void SchemaMigration::run(SqliteConnection& connection) {
    const int from = storedVersion(connection);
    if (from == 0)
        inTransaction(connection, [&] { create(connection); });
    else if (from < Schema::version)
        inTransaction(connection, [&] { upgrade(connection, from); });
    // A file of a later version is left to the program that wrote it.
    if (from <= Schema::version) {
        for (const Derived& derived : derivedTables)
            derived.ensure(connection);
        ListIndexes::ensure(connection);
    }
    connection.exec("PRAGMA foreign_keys = ON");
}

bool SchemaMigration::hasWork(SqliteConnection& connection) {
    const int from = storedVersion(connection);
    if (from == 0 || from > Schema::version)
        return false;
    if (from < Schema::version)
        return true;
    std::vector<std::string> tables;
    for (const Derived& derived : derivedTables)
        tables.push_back(derived.table);
    // Building a derived table or the list indexes over a large book is work for the worker too.
    const std::vector<std::string> indexes = ListIndexes::names();
    return presentCount(connection, "table", tables) != tables.size() ||
           presentCount(connection, "index", indexes) != indexes.size();
}

int SchemaMigration::storedVersion(SqliteConnection& connection) {
    const Rows rows = connection.query("PRAGMA user_version;");
    return rows.empty() ? 0 : rows.front().front().get<int>();
}

std::vector<std::string> SchemaMigration::tablesOf(int version) {
    std::vector<std::string> names;
    for (const TableDeclaration& table : Schema::tables()) {
        if (version >= 2 || table.name != stockMovements)
            names.push_back(table.name);
    }
    return names;
}

void SchemaMigration::create(SqliteConnection& connection) {
    for (const auto& name : Schema::allSchemaEntities()) {
        if (const auto* table = Schema::table(name))
            connection.exec(table->createStatement());
        else
            connection.exec(Schema::index(name)->statement);
    }
}

void SchemaMigration::upgrade(SqliteConnection& connection, int from) {
    if (from >= 2)
        return;
    connection.exec("ALTER TABLE items ADD COLUMN track_stock INTEGER NOT NULL DEFAULT 0");
    connection.exec("ALTER TABLE items ADD COLUMN unit TEXT");
    connection.exec("ALTER TABLE items ADD COLUMN reorder_level TEXT NOT NULL DEFAULT '0'");
    connection.exec("ALTER TABLE items ADD COLUMN category TEXT");
    connection.exec(Schema::table(stockMovements)->createStatement(false));
    connection.exec("CREATE INDEX idx_stock_item ON stock_movements(item_id, movement_date)");
    connection.exec("CREATE INDEX idx_stock_source ON stock_movements(source_type, source_id)");
}
