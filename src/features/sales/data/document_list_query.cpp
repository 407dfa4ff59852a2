#include "features/sales/data/document_list_query.h"

#include "core/database/local_store.h"

Rows DocumentListQuery::documents(LocalStore& store, const std::string& docType) {
    return store.query("SELECT d.*, c.name AS contact_name FROM documents d "
                       "LEFT JOIN contacts c ON c.id = d.contact_id "
                       "WHERE d.deleted_at IS NULL AND d.doc_type = ? "
                       "ORDER BY d.issue_date DESC, d.number DESC",
                       {docType});
}

Rows DocumentListQuery::payments(LocalStore& store, const std::string& direction) {
    return store.query("SELECT p.*, c.name AS contact_name FROM payments p "
                       "LEFT JOIN contacts c ON c.id = p.contact_id "
                       "WHERE p.deleted_at IS NULL AND p.direction = ? "
                       "ORDER BY p.payment_date DESC",
                       {direction});
}
