#include "core/services/document_book.h"

#include "core/utils/json_fields.h"

#include <utility>

DocumentBook::DocumentBook(LocalStore& store, std::optional<std::string> createdBy, std::string currency)
    : _store(store), _createdBy(std::move(createdBy)), _currency(std::move(currency)) {}

Money DocumentBook::outstanding(const Row& document) {
    return Money::parse(document["total"]) - Money::parse(document["amount_paid"]);
}

std::optional<Row> DocumentBook::liveDocument(const std::string& documentId) {
    return _store.find("documents", documentId);
}

Rows DocumentBook::lines(const std::string& documentId) {
    return _store.list("document_lines",
                       {.where = "document_id = ?", .args = {documentId}, .orderBy = "line_no"});
}

void DocumentBook::addPaid(const std::string& documentId, Money amount) {
    const auto document = liveDocument(documentId);
    // A void document keeps what it is; nothing is ever paid on it again.
    if (!document || JsonFields::textOrEmpty(*document, "status") == "void")
        return;
    const Money paid = Money::parse((*document)["amount_paid"]) + amount;
    const Money total = Money::parse((*document)["total"]);
    const std::string status = paid <= Money() ? "sent" : (paid < total ? "partial" : "paid");
    _store.save("documents",
                {{"id", documentId},
                 {"amount_paid", (paid < Money() ? Money() : paid).toDecimalString()},
                 {"status", status}},
                {.audit = false});
}
