/*
 * Turns the quick entry dialog's input into a balanced journal entry of two lines, one debit and
 * one credit of the same amount. The income flag decides which account takes which side, the
 * source type and the fallback memo.
 */
#include "features/accounting/domain/quick_entry.h"

#include "core/utils/app_exception.h"

JournalEntryDraft quickEntryDraft(const QuickEntryInput& input) {
    // Must come before the accounts are dereferenced below.
    if (!input.category || !input.cashAccount)
        throw AppException("Choose both accounts.");
    // An expense of 50 paid from the cash account debits the category 50 and credits cash 50;
    // income swaps the two.
    const std::string& debited = input.income ? *input.cashAccount : *input.category;
    const std::string& credited = input.income ? *input.category : *input.cashAccount;
    const QString reference = input.reference.trimmed();
    const QString description = input.description.trimmed();

    JournalEntryDraft entry;
    entry.date = input.date;
    entry.sourceType = input.income ? "income" : "expense";
    entry.memo = description.isEmpty() ? (input.income ? "Other income" : "Expense") : description.toStdString();
    // The reference is kept as the memo of the debited line alone; a blank one is stored as none.
    entry.lines.push_back({.accountId = debited,
                           .debit = input.amount,
                           .credit = Money::zero(),
                           .memo = reference.isEmpty() ? std::nullopt : std::optional(reference.toStdString()),
                           .contactId = std::nullopt});
    entry.lines.push_back({.accountId = credited,
                           .debit = Money::zero(),
                           .credit = input.amount,
                           .memo = std::nullopt,
                           .contactId = std::nullopt});
    return entry;
}
