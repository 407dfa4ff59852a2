#pragma once

#include "core/accounting/money.h"
#include "core/database/local_store.h"
#include "core/utils/dates.h"

#include <string>
#include <vector>

struct TrialBalanceLine {
    std::string accountId;
    std::string code;
    std::string name;
    std::string type;
    Money debit;
    Money credit;
};

struct TrialBalance {
    explicit TrialBalance(std::vector<TrialBalanceLine> balanceLines);

    std::vector<TrialBalanceLine> lines;
    Money totalDebit;
    Money totalCredit;
    bool balanced() const { return totalDebit == totalCredit; }
};

// Balances read straight from the journal.
class LedgerRepository {
public:
    explicit LedgerRepository(LocalStore& store) : _store(store) {}

    // Debits minus credits of the account over every entry dated on or before `asAt`.
    Money accountBalance(const std::string& accountId, const Date& asAt);
    TrialBalance trialBalance(const Date& asAt);

private:
    LocalStore& _store;
};
