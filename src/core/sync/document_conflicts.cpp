#include "core/sync/document_conflicts.h"

#include "core/database/local_store.h"
#include "core/utils/json_fields.h"

namespace {

bool isDeleted(const Row& row) {
    const auto deleted = row.find("deleted_at");
    return deleted != row.end() && !deleted->is_null();
}

} // namespace

void DocumentConflicts::note(const std::string& table, const Row& pushed, const std::string& status,
                             bool replaced) {
    if (table == "documents" && status == "conflict" && replaced)
        _lostDocuments.insert(JsonFields::textOrEmpty(pushed, "id"));
    else if (table == "document_lines" &&
             (status == "deleted" || (status == "created" && !isDeleted(pushed))))
        _takenLines.push_back({JsonFields::textOrEmpty(pushed, "id"),
                               JsonFields::textOrEmpty(pushed, "document_id"), status == "deleted"});
}

bool DocumentConflicts::ofLostDocument(const Row& line) const {
    return _lostDocuments.contains(JsonFields::textOrEmpty(line, "document_id"));
}

int DocumentConflicts::settle(LocalStore& store) const {
    if (_lostDocuments.empty())
        return 0;
    return store.db().transaction([&] {
        int changed = 0;
        for (const TakenLine& line : _takenLines) {
            if (!_lostDocuments.contains(line.documentId))
                continue;
            const auto local = store.find("document_lines", line.id, true);
            if (!local || isDeleted(*local) != line.removed)
                continue;
            if (line.removed)
                store.save("document_lines", {{"id", line.id}, {"deleted_at", nullptr}}, {.audit = false});
            else
                store.softDelete("document_lines", line.id);
            ++changed;
        }
        return changed;
    });
}
