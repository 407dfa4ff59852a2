/*
 * Checks a payment and then records it with everything that hangs on it. checkAmounts looks at the
 * figures alone, checkAllocations compares them with the stored documents, and write saves the
 * payment, posts its journal entry, applies the allocations and, for money received, ends in
 * writeReceipt. write repeats neither check, so a caller has to run both first.
 */
#include "core/services/payment_recording.h"

#include "core/utils/json_fields.h"

#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/accounting/posting_rules.h"
#include "core/services/document_book.h"
#include "core/services/document_exception.h"
#include "core/services/payment_input.h"

#include <set>

namespace {

// Money received can settle an invoice or a debit note, money paid only a bill. Just "sent" and
// "partial" pass the status test, so a draft, voided or fully paid document is refused.
bool canTake(const Row& document, const PaymentInput& payment) {
    const std::string type = JsonFields::textOrEmpty(document, "doc_type");
    const std::string status = JsonFields::textOrEmpty(document, "status");
    const bool rightKind = payment.incoming ? (type == "invoice" || type == "debit_note") : type == "bill";
    return rightKind && (status == "sent" || status == "partial") &&
           JsonFields::textOrEmpty(document, "contact_id") == payment.contactId;
}

} // namespace

void PaymentRecording::checkAmounts(const PaymentInput& payment) {
    if (payment.amount < Money(1))
        throw DocumentException("Enter an amount greater than zero.");
    if (!payment.amount.isEnterable())
        throw DocumentException(Money::tooLargeToEnter);
    Money allocated;
    // Ids seen so far. checkAllocations compares each allocation with the document's balance on
    // its own, so two of 60 against a balance of 100 would both pass there if a repeated id got
    // through here.
    std::set<std::string> documents;
    for (const auto& [documentId, amount] : payment.allocations) {
        // A negative amount would hide an excess: 150 and -50 add up to 100 and would fit a
        // payment of 100. Zero is let through, and the later steps skip it.
        if (amount.isNegative())
            throw DocumentException("An amount allocated to a document cannot be negative.");
        if (!documents.insert(documentId).second)
            throw DocumentException("Each document can appear only once in a payment.");
        allocated += amount;
    }
    // Allocating less than the amount is allowed, even nothing at all. With a payment of 100,
    // allocations of 60 and 30 pass and leave 10 on account, while 60 and 50 throw.
    if (allocated > payment.amount)
        throw DocumentException("You have allocated more than the amount received.");
}

// Stops at the first allocation that fails. It reads the documents as stored now, so it belongs
// just before write.
void PaymentRecording::checkAllocations(const PaymentInput& payment) {
    for (const auto& [documentId, amount] : payment.allocations) {
        if (amount <= Money())
            continue;
        const auto document = _documents.liveDocument(documentId);
        if (!document)
            throw DocumentException("A document in this payment no longer exists.");
        if (!canTake(*document, payment))
            throw DocumentException(JsonFields::textOrEmpty(*document, "number") +
                                    " is not an open document of this contact.");
        // An allocation may equal the balance but not pass it: with 120.00 owed, 120.00 is taken
        // and 120.01 is refused.
        const Money owed = DocumentBook::outstanding(*document);
        if (owed < amount)
            throw DocumentException(JsonFields::textOrEmpty(*document, "number") + ": only " +
                                    owed.toDecimalString() + " is still owed.");
    }
}

// For money received receiptNumber must hold a value, because it is dereferenced for the receipt;
// for money paid it is not read.
Row PaymentRecording::write(const PaymentInput& payment, const std::optional<std::string>& receiptNumber) {
    auto& store = _documents.store();
    return store.db().transaction([&] {
        const PostingRules rules(_accounts.idsByCode());
        // Saved before the entry is posted, because the journal draft and the allocations need the
        // payment's id.
        const Row saved = store.save("payments",
                                     {{"direction", payment.incoming ? "in" : "out"},
                                      {"contact_id", payment.contactId},
                                      {"payment_date", dates::iso(payment.paymentDate)},
                                      {"amount", payment.amount.toDecimalString()},
                                      {"method", payment.method},
                                      {"deposit_account_id", payment.accountId},
                                      {"reference", JsonFields::orNull(payment.reference)}},
                                     {.userId = _documents.createdBy()});
        const std::string paymentId = saved["id"];
        const JournalEntryDraft draft =
            payment.incoming ? rules.customerPayment({payment.amount, payment.contactId, payment.paymentDate,
                                                      payment.accountId, paymentId, payment.reference})
                             : rules.supplierPayment({payment.amount, payment.contactId, payment.paymentDate,
                                                      payment.accountId, paymentId});
        const Row entry = _journal.post(draft);
        // Payment and entry refer to each other, so the link back can be stored only now that the
        // entry has an id. This second save is kept out of the audit.
        store.save("payments", {{"id", paymentId}, {"journal_entry_id", entry["id"]}}, {.audit = false});

        // Collects the numbers of the documents paid, joined as "A, B", for the receipt's
        // description. It stays empty when no allocation is above zero.
        std::string numbers;
        for (const auto& [documentId, amount] : payment.allocations) {
            if (amount <= Money())
                continue;
            store.save("payment_allocations",
                       {{"payment_id", paymentId},
                        {"document_id", documentId},
                        {"amount", amount.toDecimalString()}},
                       {.audit = false});
            _documents.addPaid(documentId, amount);
            numbers += (numbers.empty() ? "" : ", ") +
                       JsonFields::textOrEmpty(*_documents.liveDocument(documentId), "number");
        }
        // Read again because `saved` was returned before journal_entry_id was set.
        if (!payment.incoming)
            return *store.find("payments", paymentId);
        return writeReceipt(payment, *receiptNumber, entry, numbers);
    });
}

// Runs inside write's transaction. The receipt is a document that shares the payment's journal
// entry instead of posting one of its own, and its total equals amount_paid, so it leaves nothing
// owing.
Row PaymentRecording::writeReceipt(const PaymentInput& payment, const std::string& number, const Row& entry,
                                   const std::string& allocatedNumbers) {
    auto& store = _documents.store();
    const std::string amount = payment.amount.toDecimalString();
    const Row receipt = store.save("documents",
                                   {{"doc_type", "receipt"},
                                    {"number", number},
                                    {"contact_id", payment.contactId},
                                    {"issue_date", dates::iso(payment.paymentDate)},
                                    {"status", "paid"},
                                    {"subtotal", amount},
                                    {"tax_total", "0.00"},
                                    {"total", amount},
                                    {"amount_paid", amount},
                                    {"currency", _documents.currency()},
                                    {"notes", JsonFields::orNull(payment.reference)},
                                    {"journal_entry_id", entry["id"]},
                                    {"created_by", JsonFields::orNull(_documents.createdBy())}},
                                   {.userId = _documents.createdBy()});
    // A partly allocated payment names its documents here without mentioning the rest left on
    // account.
    const std::string description = allocatedNumbers.empty()
                                        ? "Payment received on account"
                                        : "Payment for " + allocatedNumbers + " (" + payment.method + ")";
    // One line of quantity 1 at the full amount without tax, so that the lines add up to the
    // receipt's total.
    store.save("document_lines",
               {{"document_id", receipt["id"]},
                {"line_no", 1},
                {"description", description},
                {"quantity", "1"},
                {"unit_price", amount},
                {"tax_rate", "0"},
                {"tax_amount", "0.00"},
                {"line_total", amount}},
               {.audit = false});
    return receipt;
}
