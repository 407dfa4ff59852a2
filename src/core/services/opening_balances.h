#pragma once

#include "core/database/local_store.h"
#include "core/money/money.h"
#include "core/utils/dates.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What is still open of a contact's opening balance: the opening entry's line on the
// control account (less its reversal), less the money paid on account, that is the part
// of the contact's payments that no document took.
struct OpeningBalance {
    std::string contactId;
    std::optional<std::string> contactName;
    // "1100" for what a customer owed, "2000" for what was owed to a supplier.
    std::string accountCode;
    Date openedOn;
    // Positive when the contact owes the business, negative when the business owes it.
    Money owed;
};

class OpeningBalances {
public:
    explicit OpeningBalances(LocalStore& store) : _store(store) {}

    // The open ones as they stood on `asAt`, or as they stand now when none is given;
    // of the contacts named in `contactIds` (every contact when none).
    std::vector<OpeningBalance> open(const std::optional<Date>& asAt = std::nullopt,
                                     const std::optional<std::vector<std::string>>& contactIds = std::nullopt);

private:
    std::vector<OpeningBalance> posted(const std::optional<Date>& asAt,
                                       const std::optional<std::vector<std::string>>& contactIds);
    // By contact id and direction ("in", "out"): what payments left unallocated.
    std::map<std::pair<std::string, std::string>, Money> paidOnAccount(const std::optional<Date>& asAt,
                                                                       const std::vector<OpeningBalance>& balances);

    LocalStore& _store;
};
