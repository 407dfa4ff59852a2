/*
 * Carries out postings on the server and keeps the local data in step by syncing around them. An
 * existing draft is pushed by sendDraft() first; then guardedSend() makes the call and turns an
 * ApiException into a DocumentException. After an answer the public method syncs by refresh().
 * After a lost answer guardedSend() has synced itself and asked its Landed check, so an empty
 * result means the work is done and pulled.
 */
#include "core/network/remote_posting.h"

#include "core/utils/json_fields.h"

#include "core/network/api_exception.h"
#include "core/services/document_exception.h"
#include "core/services/payment_input.h"
#include "core/sync/sync_result.h"
#include "core/utils/app_exception.h"

namespace {

std::string textMember(const Row& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_string())
        throw TypeError(std::string("The server's reply has no text \"") + key + "\".");
    return object[key].get<std::string>();
}

// The void calls give no reason.
Row voidBody() {
    return {{"reason", nullptr}};
}

} // namespace

// Quantity and price travel as text, so no JSON reader can round them. The due date keeps its
// member, with an empty SqlValue, when the document has none.
Row RemotePosting::finaliseBody(const DocumentInput& input, const std::string& documentId) {
    Row lines = Row::array();
    for (const auto& line : input.lines)
        lines.push_back({{"item_id", JsonFields::orNull(line.itemId)},
                         {"account_id", JsonFields::orNull(line.accountId)},
                         {"description", line.description},
                         {"quantity", line.quantity.toString()},
                         {"unit_price", line.unitPrice.toDecimalString()},
                         {"tax_rate", line.taxRate}});
    return {{"id", documentId},
            {"doc_type", input.docType},
            {"contact_id", JsonFields::orNull(input.contactId)},
            {"issue_date", dates::iso(input.issueDate)},
            {"due_date", input.dueDate ? SqlValue(dates::iso(*input.dueDate)) : SqlValue()},
            {"related_document_id", JsonFields::orNull(input.relatedDocumentId)},
            {"notes", JsonFields::orNull(input.notes)},
            {"terms", JsonFields::orNull(input.terms)},
            {"lines", lines}};
}

Row RemotePosting::paymentBody(const PaymentInput& payment, const std::string& paymentId) {
    Row allocations = Row::array();
    // Only amounts above Money() are sent, so a document left without a share is dropped and the
    // list may end up empty.
    for (const auto& [documentId, amount] : payment.allocations)
        if (amount > Money())
            allocations.push_back({{"document_id", documentId}, {"amount", amount.toDecimalString()}});
    return {{"id", paymentId},
            {"direction", payment.incoming ? "in" : "out"},
            {"contact_id", payment.contactId},
            {"account_id", payment.accountId},
            {"amount", payment.amount.toDecimalString()},
            {"method", payment.method},
            {"reference", JsonFields::orNull(payment.reference)},
            {"payment_date", dates::iso(payment.paymentDate)},
            {"allocations", allocations}};
}

QCoro::Task<std::optional<Row>> RemotePosting::guardedSend(std::string path, Row body, Landed landed) {
    try {
        co_return co_await _send(std::move(path), std::move(body));
    } catch (const ApiException& e) {
        if (e.statusCode())
            throw DocumentException(e.what());
        // Only a request that went out without an answer gets past this handler. The sync has to
        // wait until after it, as C++ allows no co_await inside a catch block.
        if (!e.mayHaveArrived())
            throw DocumentException("You need an internet connection to do this. Nothing was changed. "
                                    "Try again when you are back online.");
    }
    // The request went out and its reply was lost: the server may have done it.
    co_await refresh();
    // Without a `landed` check the sync cannot prove the result, so the call ends in the exception
    // below.
    if (landed && landed())
        co_return std::nullopt;
    throw DocumentException("The server may have received this, but its answer was lost. The next sync "
                            "will show whether it was done; check before you try again.");
}

RemotePosting::Landed RemotePosting::documentWhere(const std::string& documentId,
                                                  std::function<bool(const std::string&)> holds) const {
    // Holds copies, not `this`. The status is looked up when the check is called, after the sync,
    // and a document that is not here counts as not landed.
    return [statusOf = _statusOf, documentId, holds = std::move(holds)] {
        const auto status = statusOf(documentId);
        return status && holds(*status);
    };
}

RemotePosting::Landed RemotePosting::postedHere(const std::string& documentId) const {
    // Any status but "draft" will do, since a posted document may have moved on, to "void" for
    // example.
    return documentWhere(documentId, [](const std::string& status) { return status != "draft"; });
}

QCoro::Task<void> RemotePosting::sendDraft(std::string documentId) {
    const auto error = co_await _syncAndGetError();
    if (error && *error == "Sync already running")
        throw DocumentException("Still syncing. Try again in a moment.");
    // The push went through; whether the draft is on the server is asked below.
    if (error && *error != SyncResult::pullStopped)
        throw DocumentException(*error);
    // A sync without an error is not taken as proof for this one draft, so its own row is asked
    // too.
    if (_isNotSynced(documentId))
        throw DocumentException(
            "This draft could not be sent to the server. Check your connection and try again.");
}

QCoro::Task<void> RemotePosting::refresh() {
    co_await _syncAndGetError();
}

QCoro::Task<void> RemotePosting::postDraft(std::string documentId) {
    co_await sendDraft(documentId);
    // The optional tells whether an answer came, not what was in it: none means guardedSend() has
    // already synced, and a second sync would be wasted.
    if (co_await guardedSend("/documents/" + documentId + "/post", Row::object(), postedHere(documentId)))
        co_await refresh();
}

QCoro::Task<RemoteDocument> RemotePosting::finalise(DocumentInput input, bool existsLocally,
                                                    std::string documentId) {
    if (existsLocally)
        co_await sendDraft(documentId);
    const auto reply = co_await guardedSend("/documents/finalise", finaliseBody(input, documentId),
                                            postedHere(documentId));
    if (!reply)
        co_return RemoteDocument{documentId};
    // The sync comes before the reply is read, so the posted document is pulled even when
    // textMember() then throws.
    co_await refresh();
    co_return RemoteDocument{textMember(*reply, "id")};
}

QCoro::Task<RemotePayment> RemotePosting::recordPayment(PaymentInput payment, std::string paymentId) {
    // Dereferencing is allowed because no `landed` check is passed: guardedSend() then either
    // gives a reply or throws.
    const Row reply = *co_await guardedSend("/payments/record", paymentBody(payment, paymentId));
    co_await refresh();
    // A missing "payment" becomes an empty object, so textMember() reports it as a TypeError; a
    // missing receipt is accepted and stays none.
    RemotePayment result{textMember(reply.value("payment", Row::object()), "id"), std::nullopt};
    if (reply.contains("receipt") && reply["receipt"].is_object())
        result.receiptId = textMember(reply["receipt"], "id");
    co_return result;
}

QCoro::Task<void> RemotePosting::voidPayment(std::string paymentId) {
    co_await guardedSend("/payments/" + paymentId + "/void", voidBody());
    co_await refresh();
}

QCoro::Task<void> RemotePosting::voidDocument(std::string documentId) {
    // Stricter than postedHere(): a document still at "sent" after the sync was not voided, and
    // the call ends in the exception.
    const auto voided = documentWhere(documentId, [](const std::string& status) { return status == "void"; });
    if (co_await guardedSend("/documents/" + documentId + "/void", voidBody(), voided))
        co_await refresh();
}
