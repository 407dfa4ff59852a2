/*
 * Checks, totals and mirrors a journal entry before it is posted. Validation gathers its messages
 * instead of stopping at the first, and an empty list means the draft passed. Reversal builds a
 * new draft and leaves this one unchanged.
 */
#include "core/accounting/journal_entry_draft.h"

JournalLineDraft JournalLineDraft::swapped() const {
    return {accountId, credit, debit, memo, contactId};
}

std::vector<std::string> JournalEntryDraft::validate() const {
    std::vector<std::string> messages;
    if (lines.size() < 2)
        messages.emplace_back("A journal entry needs at least two lines.");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        const std::string prefix = "Line " + std::to_string(i + 1) + ": ";
        // A line gets at most one message, from the first check that fits. With debit -5 and
        // credit 3 it is reported as negative, not as using both sides.
        if (line.debit.isNegative() || line.credit.isNegative())
            messages.push_back(prefix + "amounts cannot be negative.");
        else if (!line.debit.isZero() && !line.credit.isZero())
            messages.push_back(prefix + "use either a debit or a credit, not both.");
        else if (line.debit.isZero() && line.credit.isZero())
            messages.push_back(prefix + "enter an amount.");
        else if (!line.debit.isEnterable() || !line.credit.isEnterable())
            messages.push_back(prefix + Money::tooLargeToEnter);
    }
    // The size of the total is checked only when nothing else is wrong. It catches lines that are
    // each small enough to enter but add up to too much.
    if (!isBalanced())
        messages.push_back("Debits (" + totalDebit().toDecimalString() + ") must equal credits (" +
                           totalCredit().toDecimalString() + ").");
    else if (messages.empty() && !totalDebit().isEnterable())
        messages.emplace_back(Money::tooLargeToEnter);
    return messages;
}

Money JournalEntryDraft::totalDebit() const {
    Money total;
    for (const auto& line : lines)
        total += line.debit;
    return total;
}

Money JournalEntryDraft::totalCredit() const {
    Money total;
    for (const auto& line : lines)
        total += line.credit;
    return total;
}

JournalEntryDraft JournalEntryDraft::reversed(Date reversalDate, std::optional<std::string> reversalMemo,
                                              std::optional<std::string> reversedEntryId) const {
    // The lines start empty and are filled below. The source id is carried over from this entry,
    // while the text before it becomes "reversal".
    JournalEntryDraft mirror{reversalDate, {},       std::move(reversalMemo),
                             "reversal",   sourceId, std::move(reversedEntryId)};
    mirror.lines.reserve(lines.size());
    // Line order is kept, and swapping each line exchanges the two totals, so a balanced entry has
    // a balanced mirror.
    for (const auto& line : lines)
        mirror.lines.push_back(line.swapped());
    return mirror;
}
