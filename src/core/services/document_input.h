#pragma once

#include "core/money/money.h"
#include "core/money/qty.h"
#include "core/utils/dates.h"

#include <optional>
#include <string>
#include <vector>

struct DocLineInput {
    std::optional<std::string> itemId;
    std::optional<std::string> accountId;
    std::string description;
    Qty quantity;
    Money unitPrice; // tax exclusive
    std::string taxRate = "0";

    // Price times quantity, rounded to the cent.
    Money amount() const { return unitPrice.timesQty(quantity); }
    Money tax() const { return amount().percent(taxRate); }
    Money total() const { return amount() + tax(); }
};

struct DocTotals {
    Money subtotal;
    Money taxTotal;
    Money total() const { return subtotal + taxTotal; }
};

// A document as the editor, the quotation conversion and the sample data hand it over.
struct DocumentInput {
    std::optional<std::string> presetId;
    std::optional<std::string> id;
    std::string docType;
    std::optional<std::string> contactId;
    Date issueDate;
    std::optional<Date> dueDate;
    std::optional<std::string> notes;
    std::optional<std::string> terms;
    std::optional<std::string> relatedDocumentId;
    std::vector<DocLineInput> lines;
};
