#include "core/sync/document_conflicts.h"

#include "core/database/local_store.h"
#include "core/sync/lost_documents.h"
#include "core/utils/json_fields.h"

namespace {

bool isDeleted(const Row& row) {
    const auto deleted = row.find("deleted_at");
    return deleted != row.end() && !deleted->is_null();
}

// A row the server has stored carries the server's version, which is above the 0 that
// every row made here starts with.
bool wasOnServer(const Row& row) {
    const auto version = row.find("version");
    return version != row.end() && version->is_number() && version->get<double>() > 0;
}

} // namespace

void DocumentConflicts::note(LocalStore& store, const std::string& table, const Row& pushed,
                             const std::string& status, const Row* serverRow) {
    // Meeting its own edit on the server, the header did not lose.
    if (table != "documents" || status != "conflict" || !serverRow || isPushedItself(*serverRow, pushed))
        return;
    const std::string documentId = JsonFields::textOrEmpty(pushed, "id");
    LostDocuments::note(store, documentId);
    putBack(store, documentId);
}

bool DocumentConflicts::isPushedItself(const Row& serverRow, const Row& pushed) {
    return JsonFields::field(serverRow, "updated_at") == JsonFields::field(pushed, "updated_at");
}

bool DocumentConflicts::ofLostDocument(LocalStore& store, const Row& line) {
    return LostDocuments::contains(store, JsonFields::textOrEmpty(line, "document_id"));
}

bool DocumentConflicts::outdated(const std::string& table, const Row& pushed) const {
    if (table != "document_lines")
        return false;
    const auto line = _putBack.find(JsonFields::textOrEmpty(pushed, "id"));
    return line != _putBack.end() && line->second != JsonFields::field(pushed, "updated_at");
}

// Every line of the document still waiting here belongs to an edit that never won.
void DocumentConflicts::putBack(LocalStore& store, const std::string& documentId) {
    const Rows lines = store.query("SELECT * FROM document_lines WHERE document_id = ? AND sync_state = 'pending'",
                                   {documentId});
    for (const Row& line : lines) {
        const std::string id = JsonFields::textOrEmpty(line, "id");
        if (!isDeleted(line))
            store.softDelete("document_lines", id);
        else if (wasOnServer(line))
            store.save("document_lines", {{"id", id}, {"deleted_at", nullptr}}, {.audit = false});
        else
            continue;
        _putBack[id] = store.find("document_lines", id, true)->value("updated_at", Row());
    }
}
