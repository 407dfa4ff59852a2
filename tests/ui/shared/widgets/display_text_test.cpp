/*
 * Checks the functions that turn failures, dates and long text into what the screen shows, mostly
 * through tables of input and expected output. Cleaning strips known prefixes from an error, while
 * the banner for a failed state keeps them. Time stamps marked as UTC depend on the computer's
 * zone, so one fixture changes that zone for the whole process and restores it afterwards. Cut
 * text is measured with the font in use, so no expectation rests on a fixed pixel width.
 */
#include "shared/widgets/async_state.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/display_text.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace {

// The prefixes are tried once each in the order Exception, Bad state, FormatException. In "Bad
// state: Exception: ..." the first is not at the start when its turn comes, so only "Bad state: "
// goes and "Exception: " stays. Case matters, and a prefix further inside the text is left alone.
TEST(CleanError, RemovesEachPrefixOnceInOrderAtTheStart) {
    const struct {
        const char* text;
        const char* cleaned;
    } cases[] = {
        {"Exception: Bad state: The year is closed.", "The year is closed."},
        {"Bad state: Exception: The year is closed.", "Exception: The year is closed."},
        {"Exception: ", ""},
        {"Exception: Exception: Twice", "Exception: Twice"},
        {"FormatException: Not a number", "Not a number"},
        {"Exception: Bad state: FormatException: All three", "All three"},
        {"FormatException: Bad state: Out of order", "Bad state: Out of order"},
        {"Failed. Exception: inside", "Failed. Exception: inside"},
        {"exception: lower case", "exception: lower case"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cleanError(QString(c.text)), c.cleaned) << c.text;
}

TEST(CleanError, TakesTheTextOfAnyFailure) {
    const std::runtime_error error("Exception: The name is taken.");
    EXPECT_EQ(cleanError(error), "The name is taken.");
    EXPECT_EQ(cleanError(std::make_exception_ptr(error)), "The name is taken.");
    // A thrown number carries no message, so a fixed text stands in for it.
    EXPECT_EQ(cleanError(std::make_exception_ptr(42)), "Unknown error");
}

TEST(ErrorStateBanner, ShowsTheErrorsOwnTextUncleaned) {
    const std::unique_ptr<ErrorBanner> banner(
        errorStateBanner(std::make_exception_ptr(std::runtime_error("Exception: Database is locked"))));
    EXPECT_EQ(banner->text(), "Exception: Database is locked");
    const std::unique_ptr<ErrorBanner> unknown(errorStateBanner(std::make_exception_ptr(7)));
    EXPECT_EQ(unknown->text(), "Unknown error");
}

// Text that is no real date comes back unchanged, even when it has the right shape, as 2024-02-30
// does. A time of day is dropped, not rounded: a millisecond before midnight on 31 December is
// still that day.
TEST(FmtDate, ShowsIsoDatesAndLeavesOtherTextAlone) {
    const struct {
        std::optional<QString> text;
        const char* shown;
    } cases[] = {
        {std::nullopt, ""},
        {QString(""), ""},
        {QString("31/12/2024"), "31/12/2024"},
        {QString("2024-02-30"), "2024-02-30"},
        {QString("yesterday"), "yesterday"},
        {QString("2024-03-05"), "5 Mar 2024"},
        {QString("2024-12-31T23:59:59.999"), "31 Dec 2024"},
        {QString("2024-11-09 08:00"), "9 Nov 2024"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fmtDate(c.text), c.shown) << c.text.value_or("(none)").toStdString();
    EXPECT_EQ(fmtDate(std::optional<std::string>("2024-03-05")), "5 Mar 2024");
    EXPECT_EQ(fmtDate(std::optional<std::string>()), "");
    EXPECT_EQ(fmtDate("2024-07-14"), "14 Jul 2024");
}

// Runs with the computer's zone set to Tonga (UTC+13) and puts the old zone back.
class FmtDateInTonga : public ::testing::Test {
protected:
    void SetUp() override {
        // The text is copied before the variable is overwritten, as the pointer may not stay valid
        // after that.
        if (const char* zone = std::getenv("TZ"))
            _saved = zone;
        setenv("TZ", "Pacific/Tongatapu", 1);
        // Makes the C library read the variable again; setting it alone need not change the zone
        // in use.
        tzset();
    }
    void TearDown() override {
        // The variable outlives the test, so one that was not set before is removed again.
        if (_saved)
            setenv("TZ", _saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> _saved;
};

// Thirteen hours on, 22:30 becomes 11:30 on 6 March, while 10:30 becomes 23:30, still on the 5th.
TEST_F(FmtDateInTonga, UtcStampLateInTheEveningFallsOnTheLocalDay) {
    EXPECT_EQ(fmtDate("2024-03-05T22:30:00.000Z"), "6 Mar 2024");
    EXPECT_EQ(fmtDate("2024-03-05T10:30:00.000Z"), "5 Mar 2024");
    // A plain date is a calendar day, never shifted by the zone.
    EXPECT_EQ(fmtDate("2024-03-05"), "5 Mar 2024");
}

TEST(IsoDate, WritesMonthAndDayInTwoDigits) {
    EXPECT_EQ(isoDate(QDate(2024, 3, 5)), "2024-03-05");
    EXPECT_EQ(isoDate(QDate(2024, 12, 31)), "2024-12-31");
}

} // namespace

// A number, a code or a date that does not fit whole goes with the rest of the cut.
TEST(ElidedAtEnd, NeverCutsInsideANumberACodeOrADate) {
    const QFontMetrics metrics{QFont()};
    const QString ellipsis(QChar(0x2026));
    const struct {
        const char* text;
        const char* roomFor; // the width is that of this text and an ellipsis
        const char* shown;
    } cases[] = {
        {"Customers owe 15,550,566.88", "Customers owe 15,550,566.", "Customers owe \u2026"},
        {"Salaries paid 2026-11-01 to 2026-11-30", "Salaries paid 2026-11-0", "Salaries paid \u2026"},
        {"Bill BILL-00002", "Bill BILL-0", "Bill \u2026"},
        {"INV-00003  -  18 Dec 2026", "INV-00003  -  18 Dec 2", "INV-00003  -  \u2026"},
        {"Roofing of the Millbank warehouse", "Roofing of the Mill", "Roofing of the Mill\u2026"},
        {"Total 1,250.00", "Total 1,250.00", "Total 1,250.00"},
    };
    for (const auto& c : cases) {
        // The width has room for the partial text, the ellipsis and one spare pixel. "Bill BILL-0"
        // would fit, but the cut would fall inside the code, so all of the code goes. An ordinary
        // word may be cut, as "Millbank" is after "Mill".
        const int width = metrics.horizontalAdvance(QString(c.roomFor) + ellipsis) + 1;
        EXPECT_EQ(elidedAtEnd(metrics, c.text, width).toStdString(), c.shown);
    }
}
