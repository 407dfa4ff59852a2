/*
 * Gathers a stored document and the records tied to it into one value for display. load reads the
 * document first and stops if there is none, then follows the ids in that row to the contact, the
 * related document and, for a receipt, its payment. The document's own id leads to its lines and
 * to the amounts applied to it.
 */
#include "features/sales/data/document_detail.h"

#include "core/database/local_store.h"
#include "core/services/document_service.h"
#include "core/utils/json_fields.h"

#include <map>

namespace {

// A missing or empty id gives nothing without asking the store.
std::optional<Row> live(LocalStore& store, const std::string& table, const std::optional<std::string>& id) {
    if (!id || id->empty())
        return std::nullopt;
    return store.find(table, *id);
}

} // namespace

std::optional<DocDetail> DocDetail::load(LocalStore& store, DocumentService& documents, const std::string& id) {
    std::optional<Row> doc = store.find("documents", id);
    if (!doc)
        return std::nullopt;
    DocDetail detail;
    detail.contact = live(store, "contacts", JsonFields::text(*doc, "contact_id"));
    detail.lines = documents.lines(id);
    detail.payments = applied(store, id);
    detail.related = live(store, "documents", JsonFields::text(*doc, "related_document_id"));
    detail.receiptPayment = receiptPaymentOf(store, *doc);
    // Moved last, because the contact, related document and receipt lookups above still read this
    // row.
    detail.doc = std::move(*doc);
    return detail;
}

std::string DocDetail::methodLabel(const std::string& code) {
    static const std::map<std::string, std::string> labels = {
        {"cash", "Cash"}, {"eft", "Bank transfer (EFT)"}, {"card", "Card"},
        {"mobile", "Mobile money"}, {"cheque", "Cheque"},
    };
    const auto found = labels.find(code);
    return found == labels.end() ? code : found->second;
}

// An allocation's payment_id names a payment, or a credit note applied to this document.
Rows DocDetail::applied(LocalStore& store, const std::string& id) {
    // Both joins try the same payment_id, so the columns of the table that does not match come
    // back null. Sorting takes whichever date is present, and entries of one day follow the order
    // they were created.
    const Rows rows = store.query(
        "SELECT a.amount AS amount, p.payment_date AS payment_date, p.method AS method, "
        "c.number AS credit_number, c.issue_date AS credit_date "
        "FROM payment_allocations a "
        "LEFT JOIN payments p ON p.id = a.payment_id "
        "LEFT JOIN documents c ON c.id = a.payment_id "
        "WHERE a.document_id = ? AND a.deleted_at IS NULL "
        "ORDER BY COALESCE(p.payment_date, c.issue_date), a.created_at",
        {id});
    Rows result;
    for (const Row& row : rows) {
        const std::optional<std::string> creditNumber = JsonFields::text(row, "credit_number");
        // A payment date marks the row as a payment; without one, the date and label come from the
        // credit note.
        const bool fromPayment = JsonFields::text(row, "payment_date").has_value();
        Row entry;
        entry["payment_date"] = JsonFields::orNull(fromPayment ? JsonFields::text(row, "payment_date")
                                                               : JsonFields::text(row, "credit_date"));
        entry["amount"] = JsonFields::field(row, "amount");
        // A row with no payment date and credit number CN-7 reads "credit note CN-7", while a
        // payment with code "eft" reads "Bank transfer (EFT)".
        entry["method"] = !fromPayment && creditNumber ? "credit note " + *creditNumber
                                                       : methodLabel(JsonFields::textOrEmpty(row, "method"));
        result.push_back(std::move(entry));
    }
    return result;
}

std::optional<Row> DocDetail::receiptPaymentOf(LocalStore& store, const Row& doc) {
    const std::optional<std::string> entry = JsonFields::text(doc, "journal_entry_id");
    // Receipt and payment are linked through the journal entry they share, so a receipt without an
    // entry has no payment to find.
    if (JsonFields::textOrEmpty(doc, "doc_type") != "receipt" || !entry)
        return std::nullopt;
    const Rows payments = store.list("payments", {.where = "journal_entry_id = ?", .args = {*entry}, .limit = 1});
    if (payments.empty())
        return std::nullopt;
    return payments.front();
}

