/*
 * Carries out what a user does with documents: saving, posting, converting, paying and voiding.
 * Each posting step has two routes. With a RemotePosting the work is done there and the result is
 * then looked up in the local store, where it may not have arrived yet; without one, this computer
 * checks, takes a number and writes through DocumentPosting, PaymentRecording or DocumentVoiding.
 * Those helpers are built for each call around the same DocumentBook. On the local route checks
 * come before numbering, so that a refused document does not use up a number.
 */
#include "core/services/document_service.h"

#include "core/utils/json_fields.h"

#include "core/network/remote_posting.h"
#include "core/services/document_exception.h"
#include "core/services/document_posting.h"
#include "core/services/document_voiding.h"
#include "core/services/payment_recording.h"
#include "core/sync/number_service.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

// Empty text counts as blank too. The parameter is an unsigned char because std::isspace is
// undefined for negative values, which bytes of accented text can be where char is signed.
bool isBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// A placeholder that needs no number sequence; posting replaces it with the final number.
std::string draftNumber() {
    std::string number = "DRAFT-" + LocalStore::newId().substr(0, 6);
    std::transform(number.begin(), number.end(), number.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    return number;
}

} // namespace

// `remote` may be null, which selects the local route throughout.
DocumentService::DocumentService(RemotePosting* remote, LocalStore& store, AccountService& accounts,
                                 JournalService& journal, StockService& stock, NumberService& numbers,
                                 std::optional<std::string> createdBy, std::string currency)
    : _remote(remote), _book(store, std::move(createdBy), std::move(currency)), _accounts(accounts),
      _journal(journal), _stock(stock), _numbers(numbers) {}

DocTotals DocumentService::compute(const std::vector<DocLineInput>& lines) {
    return DocumentBook::totalsOf(lines);
}

// Checks the lines in order and stops at the first problem, naming the line counted from 1.
// `posting` only tightens the contact rule: an invoice draft may be saved without a customer, but
// a bill needs its supplier even as a draft, and a quotation needs neither.
void DocumentService::validate(const DocumentInput& input, bool posting) {
    if (input.lines.empty())
        throw DocumentException("Add at least one line.");
    for (std::size_t i = 0; i < input.lines.size(); ++i) {
        const auto& line = input.lines[i];
        const std::string prefix = "Line " + std::to_string(i + 1) + ": ";
        if (isBlank(line.description) && !line.itemId)
            throw DocumentException(prefix + "add a description or choose a product.");
        if (line.quantity <= Qty())
            throw DocumentException(prefix + "quantity must be more than zero.");
        if (line.unitPrice < Money())
            throw DocumentException(prefix + "the price cannot be negative.");
        if (!line.quantity.isEnterable())
            throw DocumentException(prefix + Qty::tooLargeToEnter);
        // The price and the line total are tested separately, since an acceptable price times a
        // large quantity can still be too much; the sum of all lines is tested after the loop for
        // the same reason.
        if (!line.unitPrice.isEnterable() || !line.total().isEnterable())
            throw DocumentException(prefix + Money::tooLargeToEnter);
    }
    if (!compute(input.lines).total().isEnterable())
        throw DocumentException(Money::tooLargeToEnter);
    if (input.docType == "quotation")
        return;
    if (!input.contactId && (posting || input.docType == "bill"))
        throw DocumentException(input.docType == "bill" ? "Choose a supplier." : "Choose a customer.");
}

void DocumentService::keepToPresetDocument(DocumentInput& input) {
    // A later save from the same editor changes what its first save stored.
    if (!input.id && input.presetId && liveDocument(*input.presetId))
        input.id = input.presetId;
}

// Takes the input by value because the coroutine may be suspended while it waits for a number, and
// a reference could outlive the caller's object. A new quotation takes a real number at once,
// other new documents a placeholder, and an existing document gets none here and so keeps its own.
QCoro::Task<Row> DocumentService::saveDraft(DocumentInput input) {
    validate(input, false);
    keepToPresetDocument(input);
    std::optional<std::string> number;
    if (!input.id && input.docType == "quotation") {
        const std::string type = "quotation";
        number = co_await _numbers.next(type);
    } else if (!input.id) {
        number = draftNumber();
    }
    co_return writeDraft(input, number);
}

// Writes header and lines in one transaction, so that the stored totals and the lines they were
// added up from change together.
Row DocumentService::writeDraft(const DocumentInput& input, const std::optional<std::string>& number) {
    return _book.store().db().transaction([&] {
        const DocTotals totals = compute(input.lines);
        std::optional<Row> existing;
        if (input.id) {
            existing = liveDocument(*input.id);
            if (!existing)
                throw DocumentException("Document not found.");
            const std::string status = JsonFields::textOrEmpty(*existing, "status");
            // "sent" passes this first test for the sake of quotations; the next test turns it
            // away for other types, where it means posted.
            if (status != "draft" && status != "sent")
                throw DocumentException("Only drafts and open quotations can be edited.");
            if (JsonFields::textOrEmpty(*existing, "doc_type") != "quotation" && status != "draft")
                throw DocumentException("A posted document cannot be edited. Void it and create a new one.");
        }

        Row row = Row::object();
        // A preset id becomes the id of the new row, which is how a later save from the same
        // editor finds it.
        if (const auto& id = input.id ? input.id : input.presetId)
            row["id"] = *id;
        row["doc_type"] = input.docType;
        if (number)
            row["number"] = *number;
        row["contact_id"] = JsonFields::orNull(input.contactId);
        row["issue_date"] = dates::iso(input.issueDate);
        row["due_date"] = input.dueDate ? SqlValue(dates::iso(*input.dueDate)) : SqlValue();
        // Editing does not change the status: a quotation already sent stays "sent", and a new
        // document starts as "draft".
        row["status"] = existing ? (*existing)["status"] : SqlValue("draft");
        row["related_document_id"] = JsonFields::orNull(input.relatedDocumentId);
        row["subtotal"] = totals.subtotal.toDecimalString();
        row["tax_total"] = totals.taxTotal.toDecimalString();
        row["total"] = totals.total().toDecimalString();
        row["currency"] = _book.currency();
        row["notes"] = JsonFields::orNull(input.notes);
        row["terms"] = JsonFields::orNull(input.terms);
        // An edit by somebody else leaves the first author in place; the current user is filled in
        // only where none is recorded.
        row["created_by"] = existing && (*existing)["created_by"].is_string()
                                ? (*existing)["created_by"]
                                : JsonFields::orNull(_book.createdBy());
        const Row saved = _book.store().save("documents", row, {.userId = _book.createdBy()});
        const std::string documentId = saved["id"];

        // The old lines must go before the new ones are inserted, or this loop would find and
        // delete those as well. Below it, the local `lines` hides the method of that name.
        if (existing)
            for (const auto& line : lines(documentId))
                _book.store().softDelete("document_lines", line["id"]);
        Rows lines;
        lines.reserve(input.lines.size());
        for (std::size_t i = 0; i < input.lines.size(); ++i) {
            const auto& line = input.lines[i];
            lines.push_back(
                makeRow("document_id", documentId, "line_no", static_cast<std::int64_t>(i + 1), "item_id",
                        JsonFields::orNull(line.itemId), "account_id", JsonFields::orNull(line.accountId),
                        "description", line.description, "quantity", line.quantity.toString(), "unit_price",
                        line.unitPrice.toDecimalString(), "tax_rate", line.taxRate, "tax_amount",
                        line.tax().toDecimalString(), "line_total", line.amount().toDecimalString()));
        }
        _book.store().insertNew("document_lines", std::move(lines));
        return saved;
    });
}

// A document that is not found counts as already deleted. A quotation may go in any status, other
// documents only as drafts.
void DocumentService::deleteDraft(const std::string& documentId) {
    const auto document = liveDocument(documentId);
    if (!document)
        return;
    if (JsonFields::textOrEmpty(*document, "status") != "draft" &&
        JsonFields::textOrEmpty(*document, "doc_type") != "quotation")
        throw DocumentException("Only drafts can be deleted. Void a posted document instead.");
    _book.store().db().transaction([&] {
        for (const auto& line : lines(documentId))
            _book.store().softDelete("document_lines", line["id"]);
        _book.store().softDelete("documents", documentId, _book.createdBy());
    });
}

// "draft" and "sent" leave a quotation open to edits in writeDraft; "accepted" and "declined"
// close it.
void DocumentService::setQuoteStatus(const std::string& documentId, const std::string& status) {
    static const std::vector<std::string> allowed{"draft", "sent", "accepted", "declined"};
    if (std::find(allowed.begin(), allowed.end(), status) == allowed.end())
        throw DocumentException("Unknown status.");
    _book.store().save("documents", {{"id", documentId}, {"status", status}}, {.userId = _book.createdBy()});
}

// Creates the invoice as a draft, so nothing is posted yet. Contact, notes, terms and lines are
// copied, but the dates are new.
QCoro::Task<Row> DocumentService::convertQuoteToInvoice(std::string quotationId) {
    const auto quotation = liveDocument(quotationId);
    if (!quotation || JsonFields::textOrEmpty(*quotation, "doc_type") != "quotation")
        throw DocumentException("Quotation not found.");
    const Date today = dates::today();
    DocumentInput invoice;
    invoice.docType = "invoice";
    invoice.contactId = (*quotation)["contact_id"].is_string()
                            ? std::optional<std::string>((*quotation)["contact_id"].get<std::string>())
                            : std::nullopt;
    invoice.issueDate = today;
    // Counts calendar days, not a month: issued on 1 March, it falls due on 31 March.
    invoice.dueDate = Date(std::chrono::sys_days(today) + std::chrono::days(30));
    if ((*quotation)["notes"].is_string())
        invoice.notes = (*quotation)["notes"].get<std::string>();
    if ((*quotation)["terms"].is_string())
        invoice.terms = (*quotation)["terms"].get<std::string>();
    invoice.lines = lineInputs(quotationId);
    const Row created = co_await saveDraft(std::move(invoice));
    // Comes after the save, so a quotation whose invoice could not be created is not marked
    // accepted.
    setQuoteStatus(quotationId, "accepted");
    co_return created;
}

// `incoming` means money coming in, hence invoices and debit notes; otherwise bills. Dates are
// stored in ISO form, so sorting them as text puts the oldest first.
Rows DocumentService::openDocuments(const std::string& contactId, bool incoming) {
    const std::string types = incoming ? "doc_type IN ('invoice', 'debit_note')" : "doc_type = 'bill'";
    return _book.store().list("documents",
                              {.where = "contact_id = ? AND " + types + " AND status IN ('sent', 'partial')",
                               .args = {contactId},
                               .orderBy = "issue_date, number"});
}

std::vector<DocLineInput> DocumentService::lineInputs(const std::string& documentId) {
    return DocumentBook::lineInputs(lines(documentId));
}

// Follows one of three routes: the remote one, a single local transaction for a new document when
// numbers are given out here, or saving the draft and posting it as separate steps.
QCoro::Task<Row> DocumentService::saveAndPost(DocumentInput input) {
    validate(input, true);
    keepToPresetDocument(input);
    if (_remote) {
        // The id is settled before the call, so that the posted document can be looked up by it
        // afterwards, even when it was never saved here.
        const std::string id = input.id ? *input.id : input.presetId ? *input.presetId : LocalStore::newId();
        const auto local = input.id ? liveDocument(*input.id) : std::nullopt;
        if (local && JsonFields::textOrEmpty(*local, "status") != "draft")
            throw DocumentException("A posted document cannot be edited. Void it and create a new one.");
        co_await _remote->finalise(input, local.has_value(), id);
        const auto posted = liveDocument(id);
        if (!posted)
            throw DocumentException(
                "It was posted, but this PC has not received it yet. Wait for the next sync.");
        co_return *posted;
    }
    // One commit, and so one wait for the disk, for the whole step. Should it fail, the
    // steps run again one by one, so that the failure leaves what it always left (the
    // saved draft, a number used up).
    if (_numbers.numbersHere() && !input.id && input.docType != "quotation") {
        // The error is dropped because the steps below meet it again and report it. They stand
        // outside the handler since co_await is not allowed inside one. saveAndPostHere takes the
        // input by const reference, so it is still whole for the second attempt.
        try {
            co_return saveAndPostHere(input);
        } catch (const std::exception&) {
        }
    }
    const Row draft = co_await saveDraft(std::move(input));
    const std::string id = draft["id"].get<std::string>();
    co_return co_await post(id);
}

// writeDraft and writeChecked open their own transactions inside this one. With no wait between
// checking and writing, the draft that was checked can be posted without reading it again.
Row DocumentService::saveAndPostHere(const DocumentInput& input) {
    return _book.store().db().transaction([&] {
        const Row document = writeDraft(input, draftNumber());
        DocumentPosting posting(_book, _accounts, _journal, _stock);
        DocumentPosting::checkPostable(document);
        const DocumentPosting::Draft draft = posting.checkBeforeNumbering(document);
        // The number is taken last, once every check has passed.
        return posting.writeChecked(draft, _numbers.nextLocal(JsonFields::textOrEmpty(document, "doc_type")));
    });
}

// On the remote route the lines are still checked here first, and if the document is not found
// afterwards the copy read before posting is returned. On the local route the number is awaited
// between the checks and the write.
QCoro::Task<Row> DocumentService::post(std::string documentId) {
    DocumentPosting posting(_book, _accounts, _journal, _stock);
    const Row document = posting.checkPostable(documentId);
    if (_remote) {
        _book.checkAddsUp(document, lines(documentId));
        co_await _remote->postDraft(documentId);
        co_return liveDocument(documentId).value_or(document);
    }
    // The returned draft is not kept: the document may change while the number is awaited, so
    // write() reads and checks it again.
    posting.checkBeforeNumbering(document);
    const std::string type = JsonFields::textOrEmpty(document, "doc_type");
    const std::string number = co_await _numbers.next(type);
    co_return posting.write(documentId, number);
}

// Amounts are checked on both routes, allocations and the accounting period only on the local one.
// Both of those checks come before a receipt number is taken.
QCoro::Task<Row> DocumentService::recordPayment(PaymentInput payment) {
    PaymentRecording recording(_book, _accounts, _journal);
    recording.checkAmounts(payment);
    if (_remote) {
        const std::string id = payment.id ? *payment.id : LocalStore::newId();
        const RemotePayment result = co_await _remote->recordPayment(payment, id);
        // Looks for the receipt document when the answer names one, otherwise for the payment
        // itself, so the returned row can come from either table.
        const auto local = result.receiptId ? liveDocument(*result.receiptId)
                                            : _book.store().find("payments", result.paymentId);
        if (!local)
            throw DocumentException(
                "It was recorded, but this PC has not received it yet. Wait for the next sync.");
        co_return *local;
    }
    recording.checkAllocations(payment);
    _journal.ensurePeriodOpen(payment.paymentDate);
    std::optional<std::string> receiptNumber;
    // Only money received gets a receipt number; a payment made is written without one.
    if (payment.incoming) {
        const std::string type = "receipt";
        receiptNumber = co_await _numbers.next(type);
    }
    co_return recording.write(payment, receiptNumber);
}

QCoro::Task<void> DocumentService::voidDocument(std::string documentId) {
    DocumentVoiding voiding(_book, _accounts, _journal, _stock);
    const Row document = voiding.checkVoidable(documentId);
    // Asked before the remote route is considered, so a document that only needs marking is voided
    // here even when a remote is set.
    if (voiding.isOnlyMarked(document)) {
        voiding.markVoid(document);
        co_return;
    }
    if (_remote) {
        co_await _remote->voidDocument(documentId);
        co_return;
    }
    voiding.voidPosted(document);
}

// The payment must be known in the local store on both routes, even though the remote one needs
// only its id.
QCoro::Task<void> DocumentService::voidPayment(std::string paymentId) {
    const auto payment = _book.store().find("payments", paymentId);
    if (!payment)
        throw DocumentException("Payment not found.");
    if (_remote) {
        co_await _remote->voidPayment(paymentId);
        co_return;
    }
    DocumentVoiding(_book, _accounts, _journal, _stock).cancelPayment(*payment);
}
