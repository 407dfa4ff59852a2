/*
 * Moves the sign of a balance into a suffix, so no minus is shown.
 */
#include "features/accounting/domain/dr_cr.h"

std::string drCr(const CurrencyFormat& format, Money amount) {
    if (amount.isZero())
        return format.format(amount, false);
    return format.format(amount.abs(), false) + (amount.isNegative() ? " Cr" : " Dr");
}
