/*
 * Reads live documents and their lines, adds them up and keeps their paid amounts. Stored lines
 * are turned back into line inputs, so a saved document is added up by the same arithmetic as one
 * being edited, and checkAddsUp can compare the result with the stored header to the cent. addPaid
 * changes paid amount and status together, so that the two agree.
 */
#include "core/services/document_book.h"

#include "core/services/document_exception.h"
#include "core/sync/lost_documents.h"
#include "core/utils/json_fields.h"

#include <utility>

DocumentBook::DocumentBook(LocalStore& store, std::optional<std::string> createdBy, std::string currency)
    : _store(store), _createdBy(std::move(createdBy)), _currency(std::move(currency)) {}

Money DocumentBook::outstanding(const Row& document) {
    return Money::parse(document["total"]) - Money::parse(document["amount_paid"]);
}

// Adds amounts already rounded per line, so the header equals the sum of its lines: three lines of
// 1.1 at 0.33 are 0.36 each and 1.08 together, not 1.09.
DocTotals DocumentBook::totalsOf(const std::vector<DocLineInput>& lines) {
    DocTotals totals;
    for (const auto& line : lines) {
        totals.subtotal += line.amount();
        totals.taxTotal += line.tax();
    }
    return totals;
}

std::vector<DocLineInput> DocumentBook::lineInputs(const Rows& lines) {
    std::vector<DocLineInput> inputs;
    inputs.reserve(lines.size());
    for (const auto& line : lines) {
        const auto optionalText = [&](const char* key) {
            return line[key].is_string() ? std::optional<std::string>(line[key].get<std::string>()) : std::nullopt;
        };
        inputs.push_back({optionalText("item_id"), optionalText("account_id"),
                          JsonFields::textOrEmpty(line, "description"), Qty::parse(line["quantity"]),
                          Money::parse(line["unit_price"]), optionalText("tax_rate").value_or("0")});
    }
    return inputs;
}

void DocumentBook::checkAddsUp(const Row& document, const Rows& lines) {
    // Worked out afresh from quantity, price and tax rate, not from the line_total and tax_amount
    // stored on the lines.
    const DocTotals totals = totalsOf(lineInputs(lines));
    if (totals.subtotal == Money::parse(document["subtotal"]) && totals.taxTotal == Money::parse(document["tax_total"]) &&
        totals.total() == Money::parse(document["total"]))
        return;
    // Saved again now, it would be another device's header over lines of an edit that lost.
    if (LostDocuments::contains(_store, JsonFields::textOrEmpty(document, "id")))
        throw DocumentException("This document was replaced by a newer version from another device, and its lines "
                                "have not all arrived yet. Wait for the next sync, then try again.");
    throw DocumentException("The lines of this document do not add up to its total, so it cannot be posted. "
                                "Open it, check its lines and save it again.");
}

std::optional<Row> DocumentBook::liveDocument(const std::string& documentId) {
    return _store.find("documents", documentId);
}

Rows DocumentBook::lines(const std::string& documentId) {
    return _store.list("document_lines",
                       {.where = "document_id = ?", .args = {documentId}, .orderBy = "line_no"});
}

// A negative amount takes a payment back. With a total of 100.00, adding 40.00 gives "partial",
// 60.00 more gives "paid", and taking both back gives "sent" again. An unknown document is passed
// over without an error.
void DocumentBook::addPaid(const std::string& documentId, Money amount) {
    const auto document = liveDocument(documentId);
    // A void document keeps what it is; nothing is ever paid on it again.
    if (!document || JsonFields::textOrEmpty(*document, "status") == "void")
        return;
    const Money paid = Money::parse((*document)["amount_paid"]) + amount;
    const Money total = Money::parse((*document)["total"]);
    // Zero is tested first, so a document with a total of zero and nothing paid stays "sent"
    // rather than "paid".
    const std::string status = paid <= Money() ? "sent" : (paid < total ? "partial" : "paid");
    _store.save("documents",
                {{"id", documentId},
                 {"amount_paid", (paid < Money() ? Money() : paid).toDecimalString()},
                 {"status", status}},
                {.audit = false});
}
