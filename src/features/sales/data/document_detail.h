#pragma once

#include "core/database/row.h"

#include <optional>
#include <string>

class DocumentService;
class LocalStore;

// Everything the page of one document shows.
struct DocDetail {
    Row doc;
    std::optional<Row> contact;
    Rows lines;
    // Each applied payment or credit note: "payment_date", "amount" and "method" (a label).
    Rows payments;
    std::optional<Row> related;
    // For a receipt, the payment that made it, while it exists.
    std::optional<Row> receiptPayment;

    // None when the document does not exist (or was deleted).
    static std::optional<DocDetail> load(LocalStore& store, DocumentService& documents, const std::string& id);
    // The label of a payment method code; an unknown code as it stands.
    static std::string methodLabel(const std::string& code);

private:
    static Rows applied(LocalStore& store, const std::string& id);
    static std::optional<Row> receiptPaymentOf(LocalStore& store, const Row& doc);
};
