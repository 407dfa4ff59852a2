#pragma once

#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/money/money.h"
#include "core/database/local_store.h"
#include "core/services/rec_line.h"
#include "core/utils/dates.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

struct NewBankAccount {
    std::optional<std::string> accountNumber;
    Date date;
    std::optional<std::string> bankName;
    std::string name;
    Money openingBalance;
};

// Bank accounts, each tied to its own asset account, and their reconciliation against
// bank statements. Reconciling records which journal lines a statement covered and
// changes nothing in the journal.
class BankService {
public:
    BankService(LocalStore& store, AccountService& accounts, JournalService& journal,
                std::optional<std::string> userId)
        : _store(store), _accounts(accounts), _journal(journal), _userId(std::move(userId)) {}

    // Ties the new bank account to 1010 while that is free, else to a new account from 1011 on,
    // and posts its opening balance against opening-balances equity.
    Row addBankAccount(const NewBankAccount& account);
    // The bank's ledger lines up to the statement date that no completed reconciliation cleared.
    std::vector<RecLine> uncleared(const std::string& bankAccountId, const Date& statementDate);
    // What the cleared and ticked lines leave unexplained of the closing balance.
    Money difference(const std::string& bankAccountId, Money closingBalance,
                     const std::vector<RecLine>& ticked);
    // Stores a completed reconciliation; refused while anything is unexplained.
    Row save(const std::string& bankAccountId, Money closingBalance, const Date& statementDate,
             const std::vector<RecLine>& ticked);

private:
    Row liveBankAccount(const std::string& bankAccountId);
    std::string ledgerAccountFor(const std::string& name);
    void postOpeningBalance(const Row& bankAccount, const NewBankAccount& account);
    std::set<std::string> _alreadyCleared(const std::string& bankAccountId);

    LocalStore& _store;
    AccountService& _accounts;
    JournalService& _journal;
    std::optional<std::string> _userId;
};
