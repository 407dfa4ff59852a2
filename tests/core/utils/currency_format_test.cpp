/*
 * Checks the way from a stored currency code to a currency, and from a whole count of hundredths
 * to display text. Formatting takes the currency and number of decimals from the formatter, the
 * amount from the call, and the symbol as an option of the call. Text amounts go through the same
 * layout after being read.
 */
#include "core/utils/app_currency.h"
#include "core/utils/currency_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(AppCurrencyTest, FromCodeMatchesTheExactCodeElseLilangeni) {
    EXPECT_EQ(AppCurrency::fromCode("ZAR"), AppCurrency::zar);
    EXPECT_EQ(AppCurrency::fromCode("SZL"), AppCurrency::szl);
    // The match is case-sensitive, and an unknown, empty or absent code falls back instead of
    // failing.
    for (const std::optional<std::string>& code :
         {std::optional<std::string>("zar"), std::optional<std::string>("USD"),
          std::optional<std::string>(""), std::optional<std::string>()})
        EXPECT_EQ(AppCurrency::fromCode(code), AppCurrency::szl) << code.value_or("(none)");
}

TEST(AppCurrencyTest, CodesSymbolsAndNames) {
    const AppCurrency szl = AppCurrency::szl;
    const AppCurrency zar = AppCurrency::zar;
    EXPECT_EQ(szl.code(), "SZL");
    EXPECT_EQ(szl.symbol(), "E");
    EXPECT_EQ(szl.displayName(), "Lilangeni");
    EXPECT_EQ(szl.label(), "SZL - Lilangeni (E)");
    EXPECT_EQ(zar.code(), "ZAR");
    EXPECT_EQ(zar.symbol(), "R");
    EXPECT_EQ(zar.displayName(), "South African Rand");
    EXPECT_EQ(zar.label(), "ZAR - South African Rand (R)");
    // The order of the list is part of what is checked, with the fallback currency first.
    EXPECT_EQ(AppCurrency::values()[0], AppCurrency::szl);
    EXPECT_EQ(AppCurrency::values()[1], AppCurrency::zar);
}

TEST(CurrencyFormatTest, FormatsFromTheCountOfHundredths) {
    // Halves round away from zero: 123450 is 1,234.50, which gives 1,235 without decimals, and its
    // negative gives -1,235, while 123449 stays at 1,234. The last two rows are the ends of the
    // 64-bit range; the lowest has no positive counterpart in that type, so its sign cannot be
    // dropped by plain negation.
    const struct {
        std::int64_t hundredths;
        int decimals;
        bool symbol;
        const char* text;
    } cases[] = {
        {1234567, 2, true, "E 12,345.67"},
        {-500, 2, true, "-E 5.00"},
        {0, 2, true, "E 0.00"},
        {1234567, 2, false, "12,345.67"},
        {-5, 2, true, "-E 0.05"},
        {123450, 3, true, "E 1,234.500"},
        {123450, 0, true, "E 1,235"},
        {123449, 0, true, "E 1,234"},
        {-123450, 0, true, "-E 1,235"},
        {123445, 1, true, "E 1,234.5"},
        {123455, 1, false, "1,234.6"},
        {99999, 0, false, "1,000"},
        {100000000, 2, false, "1,000,000.00"},
        {99999, 2, false, "999.99"},
        {std::numeric_limits<std::int64_t>::max(), 2, false, "92,233,720,368,547,758.07"},
        {std::numeric_limits<std::int64_t>::min(), 2, false, "-92,233,720,368,547,758.08"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CurrencyFormat(AppCurrency::szl, c.decimals).format(Money(c.hundredths), c.symbol), c.text)
            << c.hundredths << " with " << c.decimals << " decimals";
    // Without further arguments the formatter uses two decimals and shows the symbol, with the
    // minus sign ahead of it.
    EXPECT_EQ(CurrencyFormat(AppCurrency::zar).format(Money(-123456)), "-R 1,234.56");
}

TEST(CurrencyFormatTest, FormatStringReadsStoredTextAndShowsTheUnreadableAsZero) {
    const CurrencyFormat format;
    EXPECT_EQ(format.formatString("1234.5"), "E 1,234.50");
    EXPECT_EQ(format.formatString("-0.05"), "-E 0.05");
    EXPECT_EQ(format.formatString("abc"), "E 0.00");
    EXPECT_EQ(format.formatString("abc", false), "0.00");
}

} // namespace
