#pragma once

#include "core/database/local_store.h"
#include "core/money/money.h"
#include "core/utils/dates.h"

#include <optional>
#include <string>
#include <vector>

// One amount that stands on a contact's control account besides its open invoices,
// debit notes and bills. With those documents, these items make up what the contact's
// statement closes on.
struct AccountItem {
    enum class Kind {
        // What is still open of the opening balance: the opening entry's line (less its
        // reversal) less the money paid on account that settled it.
        opening,
        // What no invoice took of a posted credit note.
        creditNote,
        // Money paid that no document and no opening balance took.
        onAccount,
    };
    Kind kind;
    std::string contactId;
    std::optional<std::string> contactName;
    // "1100" on receivables, "2000" on payables.
    std::string accountCode;
    bool isOn(bool receivables) const { return accountCode == (receivables ? "1100" : "2000"); }
    // The day it ages from: the opening entry's, the credit note's or the payment's.
    Date since;
    // Positive when the contact owes the business, negative when the business owes it.
    Money owed;
};

class AccountItems {
public:
    explicit AccountItems(LocalStore& store) : _store(store) {}

    // The open ones as they stood on `asAt`, or as they stand now when none is given;
    // of the contacts named in `contactIds` (every contact when none).
    std::vector<AccountItem> open(const std::optional<Date>& asAt = std::nullopt,
                                  const std::optional<std::vector<std::string>>& contactIds = std::nullopt);
    // How much of the contact's opening balance money paid now in the direction would
    // settle: money received what the contact owes, money paid what it is owed.
    Money openingToSettle(const std::string& contactId, bool incoming);

private:
    // What a payment left unallocated.
    struct Unallocated {
        std::string contactId;
        std::optional<std::string> contactName;
        bool incoming;
        Date paidOn;
        Money amount;
    };

    std::vector<AccountItem> openings(const std::optional<Date>& asAt,
                                      const std::optional<std::vector<std::string>>& contactIds);
    // Oldest first.
    std::vector<Unallocated> paidOnAccount(const std::optional<Date>& asAt,
                                           const std::optional<std::vector<std::string>>& contactIds);
    std::vector<AccountItem> creditNotes(const std::optional<Date>& asAt,
                                         const std::optional<std::vector<std::string>>& contactIds);

    LocalStore& _store;
};
