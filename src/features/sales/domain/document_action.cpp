/*
 * Decides which actions a document offers by testing its type and status against one table of
 * rules. Every rule is evaluated, and those that hold are returned in table order, which is
 * therefore the order of the buttons. A paid invoice, for example, gives issueCreditNote, pdf and
 * voidDocument.
 */
#include "features/sales/domain/document_action.h"

#include <utility>

namespace {

// Quotations and receipts are left out, so neither gets finalise or voidDocument.
bool postable(const std::string& type) {
    return type == "invoice" || type == "credit_note" || type == "debit_note" || type == "bill";
}

bool open(const std::string& status) {
    return status == "sent" || status == "partial";
}

} // namespace

std::vector<DocumentAction> DocumentActions::allowed(const std::string& type, const std::string& status,
                                                     bool receiptPaymentExists) {
    const bool quotation = type == "quotation";
    const bool draft = status == "draft";
    // An accepted quotation still counts as live: it can be declined or turned into an invoice,
    // but not accepted again.
    const bool quoteLive = quotation && status != "declined" && status != "void";
    const std::vector<std::pair<DocumentAction, bool>> rules = {
        {DocumentAction::edit, draft || (quotation && status == "sent")},
        {DocumentAction::finalise, draft && postable(type)},
        {DocumentAction::markSent, quotation && draft},
        {DocumentAction::accept, quoteLive && status != "accepted"},
        {DocumentAction::decline, quoteLive},
        {DocumentAction::turnIntoInvoice, quoteLive},
        {DocumentAction::receivePayment, (type == "invoice" || type == "debit_note") && open(status)},
        {DocumentAction::payBill, type == "bill" && open(status)},
        {DocumentAction::issueCreditNote, type == "invoice" && (open(status) || status == "paid")},
        {DocumentAction::pdf, true},
        {DocumentAction::voidDocument, postable(type) && (open(status) || status == "paid")},
        {DocumentAction::cancelReceipt, type == "receipt" && status != "void" && receiptPaymentExists},
        {DocumentAction::deleteDraft, draft},
    };
    std::vector<DocumentAction> result;
    // A draft quotation comes out as edit, markSent, accept, decline, turnIntoInvoice, pdf and
    // deleteDraft.
    for (const auto& [action, shown] : rules)
        if (shown)
            result.push_back(action);
    return result;
}
