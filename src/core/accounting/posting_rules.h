/*
 * Declares the inputs for each kind of posting and the class that turns them into drafts. A caller
 * fills one struct, passes it to the matching method and gets back a draft ready for the journal.
 */
#pragma once

#include "core/accounting/journal_entry_draft.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Amounts by account id, in the order their lines are to be written.
using AmountsByAccount = std::vector<std::pair<std::string, Money>>;

struct SalesDocumentPosting {
    std::string customerId;
    Date date;
    std::string documentId;
    // Swaps the side of the lines; the amounts themselves stay positive.
    bool isCreditNote = false;
    std::optional<std::string> memo;
    std::string number;
    // Amounts without tax, which is added on top to get the document's total.
    AmountsByAccount revenue;
    // Zero leaves out both cost lines.
    Money cost;
    Money tax;
};

struct BillPosting {
    std::string supplierId;
    Date date;
    // Amounts before tax, each debited to its account.
    AmountsByAccount amounts;
    std::string documentId;
    std::string number;
    Money tax;
};

struct CustomerPaymentPosting {
    Money amount;
    std::string customerId;
    Date date;
    // An account id, used as given and not looked up by code.
    std::string depositAccountId;
    std::string paymentId;
    std::optional<std::string> reference;
};

struct SupplierPaymentPosting {
    Money amount;
    std::string supplierId;
    Date date;
    std::string paymentAccountId;
    std::string paymentId;
};

struct PayrollPosting {
    Date payDate;
    Money enpfEmployee;
    Money enpfEmployer;
    Money gross;
    std::string memo;
    Money otherDeductions;
    // Read only when otherDeductions is positive.
    std::string deductionsAccountId;
    std::string payRunId;
    Money paye;
};

// Turns business events into journal drafts over the chart's fixed account codes.
// Pure: it reads and writes nothing.
class PostingRules {
public:
    // Maps account code to account id; a missing code shows up when a posting first needs it, not
    // here.
    explicit PostingRules(std::map<std::string, std::string> accountIdsByCode)
        : _ids(std::move(accountIdsByCode)) {}

    JournalEntryDraft salesDocument(const SalesDocumentPosting& input) const;
    JournalEntryDraft billDocument(const BillPosting& input) const;
    JournalEntryDraft customerPayment(const CustomerPaymentPosting& input) const;
    JournalEntryDraft supplierPayment(const SupplierPaymentPosting& input) const;
    JournalEntryDraft payroll(const PayrollPosting& input) const;

private:
    const std::string& acc(const std::string& code) const;

    std::map<std::string, std::string> _ids;
};
