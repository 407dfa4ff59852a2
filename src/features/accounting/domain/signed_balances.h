#pragma once

#include "core/accounting/ledger_repository.h"
#include "core/money/money.h"

#include <map>
#include <string>

// Each account's balance from one trial balance, signed so that a balance on the
// account's own side is positive: debit minus credit for assets and expenses, credit
// minus debit for the rest.
std::map<std::string, Money> signedBalances(const TrialBalance& trialBalance);
