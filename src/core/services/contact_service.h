#pragma once

#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/database/local_store.h"

#include <map>
#include <optional>
#include <string>

// Saves customers and suppliers with their opening balance, and tells what each owes.
class ContactService {
public:
    ContactService(LocalStore& store, AccountService& accounts, JournalService& journal,
                   std::optional<std::string> userId)
        : _store(store), _accounts(accounts), _journal(journal), _userId(std::move(userId)) {}

    // A new contact gets the opening balance, posted against opening-balances equity;
    // an existing one is saved as given.
    Row save(const Row& contact, Money openingBalance = Money());
    // By contact id: positive when the contact owes the business, negative when owed,
    // over open documents and the items on their accounts (`ContactBalances`).
    std::map<std::string, Money> balances();

private:
    bool isNew(const Row& contact);
    void postOpeningBalance(const Row& contact, Money openingBalance);

    LocalStore& _store;
    AccountService& _accounts;
    JournalService& _journal;
    std::optional<std::string> _userId;
};
