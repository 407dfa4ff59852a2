/*
 * Pins down the fixed-point arithmetic of Money, which counts hundredths, and Qty, which counts
 * ten-thousandths, both in 64-bit integers. The tests go from parsing and printing through
 * rounding to the edges of the range, where a result that does not fit must raise a
 * FormatException and never wrap. Many cases compare raw counts, so a rounding error of one unit
 * shows up.
 */
#include "core/money/money.h"
#include "core/utils/format_exception.h"

#include "support/failure_message.h"
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

namespace {

struct ParseCase {
    const char* text;
    std::int64_t hundredths;
};

TEST(MoneyTest, ParsesTypedAndStoredText) {
    // Group commas and inner spaces are ignored, and the third decimal rounds half away from zero:
    // 1,234.565 gives 123457 and -0.005 gives -1, while 0.0049 gives 0. Empty text or a lone sign
    // counts as zero, not as an error.
    const ParseCase cases[] = {
        {"1,234.565", 123457}, {"-0.005", -1}, {"  -3.1  ", -310}, {"1 000.50", 100050}, {".5", 50},
        {"5.", 500},           {"1.9951", 200}, {"0.0049", 0},     {"", 0},              {"-", 0},
        {"- 5", -500},         {"+5", 500},     {"+", 0},          {"12", 1200},         {"0.995", 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Money::parse(c.text).count(), c.hundredths) << c.text;
}

TEST(MoneyTest, ParsesStoredValuesOfEveryKind) {
    EXPECT_EQ(Money::parse(nlohmann::ordered_json()).count(), 0);
    // A stored number means whole units, not hundredths, so 12 becomes a count of 1200.
    EXPECT_EQ(Money::parse(nlohmann::ordered_json(12)).count(), 1200);
    EXPECT_EQ(Money::parse(nlohmann::ordered_json(2.5)).count(), 250);
    EXPECT_EQ(Money::parse(nlohmann::ordered_json("7.25")).count(), 725);
}

TEST(MoneyTest, RejectsTextThatIsNoAmount) {
    // The last two texts are at the edge of the range: 92233720368547758.08 is one hundredth above
    // the largest amount, and -92233720368547758.075 is refused although it would round to the
    // smallest count.
    for (const char* text : {"1.2.3", "abc", "1e3", "+-1", "--1", "99999999999999999999",
                             "92233720368547758.08", "-92233720368547758.075"}) {
        try {
            Money::parse(text);
            ADD_FAILURE() << text;
        } catch (const FormatException& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Invalid money value: ") + text);
        }
        EXPECT_FALSE(Money::tryParse(text).has_value()) << text;
    }
    EXPECT_EQ(Money::tryParse("1.50")->count(), 150);
    EXPECT_EQ(Money::tryParse("92233720368547758.07")->count(), std::numeric_limits<std::int64_t>::max());
}

TEST(MoneyTest, DecimalStringAlwaysHasTwoDecimals) {
    EXPECT_EQ(Money(123457).toDecimalString(), "1234.57");
    // The whole part of this amount is zero and carries no sign, so the minus has to be printed
    // separately.
    EXPECT_EQ(Money(-5).toDecimalString(), "-0.05");
    EXPECT_EQ(Money(0).toDecimalString(), "0.00");
    EXPECT_EQ(Money(100).toDecimalString(), "1.00");
    EXPECT_EQ(Money(-123400).toString(), "-1234.00");
}

TEST(MoneyTest, PercentRoundsHalfAwayFromZero) {
    EXPECT_EQ(Money(100000).percent("15").count(), 15000);
    // 15 % of 33 is 4.95 and rounds to 5; the negative amount mirrors it.
    EXPECT_EQ(Money(33).percent("15").count(), 5);
    EXPECT_EQ(Money(-33).percent("15").count(), -5);
    EXPECT_EQ(Money(1999).percent("14.5").count(), 290);
    EXPECT_EQ(Money(12345).percent("7.5").count(), 926);
    EXPECT_EQ(Money(12345).percent("0").count(), 0);
    EXPECT_THROW(Money(100).percent("fifteen"), FormatException);
    // An empty rate is an error, unlike an empty amount, which parses as zero.
    EXPECT_THROW(Money(100).percent(""), FormatException);
}

TEST(MoneyTest, ProductsAndQuotientsWithQuantities) {
    // Qty(25000) is 2.5, so 1250 x 2.5 = 3125. Qty(50) is 0.005, and 100 x 0.005 = 0.5 rounds away
    // from zero to 1.
    EXPECT_EQ(Money(1250).timesQty(Qty(25000)).count(), 3125);
    EXPECT_EQ(Money(99).timesQty(Qty(3333)).count(), 33);
    EXPECT_EQ(Money(100).timesQty(Qty(50)).count(), 1);
    EXPECT_EQ(Money(-100).timesQty(Qty(50)).count(), -1);

    EXPECT_EQ(Money(10000).dividedByQty(Qty(30000)).count(), 3333);
    // 5 / 2 = 2.5 rounds to 3, and a minus on either side gives -3.
    EXPECT_EQ(Money(5).dividedByQty(Qty(20000)).count(), 3);
    EXPECT_EQ(Money(-5).dividedByQty(Qty(20000)).count(), -3);
    EXPECT_EQ(Money(5).dividedByQty(Qty(-20000)).count(), -3);
    EXPECT_EQ(Money(-11).dividedByQty(Qty(100000)).count(), -1);
    // Dividing by a zero quantity gives zero and does not throw.
    EXPECT_EQ(Money(777).dividedByQty(Qty()).count(), 0);
}

TEST(MoneyTest, ArithmeticSumAndOrder) {
    EXPECT_EQ(Money::sum(std::vector<Money>{}), Money::zero());
    EXPECT_EQ(Money::sum(std::vector<Money>{Money(150), Money(-50), Money(1)}), Money(101));
    EXPECT_EQ((Money(5) - Money(8)).abs(), Money(3));
    EXPECT_EQ(-Money(5), Money(-5));
    EXPECT_LT(Money(-1), Money(0));
    static_assert(!std::is_convertible_v<Qty, Money>, "an amount is never a quantity");
}

TEST(MoneyTest, ArithmeticPastTheRangeIsRefusedInsteadOfWrapping) {
    const Money largest(std::numeric_limits<std::int64_t>::max());
    const Money smallest(std::numeric_limits<std::int64_t>::min());
    // The sum of a range fails although its final result, 1, would fit, because the running total
    // overflows at the second amount. Dividing by Qty(5000), which is 0.5, doubles the amount, and
    // dividing the smallest by -1 has no 64-bit result.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"sum", [&] { (void)(largest + Money(1)); }},
        {"difference", [&] { (void)(smallest - Money(1)); }},
        {"negation", [&] { (void)-smallest; }},
        {"magnitude", [&] { (void)smallest.abs(); }},
        {"add in place", [&] { Money total = largest; total += Money(1); }},
        {"subtract in place", [&] { Money total = smallest; total -= Money(1); }},
        {"sum of a range", [&] { (void)Money::sum(std::vector<Money>{largest, Money(1), -largest}); }},
        {"whole units", [&] { (void)Money::units(std::numeric_limits<std::int64_t>::max() / 10); }},
        {"times a quantity", [&] { (void)largest.timesQty(Qty::units(2)); }},
        {"by a quantity", [&] { (void)largest.dividedByQty(Qty(5000)); }},
        {"by a negative quantity", [&] { (void)smallest.dividedByQty(Qty(-10000)); }},
        {"stored whole units", [&] { (void)Money::parse(nlohmann::ordered_json(std::int64_t{1} << 62)); }},
    };
    for (const auto& [name, body] : cases)
        EXPECT_EQ(messageOf<FormatException>(body), "The amount is too large.") << name;
}

TEST(MoneyTest, ProductsThatFitAreExactEvenWhenTheirIntermediateDoesNot) {
    // A quantity of 1 is stored as 10000, so the product before scaling down is about 9.2 x 10^20,
    // far above the 64-bit limit, though the result fits.
    EXPECT_EQ(Money::parse("922,337,203,685,477.59").timesQty(Qty::units(1)),
              Money::parse("922337203685477.59"));
    EXPECT_EQ(Money::parse("4,611,686,018,427,387.91").timesQty(Qty::units(2)),
              Money::parse("9223372036854775.82"));
    EXPECT_EQ(Money::parse("922,337,203,685,477.59").dividedByQty(Qty::units(1)),
              Money::parse("922337203685477.59"));
    // The count 9223372036854775 is above 2^53, where a double no longer holds every whole number.
    // A tenth of it ends in exactly one half and must round up.
    EXPECT_EQ(Money::parse("92,233,720,368,547.75").percent("10"), Money::parse("9223372036854.78"));
}

TEST(MoneyTest, PercentRefusesRatesThatAreNoFiniteNumberOrNegative) {
    for (const char* rate : {"NaN", "nan", "inf", "-inf", "Infinity", "1e300", " nan ", "-15", "-0.01"})
        EXPECT_EQ(messageOf<FormatException>([&] { (void)Money(10000).percent(rate); }), std::string("Invalid rate: ") + rate);
    // The rate itself is acceptable here; it is the doubled amount that does not fit, and this is
    // still reported as an invalid rate.
    EXPECT_EQ(messageOf<FormatException>([] { (void)Money(std::numeric_limits<std::int64_t>::max()).percent("200"); }),
              "Invalid rate: 200");
    EXPECT_EQ(Money(std::numeric_limits<std::int64_t>::max()).percent("100").count(),
              std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Money(-10000).percent("15"), Money(-1500));
    EXPECT_EQ(messageOf<FormatException>([] { Money::checkRate("-15"); }), "Invalid rate: -15");
    EXPECT_NO_THROW(Money::checkRate("0"));
}

TEST(MoneyTest, TheMostNegativeCountStillPrints) {
    // The smallest count has no positive counterpart in 64 bits, so printing cannot go through
    // abs(), which throws for it.
    EXPECT_EQ(Money(std::numeric_limits<std::int64_t>::min()).toDecimalString(), "-92233720368547758.08");
    EXPECT_EQ(Qty(std::numeric_limits<std::int64_t>::min()).toString(), "-922337203685477.5808");
}

TEST(MoneyTest, OnlyAmountsUpToTheEntryLimitAreEnterable) {
    // The limit is inclusive and the same for both signs. It is far below what parse accepts, so
    // text can parse and still not be enterable.
    const std::pair<const char*, bool> cases[] = {
        {"999,999,999,999.99", true}, {"-999,999,999,999.99", true}, {"1,000,000,000,000.00", false},
        {"-1,000,000,000,000.00", false}, {"0", true},
    };
    for (const auto& [text, enterable] : cases)
        EXPECT_EQ(Money::parse(text).isEnterable(), enterable) << text;
}

TEST(QtyTest, ParsesAndPrints) {
    // The fifth decimal rounds half away from zero: 0.00005 gives 1 and -1.23456 gives -12346.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"2.5", 25000}, {"1,000", 10000000}, {"0.00005", 1}, {"-1.23456", -12346}, {" 3 ", 30000}, {"", 0}};
    for (const auto& [text, count] : cases)
        EXPECT_EQ(Qty::parse(text).count(), count) << text;
    EXPECT_EQ(Qty::parse(nlohmann::ordered_json(3)).count(), 30000);
    EXPECT_EQ(Qty::parse(nlohmann::ordered_json(3)).toString(), "3");

    // Spaces around a quantity are accepted, but one between digits is refused, unlike in Money.
    for (const char* text : {"1 000", "2.5.1", "x"}) {
        try {
            Qty::parse(text);
            ADD_FAILURE() << text;
        } catch (const FormatException& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Invalid quantity: ") + text);
        }
        EXPECT_FALSE(Qty::tryParse(text).has_value());
    }

    // Trailing zeros are dropped, and the decimal point goes with them when nothing follows it.
    const std::pair<std::int64_t, const char*> forms[] = {
        {25000, "2.5"}, {20000, "2"}, {1, "0.0001"}, {-12346, "-1.2346"}, {0, "0"}};
    for (const auto& [count, text] : forms)
        EXPECT_EQ(Qty(count).toString(), text);
}

TEST(QtyTest, ArithmeticPastTheRangeIsRefusedAndEntriesAreLimited) {
    const Qty largest(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(messageOf<FormatException>([&] { (void)(largest + Qty(1)); }), "The amount is too large.");
    // Subtracting 1 from -largest would still reach the smallest count, so it takes 2 to leave the
    // range.
    EXPECT_EQ(messageOf<FormatException>([&] { (void)(-largest - Qty(2)); }), "The amount is too large.");
    EXPECT_EQ(messageOf<FormatException>([&] { Qty total = largest; total += Qty(1); }), "The amount is too large.");
    EXPECT_EQ(messageOf<FormatException>([] { (void)Qty::units(std::numeric_limits<std::int64_t>::max() / 1000); }),
              "The amount is too large.");

    // 999,999,999.0001 is the smallest step above the limit that a quantity can hold.
    const std::pair<const char*, bool> cases[] = {
        {"999,999,999", true}, {"-999,999,999", true}, {"999,999,999.0001", false}, {"1,000,000,000", false}};
    for (const auto& [text, enterable] : cases)
        EXPECT_EQ(Qty::parse(text).isEnterable(), enterable) << text;
}

} // namespace
