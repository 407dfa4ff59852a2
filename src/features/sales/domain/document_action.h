#pragma once

#include <string>
#include <vector>

// What the page of one document offers, in the order the buttons stand.
enum class DocumentAction {
    edit,
    finalise,
    markSent,
    accept,
    decline,
    turnIntoInvoice,
    receivePayment,
    payBill,
    issueCreditNote,
    pdf,
    voidDocument,
    cancelReceipt,
    deleteDraft,
};

// The actions a document's type and status allow. A receipt can be cancelled only
// while the payment that made it still exists.
class DocumentActions {
public:
    static std::vector<DocumentAction> allowed(const std::string& type, const std::string& status,
                                               bool receiptPaymentExists);
};
