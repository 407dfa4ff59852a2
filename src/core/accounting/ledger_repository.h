#pragma once

#include "core/money/money.h"
#include "core/database/local_store.h"
#include "core/utils/dates.h"

#include <optional>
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

struct SumsOptions {
    // First date counted; none counts from the first entry.
    std::optional<Date> from;
    // Year-end closing entries count only when asked for.
    bool includeClosing = true;
};

// Balances read from the ledger totals, which the database keeps equal to the live lines
// of live entries, so a balance costs the number of accounts and months, not of lines.
class LedgerRepository {
public:
    explicit LedgerRepository(LocalStore& store) : _store(store) {}

    // Debits minus credits of the account over every entry dated on or before `asAt`.
    Money accountBalance(const std::string& accountId, const Date& asAt);
    TrialBalance trialBalance(const Date& asAt);
    // One row per account of the chart with a counted line dated up to `asAt`, by code:
    // its id, code, name, type and subtype, and the summed hundredths "d" and "c".
    Rows accountSums(const Date& asAt, const SumsOptions& options = {});

private:
    LocalStore& _store;
};
