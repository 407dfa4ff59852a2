/*
 * Builds the journal lines for sales documents, bills, payments and payroll, so that debits match
 * credits. Fixed account codes are resolved to ids through acc, while accounts that vary arrive in
 * the input as ids. Nothing is validated or stored here; the drafts get their checks when they are
 * posted.
 */
#include "core/accounting/posting_rules.h"

#include "core/utils/app_exception.h"

namespace {

JournalLineDraft debit(const std::string& account, Money amount,
                       std::optional<std::string> contact = std::nullopt) {
    return {account, amount, Money(), std::nullopt, std::move(contact)};
}

JournalLineDraft credit(const std::string& account, Money amount,
                        std::optional<std::string> contact = std::nullopt) {
    return {account, Money(), amount, std::nullopt, std::move(contact)};
}

bool positive(Money amount) {
    return amount > Money();
}

} // namespace

// Throws when the chart lacks the code, so no draft is built with an empty account. The reference
// points into the map and lives as long as this object does.
const std::string& PostingRules::acc(const std::string& code) const {
    const auto found = _ids.find(code);
    if (found == _ids.end())
        throw StateError("Account " + code + " is missing from the chart of accounts.");
    return found->second;
}

// An invoice with revenue 100, tax 15 and cost 60 debits 1100 with 115 and 5000 with 60, and
// credits revenue with 100, 2100 with 15 and 1200 with 60: 175 on both sides.
JournalEntryDraft PostingRules::salesDocument(const SalesDocumentPosting& input) const {
    Money total = input.tax;
    for (const auto& [account, amount] : input.revenue)
        total += amount;
    const bool isCredit = input.isCreditNote;
    // A credit note mirrors an invoice side for side.
    const auto toward = [&](bool invoiceDebit, const std::string& account, Money amount,
                            std::optional<std::string> contact = std::nullopt) {
        // For an invoice the flag is taken as it is; for a credit note it is turned round, so a
        // debit becomes a credit.
        return invoiceDebit != isCredit ? debit(account, amount, std::move(contact))
                                        : credit(account, amount, std::move(contact));
    };

    JournalEntryDraft draft{input.date, {}, std::nullopt, "document", input.documentId, std::nullopt};
    draft.memo = input.memo ? *input.memo : (isCredit ? "Credit note " : "Invoice ") + input.number;
    draft.lines.push_back(toward(true, acc("1100"), total, input.customerId));
    // Zero amounts get no line, and leaving them out does not change the balance.
    for (const auto& [account, amount] : input.revenue)
        if (positive(amount))
            draft.lines.push_back(toward(false, account, amount));
    if (positive(input.tax))
        draft.lines.push_back(toward(false, acc("2100"), input.tax));
    // The two cost lines carry the same amount and balance by themselves, apart from the total
    // above.
    if (positive(input.cost)) {
        draft.lines.push_back(debit(acc(isCredit ? "1200" : "5000"), input.cost));
        draft.lines.push_back(credit(acc(isCredit ? "5000" : "1200"), input.cost));
    }
    return draft;
}

JournalEntryDraft PostingRules::billDocument(const BillPosting& input) const {
    Money net;
    JournalEntryDraft draft{input.date,       {},          "Bill " + input.number, "document",
                            input.documentId, std::nullopt};
    for (const auto& [account, amount] : input.amounts) {
        net += amount;
        if (positive(amount))
            draft.lines.push_back(debit(account, amount));
    }
    if (positive(input.tax))
        draft.lines.push_back(debit(acc("2100"), input.tax));
    // Comes last because the loop has to add up net first. Amounts of 80 with tax of 12 credit the
    // supplier with 92.
    draft.lines.push_back(credit(acc("2000"), input.tax + net, input.supplierId));
    return draft;
}

JournalEntryDraft PostingRules::customerPayment(const CustomerPaymentPosting& input) const {
    const std::string memo = input.reference ? "Payment received - " + *input.reference : "Payment received";
    JournalEntryDraft draft{input.date, {}, memo, "payment", input.paymentId, std::nullopt};
    draft.lines.push_back(debit(input.depositAccountId, input.amount));
    // Credits the account that an invoice debits, under the same kind of contact, so the payment
    // offsets what the invoice raised.
    draft.lines.push_back(credit(acc("1100"), input.amount, input.customerId));
    return draft;
}

JournalEntryDraft PostingRules::supplierPayment(const SupplierPaymentPosting& input) const {
    JournalEntryDraft draft{input.date, {}, "Payment to supplier", "payment", input.paymentId, std::nullopt};
    // Offsets the credit to 2000 that a bill leaves for the supplier.
    draft.lines.push_back(debit(acc("2000"), input.amount, input.supplierId));
    draft.lines.push_back(credit(input.paymentAccountId, input.amount));
    return draft;
}

JournalEntryDraft PostingRules::payroll(const PayrollPosting& input) const {
    // The employer's part is not taken from net; it is debited to 6010 and credited within 2120.
    // With gross 1000, paye 100, enpfEmployee 80, enpfEmployer 100 and other deductions 20, net is
    // 800, and both sides come to 1100: 1000 + 100 against 100 + 180 + 20 + 800.
    const Money net = input.gross - input.paye - input.enpfEmployee - input.otherDeductions;
    const Money enpf = input.enpfEmployee + input.enpfEmployer;
    JournalEntryDraft draft{input.payDate, {}, input.memo, "payroll", input.payRunId, std::nullopt};
    draft.lines.push_back(debit(acc("6000"), input.gross));
    if (positive(input.enpfEmployer))
        draft.lines.push_back(debit(acc("6010"), input.enpfEmployer));
    if (positive(input.paye))
        draft.lines.push_back(credit(acc("2110"), input.paye));
    if (positive(enpf))
        draft.lines.push_back(credit(acc("2120"), enpf));
    if (positive(input.otherDeductions))
        draft.lines.push_back(credit(input.deductionsAccountId, input.otherDeductions));
    draft.lines.push_back(credit(acc("2200"), net));
    return draft;
}
