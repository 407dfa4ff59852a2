/*
 * Checks how stored rate rows become the rates used for pay. The first tests pass rows straight to
 * the parser and cover text, numbers, nulls and unreadable values. The later ones save rows in the
 * database and ask for the rates on a given date, on top of the bands, rebate and ENPF rates that
 * the fixture already holds.
 */
#include "payroll_fixture.h"

#include "core/payroll/paye_rates.h"
#include "core/utils/fernhollow_exception.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Row band(SqlValue from, SqlValue to, SqlValue rate) {
    return {{"kind", "paye_bracket"}, {"band_from", from}, {"band_to", to}, {"rate", rate}};
}

Row single(const char* kind, const char* column, SqlValue value) {
    return {{"kind", kind}, {column, value}};
}

// Values may be numbers or text with spaces around it, a null upper limit leaves the band open,
// and a kind the parser does not know is passed over.
TEST(PayeRates, ReadsEveryKind) {
    const PayeRates rates = PayeRates::fromRows(
        {band("0", "100", "0"), band(" 100 ", nullptr, "12.5"), single("paye_rebate", "fixed_amount", "8"),
         single("enpf_employee", "rate", "5"), single("enpf_employer", "rate", 6),
         single("enpf_ceiling", "fixed_amount", "1000"), single("medical_aid", "rate", "99")});
    ASSERT_EQ(rates.brackets.size(), 2u);
    EXPECT_EQ(rates.brackets[0].toAmount, 100);
    EXPECT_EQ(rates.brackets[1].fromAmount, 100);
    EXPECT_FALSE(rates.brackets[1].toAmount);
    EXPECT_EQ(rates.brackets[1].ratePercent, 12.5);
    EXPECT_EQ(rates.annualRebate, 8);
    EXPECT_EQ(rates.enpfEmployeePercent, 5);
    EXPECT_EQ(rates.enpfEmployerPercent, 6);
    EXPECT_EQ(rates.enpfMonthlyCeiling, 1000);
}

// Values that are empty, unreadable or not finite fall back to 0, or to no limit for a band's end
// and the ceiling. For a kind that may appear only once, the last row decides: the final ceiling
// row removes the 10 set before it.
TEST(PayeRates, MissingValuesHaveTheirDefaults) {
    const PayeRates rates = PayeRates::fromRows(
        {band(nullptr, "", "abc"), single("paye_rebate", "fixed_amount", "8"),
         single("paye_rebate", "fixed_amount", nullptr), single("enpf_employee", "rate", "nan"),
         single("enpf_employer", "rate", "-inf"), single("enpf_ceiling", "fixed_amount", "10"),
         single("enpf_ceiling", "fixed_amount", "Infinity")});
    ASSERT_EQ(rates.brackets.size(), 1u);
    EXPECT_EQ(rates.brackets[0].fromAmount, 0);
    EXPECT_FALSE(rates.brackets[0].toAmount);
    EXPECT_EQ(rates.brackets[0].ratePercent, 0);
    // The later rebate row wins although it holds nothing.
    EXPECT_EQ(rates.annualRebate, 0);
    EXPECT_EQ(rates.enpfEmployeePercent, 0);
    EXPECT_EQ(rates.enpfEmployerPercent, 0);
    EXPECT_FALSE(rates.enpfMonthlyCeiling);
}

// Unlike a bad rate, a bad band limit must raise, since a guessed limit would tax the wrong slice
// of income. A thousands comma is enough to make it unreadable.
TEST(PayeRates, UnreadableBandLimitIsRefused) {
    for (const Row& row : {band("0", "1,000", "10"), band("abc", nullptr, "10"), band("0", "inf", "10"),
                           band("NaN", "100", "10")}) {
        try {
            PayeRates::fromRows({row});
            ADD_FAILURE() << row.dump();
        } catch (const FernhollowException& e) {
            EXPECT_STREQ(e.what(), "Check the PAYE tax bands under Payroll > Statutory rates.");
        }
    }
}

class RatesForTest : public PayrollFixture {};

// Both end dates are inclusive: the ENPF rate of 7 starts on the very pay date asked for, and the
// rebate of 99 still holds on its last day.
TEST_F(RatesForTest, OnlyRowsInForceOnThePayDate) {
    rate("paye_bracket", "500", nullptr, "30", nullptr, "2026-04-01");
    rate("paye_rebate", nullptr, nullptr, nullptr, "99", "2019-01-01", "2025-12-31");
    rate("enpf_employee", nullptr, nullptr, "7", nullptr, "2026-03-25");

    const PayeRates march = payroll.ratesFor(dates::fromYmd(2026, 3, 25));
    EXPECT_EQ(march.brackets.size(), 3u);
    EXPECT_EQ(march.annualRebate, 8);
    EXPECT_EQ(march.enpfEmployeePercent, 7);

    const PayeRates april = payroll.ratesFor(dates::fromYmd(2026, 4, 1));
    EXPECT_EQ(april.brackets.size(), 4u);

    const PayeRates old = payroll.ratesFor(dates::fromYmd(2025, 12, 31));
    EXPECT_EQ(old.annualRebate, 99);
    EXPECT_EQ(old.enpfEmployeePercent, 5);

    EXPECT_TRUE(payroll.ratesFor(dates::fromYmd(2019, 12, 31)).brackets.empty());
}

TEST_F(RatesForTest, DeletedRowsDoNotApply) {
    const std::string rebate = rate("paye_rebate", nullptr, nullptr, nullptr, "50");
    store().softDelete("statutory_rates", rebate);
    EXPECT_EQ(payroll.ratesFor(dates::fromYmd(2026, 3, 25)).annualRebate, 8);
}

} // namespace
