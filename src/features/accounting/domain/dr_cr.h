#pragma once

#include "core/money/money.h"
#include "core/utils/currency_format.h"

#include <string>

// A ledger balance for display: "1,250.00 Dr" for a debit balance, "80.00 Cr" for a
// credit one, and the bare zero amount for none.
std::string drCr(const CurrencyFormat& format, Money amount);
