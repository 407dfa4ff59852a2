#pragma once

#include <string>
#include <vector>

struct ColumnDeclaration {
    std::string name;
    std::string type; // "TEXT" or "INTEGER"
    std::string constraints;
    bool autoIncrement = false;

    std::string definition() const;
};

struct TableDeclaration {
    std::string name;
    std::vector<ColumnDeclaration> columns;

    std::string createStatement(bool ifNotExists = true) const;
};

struct IndexDeclaration {
    std::string name;
    std::string table;
    std::string statement;
};

// The business database's declared schema: 33 tables and 10 indexes. The database also
// derives a few tables of its own by triggers (LedgerTotals, PendingCounts, StockOnHand),
// which are neither declared here nor synced.
class Schema {
public:
    static constexpr int version = 2;

    // Tables in declaration (and creation) order.
    static const std::vector<TableDeclaration>& tables();
    static const std::vector<IndexDeclaration>& indexes();
    // The 43 tables and indexes in creation order, each index right after its table.
    static const std::vector<std::string>& allSchemaEntities();

    static const TableDeclaration* table(const std::string& name);
    static const IndexDeclaration* index(const std::string& name);
    static bool isTable(const std::string& name) { return table(name) != nullptr; }
};
