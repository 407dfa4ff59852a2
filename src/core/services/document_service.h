#pragma once

#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/database/local_store.h"
#include "core/services/document_book.h"
#include "core/services/document_input.h"
#include "core/services/payment_input.h"

#include <QCoroTask>

#include <optional>
#include <string>
#include <vector>

class NumberService;
class RemotePosting;
class StockService;

// The only writer of documents, their lines, payments and payment allocations.
// With a remote-posting client (online businesses) posting, payments and voids are
// done by the server; without one they are done here.
class DocumentService {
public:
    DocumentService(RemotePosting* remote, LocalStore& store, AccountService& accounts,
                    JournalService& journal, StockService& stock, NumberService& numbers,
                    std::optional<std::string> createdBy, std::string currency);

    static DocTotals compute(const std::vector<DocLineInput>& lines);
    static Money outstanding(const Row& document) { return DocumentBook::outstanding(document); }

    QCoro::Task<Row> saveDraft(DocumentInput input);
    void deleteDraft(const std::string& documentId);
    void setQuoteStatus(const std::string& documentId, const std::string& status);
    QCoro::Task<Row> convertQuoteToInvoice(std::string quotationId);

    Rows openDocuments(const std::string& contactId, bool incoming);
    Rows lines(const std::string& documentId) { return _book.lines(documentId); }
    std::vector<DocLineInput> lineInputs(const std::string& documentId);

    QCoro::Task<Row> saveAndPost(DocumentInput input);
    QCoro::Task<Row> post(std::string documentId);
    // Money received gives its receipt row, money paid the payment row.
    QCoro::Task<Row> recordPayment(PaymentInput payment);
    QCoro::Task<void> voidDocument(std::string documentId);
    QCoro::Task<void> voidPayment(std::string paymentId);

    const std::string& currency() const { return _book.currency(); }
    std::optional<Row> liveDocument(const std::string& documentId) { return _book.liveDocument(documentId); }

    // Refuses a document that may not be saved, or posted when `posting` is set.
    static void validate(const DocumentInput& input, bool posting);

private:
    void keepToPresetDocument(DocumentInput& input);
    Row writeDraft(const DocumentInput& input, const std::optional<std::string>& number);
    // Saves and posts a new document as one unit of work; numbers from this computer only.
    Row saveAndPostHere(const DocumentInput& input);

    RemotePosting* _remote;
    DocumentBook _book;
    AccountService& _accounts;
    JournalService& _journal;
    StockService& _stock;
    NumberService& _numbers;
};
