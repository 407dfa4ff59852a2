/*
 * Checks the rules for statutory rates and payroll texts directly, then the setup section and its
 * dialogs through the screen. The plain tests need no business or window. The others open an empty
 * business, so row counts start from a known state, and compare what was typed with what the store
 * holds. A dialog started by a function returns a task: the test keeps it, works the dialog, and
 * then awaits it to learn whether something was saved.
 */
#include "features/payroll/domain/payroll_text.h"
#include "features/payroll/domain/rate_input.h"
#include "features/payroll/presentation/payroll_screen.h"
#include "features/payroll/presentation/payroll_setup.h"
#include "features/payroll/presentation/setup_dialogs.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/provided_table.h"
#include "ui/features/payroll/payroll_fixture.h"

namespace {

// Only the first problem is reported, so the order of the checks matters: an entirely empty band
// asks for the percentage before its start. Thousands separators and a percent sign are refused,
// and a band from 5000 to 5000 fails because the end must be greater than the start.
TEST(RateInputTest, ChecksInOrderAndRefusesAnUnreadableOrLowLimit) {
    struct Case {
        const char* kind;
        const char* from;
        const char* to;
        const char* rate;
        const char* fixed;
        std::optional<QString> problem;
    } cases[] = {
        {"paye_bracket", "", "", "", "", "Enter the percentage."},
        {"paye_bracket", "100,000", "", "20", "", "Enter where this band starts."},
        {"paye_bracket", "0", "", "20", "", std::nullopt},
        {"paye_bracket", "0", "100,000", "20", "", "Enter where this band ends as a plain number, or leave it blank."},
        {"paye_bracket", "5000", "5000", "20", "", "The band must end above where it starts."},
        {"paye_bracket", "5000", "9000.50", "20", "", std::nullopt},
        {"paye_rebate", "", "", "", "abc", "Enter the amount."},
        {"enpf_ceiling", "", "", "", "1000", std::nullopt},
        {"enpf_employee", "", "", "5%", "", "Enter the percentage."},
    };
    for (const Case& c : cases) {
        RateInput input{c.kind, c.from, c.to, c.rate, c.fixed, QDate(2026, 4, 1)};
        // An empty optional means the input is accepted. The streamed values tell which case
        // failed.
        EXPECT_EQ(input.problem(), c.problem) << c.kind << " " << c.from << " " << c.to;
    }
}

// Filled fields that do not belong to the kind must not reach the row: the band drops its fixed
// amount of 9, and the ceiling keeps 1000 but drops 1, 2 and 3.
TEST(RateInputTest, WritesOnlyTheColumnsOfItsKind) {
    RateInput band{"paye_bracket", " 0 ", "  ", " 20 ", "9", QDate(2026, 4, 1)};
    const Row row = band.columns();
    EXPECT_EQ(row["label"], "PAYE tax band");
    EXPECT_EQ(row["band_from"], "0");
    // A blank upper end is stored as null, which stands for a band without a limit, and not as an
    // empty text or zero.
    EXPECT_TRUE(row["band_to"].is_null());
    EXPECT_EQ(row["rate"], "20");
    EXPECT_TRUE(row["fixed_amount"].is_null());
    EXPECT_EQ(row["effective_from"], "2026-04-01");
    RateInput ceiling{"enpf_ceiling", "1", "2", "3", "1000", QDate(2026, 4, 1)};
    EXPECT_TRUE(ceiling.columns()["rate"].is_null());
    EXPECT_TRUE(ceiling.columns()["band_from"].is_null());
    EXPECT_EQ(ceiling.columns()["fixed_amount"], "1000");
}

TEST(PayrollTextTest, FileNamesAndDayCounts) {
    // The raw string keeps the backslash and the quote as they are. Each of the nine separators
    // becomes a dash, while spaces and the dot of the extension stay.
    EXPECT_EQ(payroll_text::safeFileName(R"(Payslip A/B\C:D*E?F"G<H>I|J.pdf)"), "Payslip A-B-C-D-E-F-G-H-I-J.pdf");
    EXPECT_EQ(payroll_text::withoutTrailingZeros("12.0"), "12");
    EXPECT_EQ(payroll_text::withoutTrailingZeros("7.50"), "7.5");
    // Zeros are dropped only after a decimal point; otherwise 60 would turn into 6.
    EXPECT_EQ(payroll_text::withoutTrailingZeros("60"), "60");
    EXPECT_EQ(payroll_text::daysLeft(12), "12");
    EXPECT_EQ(payroll_text::daysLeft(10.5), "10.5");
    // Rounds to one decimal with halves going up: 10.25 becomes 10.3. A negative balance is shown
    // as it is and not raised to zero.
    EXPECT_EQ(payroll_text::daysLeft(10.25), "10.3");
    EXPECT_EQ(payroll_text::daysLeft(-2), "-2");
}

class PayrollSetupTest : public PayrollFixture {
protected:
    // Selecting the section replaces the screen's content, so the events are allowed to settle
    // before the content is cast to the setup type.
    PayrollSetup* openSetup() {
        auto* screen = show(new PayrollScreen(screens()));
        screen->selectSection("setup");
        settle();
        auto* setup = qobject_cast<PayrollSetup*>(screen->content());
        EXPECT_NE(setup, nullptr);
        return setup;
    }
};

TEST_F(PayrollSetupTest, TheUsualOnesAreOfferedOnlyWhileAllThreeListsAreEmpty) {
    openEmptyBusiness();
    PayrollSetup* setup = openSetup();
    ASSERT_TRUE(waitUntil([&] { return setup->suggestButton()->isVisible(); }));
    click(setup->suggestButton());
    EXPECT_EQ(waitForToast(setup), "Added. Please check the leave days against the Employment Act and your contracts.");
    EXPECT_EQ(live("earning_types").size(), 4u);
    EXPECT_EQ(live("deduction_types").size(), 3u);
    EXPECT_EQ(live("leave_types").size(), 4u);
    // The button goes away once the lists are filled, so the same suggestions cannot be added
    // twice from here.
    EXPECT_TRUE(waitUntil([&] { return !setup->suggestButton()->isVisible(); }));
    AppTable<Row>* leave = setup->leaveTypes()->table();
    // The store has the rows already, but the table loads them separately and must catch up before
    // its cells are read.
    waitUntil([&] { return leave->rowCount() == 4; });
    EXPECT_EQ(textAt(leave, 0, 0), "Annual leave");
    EXPECT_EQ(textAt(leave, 0, 1), "12");
    AppTable<Row>* earnings = setup->earnings()->table();
    waitUntil([&] { return earnings->rowCount() == 4; });
    EXPECT_EQ(textAt(earnings, 0, 1), "Yes");
    EXPECT_EQ(textAt(earnings, 0, 2), "No");
    EXPECT_EQ(textAt(earnings, 0, 3), "E 0.00");
}

// Adding the suggestions is all or nothing: the earning types are written before the failing leave
// type, yet none of them may remain.
TEST_F(PayrollSetupTest, AFailedTheUsualOnesLeavesNothingAndSaysSo) {
    openEmptyBusiness();
    PayrollSetup* setup = openSetup();
    ASSERT_TRUE(waitUntil([&] { return setup->suggestButton()->isVisible(); }));
    // The last row fails, after ten have been written.
    store().execute("CREATE TRIGGER refuse_family BEFORE INSERT ON leave_types WHEN NEW.name = 'Family responsibility' "
                    "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    click(setup->suggestButton());
    const std::optional<QString> shown = waitForToast(setup);
    ASSERT_TRUE(shown.has_value());
    EXPECT_NE(shown->indexOf("disk full"), -1);
    EXPECT_EQ(ToastArea::of(setup).current()->background(), QColor(0xEF, 0x44, 0x44));
    EXPECT_TRUE(live("earning_types").empty());
    EXPECT_TRUE(live("leave_types").empty());
    // The lists are still empty, so the offer must stay for another try.
    EXPECT_TRUE(setup->suggestButton()->isVisible());
}

TEST_F(PayrollSetupTest, RateDialogStartsAsABandAndSavesTheTypedTexts) {
    openEmptyBusiness();
    PayrollSetup* setup = openSetup();
    // Held while the dialog is open and awaited only after the last save. Awaiting it here would
    // wait for a dialog that nobody has filled in yet.
    auto saved = showRateDialog(setup, screens());
    FormDialog* dialog = waitForDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(fieldLabelled<DateField>(dialog, "Applies from")->displayedText().indexOf("1 Apr 2026"), -1);
    type(fieldLabelled<AppField>(dialog, "Yearly income from"), "250000");
    // 100,000 is also below the start of 250000, but the message is about how it is written, so
    // that check comes before the comparison.
    type(fieldLabelled<AppField>(dialog, "Up to (blank = no limit)"), "100,000");
    type(fieldLabelled<AppField>(dialog, "Percentage"), "40");
    click(dialog->saveButton());
    waitUntil([&] { return dialog->errorBanner()->isVisible(); });
    EXPECT_EQ(dialog->errorBanner()->text(), "Enter where this band ends as a plain number, or leave it blank.");
    type(fieldLabelled<AppField>(dialog, "Up to (blank = no limit)"), "");
    // Counted because an empty business may already hold rates; the test then expects exactly one
    // more.
    const std::size_t before = live("statutory_rates").size();
    click(dialog->saveButton());
    // True means the dialog saved, so the store can be read without another wait.
    EXPECT_TRUE(awaitTask(std::move(saved)));
    const Rows rates = live("statutory_rates");
    ASSERT_EQ(rates.size(), before + 1);
    // Relies on the store listing the new rate last.
    const Row& added = rates.back();
    EXPECT_EQ(added["band_from"], "250000");
    EXPECT_TRUE(added["band_to"].is_null());
    EXPECT_EQ(added["effective_from"], "2026-04-01");
    AppTable<Row>* table = setup->rates()->table();
    // The place of the new rate in the table is not assumed, so all rows are searched for its
    // text.
    EXPECT_TRUE(waitUntil([&] {
        for (int row = 0; row < table->rowCount(); ++row)
            if (textAt(table, row, 1) == "250,000.00 to no limit at 40%")
                return true;
        return false;
    }));
}

TEST_F(PayrollSetupTest, LeaveDaysAndUsualAmountsAreStoredInTheirShortForms) {
    openEmptyBusiness();
    PayrollSetup* setup = openSetup();
    auto leave = showLeaveTypeDialog(setup, screens());
    FormDialog* dialog = waitForDialog();
    ASSERT_NE(dialog, nullptr);
    type(fieldLabelled<AppField>(dialog, "Name"), "Study leave");
    // Stored as 7.5, without the trailing zero. The allowance is a text in the store, so the
    // comparison is exact.
    type(fieldLabelled<AppField>(dialog, "Days allowed per year"), "7.50");
    click(dialog->saveButton());
    EXPECT_TRUE(awaitTask(std::move(leave)));
    EXPECT_EQ(live("leave_types").at(0)["days_per_year"], "7.5");

    auto earning = showEarningDialog(setup, screens());
    // The leave dialog was saved and its task has ended. A hidden dialog is skipped by the search,
    // so this finds the new one.
    dialog = waitForDialog();
    ASSERT_NE(dialog, nullptr);
    type(fieldLabelled<AppField>(dialog, "Name"), "Night shift");
    click(dialog->saveButton());
    EXPECT_TRUE(awaitTask(std::move(earning)));
    const Row stored = live("earning_types").at(0);
    // The usual amount was left blank and is stored as zero, not null. The two flags below are the
    // dialog's starting choices, as the test touches neither.
    EXPECT_EQ(stored["default_amount"], "0.00");
    EXPECT_EQ(stored["is_taxable"], 1);
    EXPECT_EQ(stored["is_pensionable"], 0);
    // Passing a stored row makes the same dialog edit that row instead of adding one.
    auto edit = showEarningDialog(setup, screens(), stored);
    dialog = waitForDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(fieldLabelled<AppField>(dialog, "Usual amount (optional)")->text(), "0.00");
    EXPECT_TRUE(hasText(dialog, "Edit Night shift"));
    dialog->reject();
    // Closing the dialog without saving ends the task with false, which lets a caller tell a
    // cancel from a save.
    EXPECT_FALSE(awaitTask(std::move(edit)));
}

} // namespace
