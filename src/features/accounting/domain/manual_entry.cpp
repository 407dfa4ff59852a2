/*
 * Reads the typed lines of a manual journal entry, both for the running totals and for the draft
 * to post. All amounts pass through amountOf, so the totals and the draft read the same text
 * alike.
 */
#include "features/accounting/domain/manual_entry.h"

#include "core/utils/app_exception.h"

bool ManualEntryLine::used() const {
    // Text that is not an amount still makes the line used, and so does "0"; blanks alone do not.
    return account.has_value() || !debit.trimmed().isEmpty() || !credit.trimmed().isEmpty();
}

Money ManualEntry::amountOf(const QString& text) {
    return Money::tryParse(text.toStdString()).value_or(Money::zero());
}

// Sums every line, including those that have no account yet.
Money ManualEntry::totalDebit(const std::vector<ManualEntryLine>& lines) {
    Money total;
    for (const ManualEntryLine& line : lines)
        total += amountOf(line.debit);
    return total;
}

Money ManualEntry::totalCredit(const std::vector<ManualEntryLine>& lines) {
    Money total;
    for (const ManualEntryLine& line : lines)
        total += amountOf(line.credit);
    return total;
}

JournalEntryDraft ManualEntry::draft(const Date& date, const QString& description,
                                     const std::vector<ManualEntryLine>& lines) {
    JournalEntryDraft entry;
    entry.date = date;
    entry.sourceType = "manual";
    const QString memo = description.trimmed();
    if (!memo.isEmpty())
        entry.memo = memo.toStdString();
    for (const ManualEntryLine& line : lines) {
        if (!line.used())
            continue;
        // Reached by a line with amount text but no account; it stops the whole draft rather than
        // dropping the amount.
        if (!line.account)
            throw AppException("Choose an account on every line.");
        entry.lines.push_back({.accountId = *line.account,
                               .debit = amountOf(line.debit),
                               .credit = amountOf(line.credit),
                               .memo = std::nullopt,
                               .contactId = std::nullopt});
    }
    return entry;
}
