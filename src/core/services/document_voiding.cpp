/*
 * Voiding here adds counter-entries and changes the status of documents instead of removing them.
 * checkVoidable yields the row the document methods work on; isOnlyMarked then tells whether
 * markVoid is enough or whether voidPosted has to undo stock, journal and allocations as well.
 * Payments have their own path, cancelPayment, which also voids the receipts that share the
 * payment's journal entry. Both larger operations make their writes inside one store transaction,
 * so that stock, ledger, allocations and status change together.
 */
#include "core/services/document_voiding.h"

#include "core/utils/json_fields.h"

#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/accounting/stock_exception.h"
#include "core/services/document_book.h"
#include "core/services/document_exception.h"
#include "core/services/stock_service.h"

#include <algorithm>

// markVoid and voidPosted do not look at the status themselves, so a second void, which would
// reverse the same entry twice, is stopped here. The returned row is a snapshot taken before the
// changes.
Row DocumentVoiding::checkVoidable(const std::string& documentId) {
    const auto document = _documents.liveDocument(documentId);
    if (!document)
        throw DocumentException("Document not found.");
    if (JsonFields::textOrEmpty(*document, "status") == "void")
        throw DocumentException("This document is already void.");
    // A receipt belongs to its payment; cancelling the payment voids it.
    if (JsonFields::textOrEmpty(*document, "doc_type") == "receipt")
        throw DocumentException("Cancel the receipt instead.");
    return *document;
}

// One condition is enough: a quotation whose status has moved on from draft still counts.
bool DocumentVoiding::isOnlyMarked(const Row& document) const {
    return JsonFields::textOrEmpty(document, "status") == "draft" ||
           JsonFields::textOrEmpty(document, "doc_type") == "quotation";
}

// Leaves amount_paid as it is, unlike voidPosted. It also serves the receipts of a cancelled
// payment.
void DocumentVoiding::markVoid(const Row& document) {
    _documents.store().save("documents",
                            {{"id", document["id"]},
                             {"status", "void"},
                             {"voided_at", LocalStore::nowIso()},
                             {"void_reason", nullptr}},
                            {.userId = _documents.createdBy()});
}

Rows DocumentVoiding::allocationsOf(const Row& document) {
    // A credit note stands on the paying side of an allocation, so its id is looked up in
    // payment_id; for other documents these are the amounts applied to them.
    const char* column =
        JsonFields::textOrEmpty(document, "doc_type") == "credit_note" ? "payment_id = ?" : "document_id = ?";
    return _documents.store().list("payment_allocations", {.where = column, .args = {document["id"]}});
}

Rows DocumentVoiding::movementsOf(const Row& document) {
    return _documents.store().list(
        "stock_movements", {.where = "source_type = 'document' AND source_id = ?", .args = {document["id"]}});
}

// Changes are summed per item before the check, because a document can move the same item more
// than once. With 6 on hand and movements of 5 and 3, taking back either alone would pass, but
// together they leave -2 and the void is refused.
void DocumentVoiding::checkStockStaysCovered(const Rows& movements) {
    std::vector<std::pair<std::string, Qty>> changes;
    for (const auto& movement : movements) {
        const std::string itemId = JsonFields::textOrEmpty(movement, "item_id");
        const auto found =
            std::find_if(changes.begin(), changes.end(), [&](const auto& c) { return c.first == itemId; });
        // Voiding moves the opposite quantity: a movement of 5 gives -5, one of -5 gives 5.
        const Qty change = -Qty::parse(movement["quantity"]);
        if (found == changes.end())
            changes.emplace_back(itemId, change);
        else
            found->second += change;
    }
    for (const auto& [itemId, change] : changes) {
        // Items that gain stock or stay level pass without asking for the quantity on hand; ending
        // at exactly zero is allowed too.
        if (change >= Qty() || _stock.onHand(itemId) + change >= Qty())
            continue;
        const auto item = _documents.store().find("items", itemId);
        throw StockException("Cannot void: \"" + (item ? JsonFields::textOrEmpty(*item, "name") : itemId) +
                             "\" has already been sold or used.");
    }
}

// Takes the amount off the settled document again, so an allocation of 40.00 passes -40.00 to
// addPaid. Both callers run this inside their transaction, which keeps the paid amount and the
// allocation row in step.
void DocumentVoiding::withdraw(const Row& allocation) {
    _documents.addPaid(JsonFields::textOrEmpty(allocation, "document_id"),
                       -Money::parse(allocation["amount"]));
    _documents.store().softDelete("payment_allocations", allocation["id"]);
}

// The mirror takes out of inventory what the document put in; the part that the stock
// gave back at its average instead (its units were sold at that average) belongs to cost
// of sales, so inventory keeps exactly the value on hand.
std::vector<JournalLineDraft> DocumentVoiding::costOfSalesCorrection(Money unabsorbed) {
    if (unabsorbed == Money())
        return {};
    const std::string inventory = _accounts.idByCode("1200");
    const std::string costOfSales = _accounts.idByCode("5000");
    // The sign picks the side and the lines carry the size: 3.00 puts 3.00 in the first amount of
    // inventory and the second of cost of sales, -3.00 swaps the accounts. Either way the two
    // lines balance.
    const Money size = unabsorbed.abs();
    if (unabsorbed.isNegative())
        return {{costOfSales, size, Money()}, {inventory, Money(), size}};
    return {{inventory, size, Money()}, {costOfSales, Money(), size}};
}

void DocumentVoiding::voidPosted(const Row& document) {
    const Rows allocations = allocationsOf(document);
    const bool creditNote = JsonFields::textOrEmpty(document, "doc_type") == "credit_note";
    // Amounts applied by a payment or credit note must be released from that side first. A credit
    // note's own allocations do not block it; they are withdrawn below.
    if (!creditNote && !allocations.empty())
        throw DocumentException("This document has payments or credit notes applied. Void those first.");
    const Rows movements = movementsOf(document);
    // Runs before the transaction opens, so a refusal comes before anything is written.
    checkStockStaysCovered(movements);

    const std::string number = JsonFields::textOrEmpty(document, "number");
    auto& store = _documents.store();
    store.db().transaction([&] {
        // Stock goes first because the journal reversal needs the total of what the movements
        // could not absorb for its correction lines.
        Money unabsorbed;
        for (const auto& movement : movements)
            unabsorbed += _stock.reverseMovement(movement, dates::today(), "Void " + number);
        if (document["journal_entry_id"].is_string())
            _journal.reverse(document["journal_entry_id"], "Void " + number, costOfSalesCorrection(unabsorbed));
        if (creditNote)
            for (const auto& allocation : allocations)
                withdraw(allocation);
        // withdraw adjusts the documents the credit note was applied to, so the note's own
        // amount_paid is reset here.
        store.save("documents",
                   {{"id", document["id"]},
                    {"status", "void"},
                    {"voided_at", LocalStore::nowIso()},
                    {"void_reason", nullptr},
                    {"amount_paid", "0.00"}},
                   {.userId = _documents.createdBy()});
        store.logAudit("void", "documents", JsonFields::textOrEmpty(document, "id"), Row{{"reason", nullptr}},
                       _documents.createdBy());
    });
}

void DocumentVoiding::cancelPayment(const Row& payment) {
    auto& store = _documents.store();
    const std::string paymentId = JsonFields::textOrEmpty(payment, "id");
    store.db().transaction([&] {
        // A payment without a journal entry has nothing to reverse and no entry id by which
        // receipts could be found, so both steps depend on this flag.
        const bool posted = payment["journal_entry_id"].is_string();
        if (posted)
            _journal.reverse(payment["journal_entry_id"], "Payment cancelled");
        for (const auto& allocation :
             store.list("payment_allocations", {.where = "payment_id = ?", .args = {paymentId}}))
            withdraw(allocation);
        // The shared journal entry is the link between payment and receipt. It has already been
        // reversed above, so the receipt needs no more than the mark.
        if (posted)
            for (const auto& receipt :
                 store.list("documents", {.where = "doc_type = 'receipt' AND journal_entry_id = ?",
                                         .args = {payment["journal_entry_id"]}}))
                markVoid(receipt);
        store.softDelete("payments", paymentId, _documents.createdBy());
    });
}
