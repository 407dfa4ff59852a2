#pragma once

#include "core/accounting/journal_entry_draft.h"
#include "core/money/money.h"
#include "core/utils/dates.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

// One line of a journal entry as typed into the manual entry dialog.
struct ManualEntryLine {
    std::optional<std::string> account;
    QString debit;
    QString credit;

    // A line with an account or any amount text counts; the rest are ignored.
    bool used() const;
};

// What the manual entry dialog posts and shows: the typed lines read as amounts
// (text that does not read counts as zero).
class ManualEntry {
public:
    static Money amountOf(const QString& text);
    static Money totalDebit(const std::vector<ManualEntryLine>& lines);
    static Money totalCredit(const std::vector<ManualEntryLine>& lines);
    // The entry of the used lines; raises AppException when one of them has no account.
    static JournalEntryDraft draft(const Date& date, const QString& description,
                                   const std::vector<ManualEntryLine>& lines);
};
