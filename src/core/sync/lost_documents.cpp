/*
 * Keeps the ids of such documents as a list in the settings, each once, and drops an id when no
 * pending line of its document is left.
 */
#include "core/sync/lost_documents.h"

#include "core/database/local_store.h"
#include "core/sync/meta_list.h"

namespace {

constexpr const char* key = "lost_documents";

} // namespace

void LostDocuments::note(LocalStore& store, const std::string& documentId) {
    MetaList::addOnce(store, key, documentId);
}

bool LostDocuments::contains(LocalStore& store, const std::string& documentId) {
    return MetaList::contains(store, key, documentId);
}

void LostDocuments::forgetSettled(LocalStore& store) {
    std::vector<std::string> ids = MetaList::read(store, key);
    // The query stops at the first pending line; no row at all means the document is settled.
    const auto settled = std::erase_if(ids, [&](const std::string& id) {
        return store
            .query("SELECT 1 FROM document_lines WHERE document_id = ? AND sync_state = 'pending' LIMIT 1", {id})
            .empty();
    });
    // Skips the write when nothing was dropped.
    if (settled > 0)
        MetaList::write(store, key, ids);
}
