#pragma once

#include "core/database/row.h"

#include <optional>
#include <string>

class DocumentService;
struct PaymentInput;

// Records money received or paid on this computer: the payment, its journal entry,
// its allocations and, for money received, the receipt.
class PaymentRecording {
public:
    explicit PaymentRecording(DocumentService& documents) : _documents(documents) {}

    void checkAmounts(const PaymentInput& payment);
    // Every allocation must go to an open document of the contact that can take it.
    void checkAllocations(const PaymentInput& payment);
    // One transaction; the receipt row for money received, else the payment row.
    Row write(const PaymentInput& payment, const std::optional<std::string>& receiptNumber);

private:
    Row writeReceipt(const PaymentInput& payment, const std::string& number, const Row& entry,
                     const std::string& allocatedNumbers);

    DocumentService& _documents;
};
