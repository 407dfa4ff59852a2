/*
 * Works out one period's tax by scaling its income to a year, taxing that band by band, taking off
 * the yearly rebate and dividing the rest back over the periods. Contributions are a percentage of
 * the period's pensionable pay, capped first. Nothing is stored between calls.
 */
#include "core/payroll/paye_calculator.h"

#include <algorithm>
#include <cmath>

namespace {

std::int64_t rounded(double value) {
    return std::llround(value);
}

constexpr std::int64_t noUpperLimit = std::int64_t{1} << 60;

} // namespace

PayBreakdown PayeCalculator::calculate(std::int64_t pensionableCents, std::int64_t taxableCents,
                                       int periodsPerYear, const PayeRates& rates) {
    const auto n = static_cast<double>(periodsPerYear);
    if (rates.enpfMonthlyCeiling && *rates.enpfMonthlyCeiling > 0) {
        // The monthly ceiling is spread over the year: 3000 with 26 periods gives 3600000 / 26, so
        // 138462 cents.
        const std::int64_t periodCeiling = rounded(((*rates.enpfMonthlyCeiling * 100) * 12) / n);
        pensionableCents = std::min(pensionableCents, periodCeiling);
    }
    const auto pensionable = static_cast<double>(pensionableCents);

    PayBreakdown result;
    result.enpfEmployeeCents = rounded((rates.enpfEmployeePercent / 100) * pensionable);
    result.enpfEmployerCents = rounded(pensionable * (rates.enpfEmployerPercent / 100));
    result.taxableCents = std::max<std::int64_t>(taxableCents, 0);

    const std::int64_t yearlyTax = annualTaxCents(rates.brackets, result.taxableCents * periodsPerYear);
    const std::int64_t yearlyRebate = rounded(rates.annualRebate * 100);
    result.payeCents = rounded(static_cast<double>(std::max<std::int64_t>(yearlyTax - yearlyRebate, 0)) / n);
    return result;
}

// Each band taxes only its own slice. With 0% up to 10000 and 20% above, 15000.00 is taxed on
// 5000.00 and gives 100000 cents. Sorting lets the loop stop at the first band above the income.
std::int64_t PayeCalculator::annualTaxCents(const std::vector<PayeBracket>& brackets,
                                            std::int64_t yearlyIncomeCents) {
    std::vector<PayeBracket> sorted = brackets;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const PayeBracket& a, const PayeBracket& b) { return a.fromAmount < b.fromAmount; });
    double tax = 0;
    for (const PayeBracket& band : sorted) {
        const std::int64_t from = rounded(band.fromAmount * 100);
        const std::int64_t to = band.toAmount ? rounded(*band.toAmount * 100) : noUpperLimit;
        if (yearlyIncomeCents <= from)
            break;
        tax += static_cast<double>(std::min(yearlyIncomeCents, to) - from) * (band.ratePercent / 100);
    }
    return rounded(tax);
}
