#include "core/database/list_indexes.h"

#include "core/database/sqlite_connection.h"

namespace {

struct ListIndex {
    const char* name;
    const char* on;
};

constexpr ListIndex kIndexes[] = {
    {"idx_documents_status", "documents (doc_type, status)"},
    {"idx_documents_voided", "documents (doc_type, voided_at) WHERE status = 'void'"},
    {"idx_payments_date", "payments (payment_date)"},
    // What a contact paid, and of it what its allocations took, read from the indexes alone.
    {"idx_payments_contact", "payments (contact_id, direction, payment_date, deleted_at, amount, id)"},
    {"idx_allocations_amounts", "payment_allocations (payment_id, deleted_at, amount)"},
    {"idx_allocations_document", "payment_allocations (document_id)"},
    {"idx_allocations_deleted", "payment_allocations (deleted_at) WHERE deleted_at IS NOT NULL"},
    {"idx_contacts_name", "contacts (name COLLATE NOCASE, id)"},
    {"idx_items_name", "items (name COLLATE NOCASE, id)"},
    {"idx_journal_listed", "journal_entries (entry_date, created_at, id)"},
};

// No list reads these any more (the stock figures are kept by triggers; the amounts
// index answers by payment too); each would only slow every write.
constexpr const char* kRetired[] = {"idx_items_tracked", "idx_allocations_payment"};

} // namespace

std::vector<std::string> ListIndexes::names() {
    std::vector<std::string> result;
    for (const ListIndex& index : kIndexes)
        result.emplace_back(index.name);
    return result;
}

void ListIndexes::ensure(SqliteConnection& connection) {
    for (const char* name : kRetired)
        connection.exec(std::string("DROP INDEX IF EXISTS ") + name);
    for (const ListIndex& index : kIndexes)
        connection.exec(std::string("CREATE INDEX IF NOT EXISTS ") + index.name + " ON " + index.on);
}
