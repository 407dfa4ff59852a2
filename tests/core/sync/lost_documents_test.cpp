/*
 * Checks that a document noted as lost is forgotten only when none of its lines still waits to be
 * sent.
 */
#include "core/sync/lost_documents.h"

#include "support/temp_database.h"

#include <gtest/gtest.h>

namespace {

TEST(LostDocumentsTest, ADocumentIsForgottenOnceNoneOfItsLinesWaitsToGoOut) {
    TempDatabase temp;
    LocalStore& store = temp.store();
    for (const char* id : {"waiting", "settled"}) {
        const Row line = store.save("document_lines", {{"id", std::string(id) + "-1"}, {"document_id", id}});
        // Applying the line as a server row settles it. The soft delete below makes the first one
        // wait again, since a deletion has to be sent too.
        store.applyServerRow("document_lines", line);
        LostDocuments::note(store, id);
    }
    store.softDelete("document_lines", "waiting-1");

    LostDocuments::forgetSettled(store);

    EXPECT_TRUE(LostDocuments::contains(store, "waiting"));
    EXPECT_FALSE(LostDocuments::contains(store, "settled"));
    EXPECT_FALSE(LostDocuments::contains(store, "never noted"));
}

} // namespace
