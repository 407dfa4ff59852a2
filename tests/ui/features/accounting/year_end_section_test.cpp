/*
 * Checks when a fiscal year may be closed and what closing it does. The date rule is tested by
 * itself on pairs of dates. The section tests remove the years the business starts with and add
 * their own before the screen is built, then press the button, confirm in the dialog and read the
 * outcome from the stored status, the toast and the buttons.
 */
#include "features/accounting/presentation/year_end_section.h"

#include "core/providers/app_context.h"
#include "core/utils/json_fields.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_table.h"
#include "support/screen_fixture.h"
#include "ui/shared/widgets/find_button.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// One example of the rule: the year's last day, the day it is judged on, and whether it may close
// then.
struct EndCase {
    const char* endDate;
    const char* today;
    bool ended;
};

class YearEndRuleTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(YearEndRuleTest, AYearMayCloseFromTheStartOfItsLastDay) {
    const EndCase c = GetParam();
    EXPECT_EQ(YearEndSection::mayClose(c.endDate, dates::parseStored(c.today)), c.ended);
}

// The middle pair is the boundary: on the last day itself the year may already close. An end date
// that cannot be read counts as not ended.
INSTANTIATE_TEST_SUITE_P(Days, YearEndRuleTest,
                         ::testing::Values(EndCase{"2026-12-15", "2026-12-16", true},
                                           EndCase{"2026-12-16", "2026-12-16", true},
                                           EndCase{"2026-12-17", "2026-12-16", false},
                                           EndCase{"not a date", "2026-12-16", false}));

class YearEndSectionTest : public ScreenFixture {
protected:
    YearEndSectionTest() {
        openEmptyBusiness();
        // Any year left here would bring a button of its own, and the tests find buttons by text
        // alone.
        for (const Row& year : context->localStore().list("fiscal_years"))
            context->localStore().softDelete("fiscal_years", JsonFields::textOrEmpty(year, "id"));
    }

    std::string addYear(const char* name, const char* start, const char* end) {
        return JsonFields::textOrEmpty(
            context->localStore().save("fiscal_years",
                                       {{"name", name}, {"start_date", start}, {"end_date", end}, {"status", "open"}}),
            "id");
    }

    // Built on first use, so that years added before are there when the screen loads. Later calls
    // give the same section, which lets a test follow it through changes.
    YearEndSection* section() {
        if (!_section) {
            _section = show(new YearEndSection(screens()));
            settle();
        }
        return _section;
    }

    YearEndSection* _section = nullptr;
};

// The clock is at 16 December 2026.
TEST_F(YearEndSectionTest, OffersClosingFromTheLastDayOfAYearByTheClock) {
    const std::string today = addYear("Ends today", "2026-01-01", "2026-12-16");
    // With the clock at the 16th, the year ending on the 16th may close and the one ending on the
    // 17th must wait, so each button text belongs to one year.
    const std::string tomorrow = addYear("Ends tomorrow", "2025-12-18", "2026-12-17");
    QPushButton* waiting = findButton(section(), "Not ended yet");
    ASSERT_NE(waiting, nullptr);
    EXPECT_FALSE(waiting->isEnabled());
    QPushButton* close = findButton(section(), "Close this year");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isEnabled());

    // The service goes by the same clock as the screen.
    context->localStore().softDelete("fiscal_years", today);
    // Now the 17th, the last day of the only year left, so its button has to change from waiting
    // to closing.
    clock.advance(std::chrono::hours(24));
    context->afterWrite();
    settle();
    EXPECT_EQ(findButton(section(), "Not ended yet"), nullptr);
    ASSERT_NE(findButton(section(), "Close this year"), nullptr);
    click(findButton(section(), "Close this year"));
    auto* dialog = section()->window()->findChild<AppDialog*>();
    ASSERT_NE(dialog, nullptr);
    click(dialog->confirmButton());
    settle();
    // If the close was refused, the toast printed with the failure may tell why.
    EXPECT_EQ(context->localStore().find("fiscal_years", tomorrow).value()["status"], "closed")
        << toastText(section()).value_or("").toStdString();
}

TEST_F(YearEndSectionTest, ClosingAPastYearAsksWithItsResultAndLocksIt) {
    const std::string id = addYear("FY 2025", "2025-01-01", "2025-12-31");
    // A charge of 250.00 with no income against it makes the year's result a loss of 250.00.
    context->journalService().post({dates::fromYmd(2025, 6, 1),
                                    {{context->accountService().idByCode("6170"), Money::parse("250.00"), Money()},
                                     {context->accountService().idByCode("3000"), Money(), Money::parse("250.00")}},
                                    "Charges", "manual", std::nullopt, std::nullopt});
    click(findButton(section(), "Close this year"));
    auto* dialog = section()->window()->findChild<AppDialog*>();
    ASSERT_NE(dialog, nullptr);
    bool asked = false;
    // The label may go on after this sentence, so only its start is compared.
    for (auto* label : dialog->findChildren<QLabel*>())
        asked = asked || label->text().startsWith("Loss for the year: E 250.00.");
    EXPECT_TRUE(asked);
    click(dialog->confirmButton());
    settle();

    EXPECT_EQ(toastText(section()), "FY 2025 is closed.");
    EXPECT_EQ(context->localStore().find("fiscal_years", id).value()["status"], "closed");
    // The far date takes in everything posted so far, including whatever the closing itself wrote,
    // and debits must still equal credits.
    EXPECT_TRUE(context->ledgerRepository().trialBalance(dates::fromYmd(2100, 1, 1)).balanced());
    // The button goes only once the section has caught up with the change. A timeout here is
    // reported by the check that follows.
    waitUntil([this] { return findButton(section(), "Close this year") == nullptr; });
    EXPECT_EQ(findButton(section(), "Close this year"), nullptr);
}

} // namespace
