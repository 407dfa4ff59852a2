#pragma once

#include "core/database/row.h"

#include <optional>
#include <string>

class AccountService;
class DocumentBook;
class JournalService;
struct PaymentInput;

// Records money received or paid on this computer: the payment, its journal entry,
// its allocations and, for money received, the receipt.
class PaymentRecording {
public:
    PaymentRecording(DocumentBook& documents, AccountService& accounts, JournalService& journal)
        : _documents(documents), _accounts(accounts), _journal(journal) {}

    void checkAmounts(const PaymentInput& payment);
    // Every allocation must go to an open document of the contact that can take it.
    void checkAllocations(const PaymentInput& payment);
    // One transaction; the receipt row for money received, else the payment row.
    Row write(const PaymentInput& payment, const std::optional<std::string>& receiptNumber);

private:
    Row writeReceipt(const PaymentInput& payment, const std::string& number, const Row& entry,
                     const std::string& allocatedNumbers);

    DocumentBook& _documents;
    AccountService& _accounts;
    JournalService& _journal;
};
