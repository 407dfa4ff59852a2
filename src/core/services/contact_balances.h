#pragma once

#include "core/database/local_store.h"
#include "core/money/money.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// What each contact owes or is owed now: its open invoices, debit notes and bills, and
// what is still open of its opening balance.
class ContactBalances {
public:
    explicit ContactBalances(LocalStore& store) : _store(store) {}

    // By contact id, positive when the contact owes the business, negative when the
    // business owes it; of the contacts named (every contact when none). A contact that
    // owes nothing either way has no entry.
    std::map<std::string, Money> of(const std::optional<std::vector<std::string>>& contactIds = std::nullopt);

private:
    LocalStore& _store;
};
