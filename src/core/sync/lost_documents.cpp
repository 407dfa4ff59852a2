#include "core/sync/lost_documents.h"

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

void LostDocuments::forgetAll(LocalStore& store) {
    MetaList::write(store, key, {});
}
