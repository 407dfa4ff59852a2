/*
 * Folds the trial balance lines into a map by account: an income account with debit 20 and credit
 * 500 nets -480 and is stored as 480.
 */
#include "features/accounting/domain/signed_balances.h"

#include "features/accounting/domain/account_kinds.h"

std::map<std::string, Money> signedBalances(const TrialBalance& trialBalance) {
    std::map<std::string, Money> balances;
    for (const TrialBalanceLine& line : trialBalance.lines) {
        const Money net = line.debit - line.credit;
        balances[line.accountId] += AccountKinds::debitNatured(line.type) ? net : -net;
    }
    return balances;
}
