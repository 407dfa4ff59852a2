#pragma once

#include "core/money/money.h"
#include "core/utils/dates.h"

#include <optional>
#include <string>
#include <vector>

struct JournalLineDraft {
    std::string accountId;
    Money debit;
    Money credit;
    std::optional<std::string> memo;
    std::optional<std::string> contactId;

    // The same line with debit and credit exchanged.
    JournalLineDraft swapped() const;
};

// An entry as callers build it, before the journal checks and numbers it.
struct JournalEntryDraft {
    Date date;
    std::vector<JournalLineDraft> lines;
    std::optional<std::string> memo;
    std::string sourceType = "manual";
    std::optional<std::string> sourceId;
    std::optional<std::string> reversesId;

    // Every reason the entry may not be posted; empty when it may.
    std::vector<std::string> validate() const;
    Money totalDebit() const;
    Money totalCredit() const;
    bool isBalanced() const { return totalDebit() == totalCredit(); }

    // The mirror entry that cancels this one.
    JournalEntryDraft reversed(Date reversalDate, std::optional<std::string> reversalMemo,
                               std::optional<std::string> reversedEntryId) const;
};
