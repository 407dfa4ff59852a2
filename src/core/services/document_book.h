#pragma once

#include "core/database/local_store.h"
#include "core/money/money.h"
#include "core/services/document_input.h"

#include <optional>
#include <string>
#include <vector>

// The live documents as stored, and who writes them in which currency: the lookups
// and the paid-amount rule that the document service and its parts share.
class DocumentBook {
public:
    DocumentBook(LocalStore& store, std::optional<std::string> createdBy, std::string currency);

    static Money outstanding(const Row& document);
    static DocTotals totalsOf(const std::vector<DocLineInput>& lines);
    static std::vector<DocLineInput> lineInputs(const Rows& lines);
    // Refuses a document whose live lines do not add up to the totals stored on it:
    // posting it would put one amount in the books and show another.
    void checkAddsUp(const Row& document, const Rows& lines);

    std::optional<Row> liveDocument(const std::string& documentId);
    Rows lines(const std::string& documentId);
    // The one rule by which a document's paid amount and status change.
    void addPaid(const std::string& documentId, Money amount);

    LocalStore& store() const { return _store; }
    const std::optional<std::string>& createdBy() const { return _createdBy; }
    const std::string& currency() const { return _currency; }

private:
    LocalStore& _store;
    std::optional<std::string> _createdBy;
    std::string _currency;
};
