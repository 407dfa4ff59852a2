#pragma once

#include "core/accounting/journal_entry_draft.h"
#include "core/money/money.h"
#include "core/utils/dates.h"

#include <QString>

#include <optional>
#include <string>

// What the quick entry dialog has chosen and typed.
struct QuickEntryInput {
    bool income = false;
    Money amount;
    Date date;
    std::optional<std::string> category;
    std::optional<std::string> cashAccount;
    QString description;
    QString reference;
};

// Other income debits the cash account and credits the category; an expense debits
// the category and credits the cash account. Raises AppException without both accounts.
JournalEntryDraft quickEntryDraft(const QuickEntryInput& input);
