#pragma once

#include "core/money/money.h"
#include "core/utils/app_currency.h"

#include <string>
#include <string_view>

// Amounts as the user reads them: the currency symbol, digits grouped in threes and
// the business's number of decimals. Worked out on the count of hundredths, so no
// amount is ever rounded through a floating-point number.
class CurrencyFormat {
public:
    explicit CurrencyFormat(AppCurrency currency = AppCurrency::szl, int decimalPlaces = 2);

    AppCurrency currency() const { return _currency; }
    int decimalPlaces() const { return _decimalPlaces; }

    // "E 12,345.67", "-E 5.00"; fewer than two decimals round halves away from zero.
    std::string format(Money amount, bool symbol = true) const;
    // An amount stored as decimal text; text that is no amount shows as zero.
    std::string formatString(std::string_view text, bool symbol = true) const;

private:
    AppCurrency _currency;
    int _decimalPlaces;
};
