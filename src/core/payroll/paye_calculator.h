#pragma once

#include "core/payroll/paye_rates.h"

#include <cstdint>
#include <vector>

// One period's PAYE and ENPF in cents.
struct PayBreakdown {
    std::int64_t taxableCents = 0; // never below zero
    std::int64_t payeCents = 0;
    std::int64_t enpfEmployeeCents = 0;
    std::int64_t enpfEmployerCents = 0;
};

// The arithmetic of PAYE income tax and ENPF contributions. Works in real numbers in a
// fixed order and rounds to the cent with halves away from zero, so that every device
// gets the same cents.
class PayeCalculator {
public:
    PayeCalculator() = delete;

    static PayBreakdown calculate(std::int64_t pensionableCents, std::int64_t taxableCents,
                                  int periodsPerYear, const PayeRates& rates);
    static std::int64_t annualTaxCents(const std::vector<PayeBracket>& brackets,
                                       std::int64_t yearlyIncomeCents);
};
