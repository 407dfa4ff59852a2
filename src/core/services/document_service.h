#pragma once

#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/database/local_store.h"
#include "core/services/document_input.h"

#include <QCoroTask>

#include <optional>
#include <string>
#include <utility>
#include <vector>

class NumberService;
class RemotePosting;
class StockService;

// Amounts of one payment by document id, in the order they are applied.
using PaymentAllocations = std::vector<std::pair<std::string, Money>>;

struct PaymentInput {
    std::string accountId; // the cash or bank account the money went into or came from
    PaymentAllocations allocations;
    Money amount;
    std::string contactId;
    bool incoming = true;
    Date paymentDate;
    std::string method = "cash";
    std::optional<std::string> reference;
    std::optional<std::string> id; // made in advance; used only when the server records it
};

// The only writer of documents, their lines, payments and payment allocations.
// With a remote-posting client (online businesses) posting, payments and voids are
// done by the server; without one they are done here.
class DocumentService {
public:
    DocumentService(RemotePosting* remote, LocalStore& store, AccountService& accounts,
                    JournalService& journal, StockService& stock, NumberService& numbers,
                    std::optional<std::string> createdBy, std::string currency);

    static DocTotals compute(const std::vector<DocLineInput>& lines);
    static Money outstanding(const Row& document);

    QCoro::Task<Row> saveDraft(DocumentInput input);
    void deleteDraft(const std::string& documentId);
    void setQuoteStatus(const std::string& documentId, const std::string& status);
    QCoro::Task<Row> convertQuoteToInvoice(std::string quotationId);

    Rows openDocuments(const std::string& contactId, bool incoming);
    Rows lines(const std::string& documentId);
    std::vector<DocLineInput> lineInputs(const std::string& documentId);

    QCoro::Task<Row> saveAndPost(DocumentInput input);
    QCoro::Task<Row> post(std::string documentId);
    // Money received gives its receipt row, money paid the payment row.
    QCoro::Task<Row> recordPayment(PaymentInput payment);
    QCoro::Task<void> voidDocument(std::string documentId);
    QCoro::Task<void> voidPayment(std::string paymentId);

    // The one rule by which a document's paid amount and status change.
    void addPaid(const std::string& documentId, Money amount);

    LocalStore& store() const { return _store; }
    AccountService& accounts() const { return _accounts; }
    JournalService& journal() const { return _journal; }
    StockService& stock() const { return _stock; }
    const std::optional<std::string>& createdBy() const { return _createdBy; }
    const std::string& currency() const { return _currency; }
    std::optional<Row> liveDocument(const std::string& documentId);

    // Refuses a document that may not be saved, or posted when `posting` is set.
    static void validate(const DocumentInput& input, bool posting);

private:
    void keepToPresetDocument(DocumentInput& input);
    Row writeDraft(const DocumentInput& input, const std::optional<std::string>& number);
    // Saves and posts a new document as one unit of work; numbers from this computer only.
    Row saveAndPostHere(const DocumentInput& input);

    RemotePosting* _remote;
    LocalStore& _store;
    AccountService& _accounts;
    JournalService& _journal;
    StockService& _stock;
    NumberService& _numbers;
    std::optional<std::string> _createdBy;
    std::string _currency;
};
