#pragma once

#include "core/database/local_store.h"
#include "core/money/money.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// What each contact owes or is owed now: its open invoices, debit notes and bills, and
// the items on its account (what is still open of its opening balance, its open credit
// notes and money it has on account), which is what its control accounts hold for it.
// Every screen that shows what a contact owes reads it here or in the aging.
class ContactBalances {
public:
    explicit ContactBalances(LocalStore& store) : _store(store) {}

    // By contact id, positive when the contact owes the business, negative when the
    // business owes it; of the contacts named (every contact when none). A contact that
    // owes nothing either way has no entry.
    std::map<std::string, Money> of(const std::optional<std::vector<std::string>>& contactIds = std::nullopt);
    // What all customers owe now on receivables, or the business owes all suppliers on
    // payables (positive when owed that way).
    Money total(bool receivables);

private:
    // The live open invoices, debit notes and bills summed by contact (unless `byContact`
    // is false) and type: "t" the totals and "p" the paid amounts, in hundredths.
    Rows openDocuments(const std::optional<std::vector<std::string>>& contactIds, bool byContact = true);

    LocalStore& _store;
};
