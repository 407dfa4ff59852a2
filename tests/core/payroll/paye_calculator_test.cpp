/*
 * Checks the pure pay arithmetic with small made-up rates, without a database. Amounts of pay go
 * in and come out in whole cents, while the rates hold whole currency units and percentages. One
 * period's pay is scaled up to a year, taxed band by band, reduced by the rebate and divided back
 * over the periods; the ENPF shares are worked out apart from that, on the pensionable amount.
 */
#include "core/payroll/paye_calculator.h"

#include <gtest/gtest.h>

namespace {

// The bands are out of order on purpose for the tests: the result must not depend on the order in
// which they are given.
PayeRates exampleRates() {
    PayeRates rates;
    rates.brackets = {{200, std::nullopt, 20}, {0, 100, 0}, {100, 200, 10}};
    rates.annualRebate = 8;
    rates.enpfEmployeePercent = 5;
    rates.enpfEmployerPercent = 5;
    rates.enpfMonthlyCeiling = 10;
    return rates;
}

struct PayCase {
    const char* name;
    std::int64_t pensionable;
    std::int64_t taxable;
    int periods;
    PayBreakdown expected;
};

// GoogleTest finds this by the parameter's type and shows the case name instead of the raw bytes.
void PrintTo(const PayCase& c, std::ostream* os) {
    *os << c.name;
}

class PayeCalculatorCases : public ::testing::TestWithParam<PayCase> {};

TEST_P(PayeCalculatorCases, WorksOutOnePeriod) {
    const PayCase& c = GetParam();
    const PayBreakdown got = PayeCalculator::calculate(c.pensionable, c.taxable, c.periods, exampleRates());
    EXPECT_EQ(got.taxableCents, c.expected.taxableCents);
    EXPECT_EQ(got.payeCents, c.expected.payeCents);
    EXPECT_EQ(got.enpfEmployeeCents, c.expected.enpfEmployeeCents);
    EXPECT_EQ(got.enpfEmployerCents, c.expected.enpfEmployerCents);
}

INSTANTIATE_TEST_SUITE_P(
    ExampleRates, PayeCalculatorCases,
    ::testing::Values(
        // 300.00 a year: 0 + 10.00 + 20.00 tax, less 8.00, over 12 is 1.8333; ENPF capped at 10.00.
        PayCase{"MonthlyWorkedExample", 2500, 2500, 12, {2500, 183, 50, 50}},
        // Period ceiling 10.00 x 12 / 52 = 2.3077 -> 231 cents; 5 % is 11.55 -> 12.
        PayCase{"WeeklyCeiling", 2500, 2500, 52, {2500, 427, 12, 12}},
        // Ceiling 12000 / 26 = 461.5 -> 462 cents; 5 % is 23.1 -> 23.
        PayCase{"FortnightlyCeiling", 1000, 1000, 26, {1000, 54, 23, 23}},
        PayCase{"BelowCeilingAndFirstBand", 800, 800, 12, {800, 0, 40, 40}},
        // Yearly tax 0.80 is smaller than the rebate: no negative PAYE.
        PayCase{"RebateLargerThanTax", 900, 900, 12, {900, 0, 45, 45}},
        PayCase{"NegativeTaxableClampedToZero", 400, -200, 12, {0, 0, 20, 20}},
        PayCase{"ENPFDoesNotReducePAYE", 0, 2500, 12, {2500, 183, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A ceiling that is absent, zero or negative means no cap: 5 % of 100.00 is 500 cents, where the
// ceiling of 10.00 would give 50.
TEST(PayeCalculator, CeilingOnlyWhenAboveZero) {
    for (const std::optional<double> ceiling :
         {std::optional<double>(), std::optional(0.0), std::optional(-5.0)}) {
        PayeRates rates = exampleRates();
        rates.enpfMonthlyCeiling = ceiling;
        const PayBreakdown got = PayeCalculator::calculate(10000, 0, 12, rates);
        EXPECT_EQ(got.enpfEmployeeCents, 500);
        EXPECT_EQ(got.enpfEmployerCents, 500);
    }
}

TEST(PayeCalculator, BandTaxPerSliceOfIncome) {
    const auto bands = exampleRates().brackets;
    EXPECT_EQ(PayeCalculator::annualTaxCents(bands, 0), 0);
    // Income exactly at a band's start pays nothing in that band.
    EXPECT_EQ(PayeCalculator::annualTaxCents(bands, 10000), 0);
    EXPECT_EQ(PayeCalculator::annualTaxCents(bands, 20000), 1000);
    // The tax is rounded to whole cents: one cent into the 20 % band adds 0.2 and vanishes, three
    // cents add 0.6 and round up to 1.
    EXPECT_EQ(PayeCalculator::annualTaxCents(bands, 20001), 1000);
    EXPECT_EQ(PayeCalculator::annualTaxCents(bands, 20003), 1001);
    EXPECT_EQ(PayeCalculator::annualTaxCents(bands, 30000), 3000);
    EXPECT_EQ(PayeCalculator::annualTaxCents({}, 30000), 0);
    // The caller's order is left alone.
    EXPECT_EQ(bands.front().fromAmount, 200);
}

TEST(PayeCalculator, OverlappingBandsEachTaxTheirOwnSlice) {
    // An old and a new band set in force together are applied together.
    const std::vector<PayeBracket> bands = {{0, 100, 10}, {0, std::nullopt, 10}};
    // The first band taxes only its 100.00, giving 1000 cents; the open one taxes all 300.00,
    // giving 3000.
    EXPECT_EQ(PayeCalculator::annualTaxCents(bands, 30000), 1000 + 3000);
}

} // namespace
