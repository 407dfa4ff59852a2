/*
 * Checks the pay run and employee parts of the payroll screen by clicking through them and
 * comparing the result with the store. The expected dates rest on today being 16 December 2026,
 * which makes December the proposed period. A typical test prepares the store, opens the screen,
 * fills in a dialog and waits for the stored row or the navigation that follows. Tables are read
 * after a wait, because their rows can arrive later than the screen.
 */
#include "features/payroll/domain/proposed_period.h"
#include "features/payroll/presentation/employees_tab.h"
#include "features/payroll/presentation/pay_runs_tab.h"
#include "features/payroll/presentation/payroll_screen.h"
#include "shared/widgets/app_table_model.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/provided_table.h"
#include "shared/widgets/section_tabs.h"
#include "ui/features/payroll/payroll_fixture.h"

#include <QComboBox>

namespace {

class PayrollScreenTest : public PayrollFixture {
protected:
    PayrollScreen* openScreen() { return show(new PayrollScreen(screens())); }

    // Tab has to be the type of the section now shown, so select the section before calling this.
    // The wait for a first row does not fail the test by itself: if it runs out, the table is
    // returned as it is and the caller's own checks decide.
    template <typename Tab> AppTable<Row>* tableOf(PayrollScreen* screen) {
        auto* tab = qobject_cast<Tab*>(screen->content());
        EXPECT_NE(tab, nullptr);
        waitUntil([&] { return tab->table()->table()->rowCount() > 0; }, 2000);
        return tab->table()->table();
    }
};

// Covers a day inside a month, the first day, a leap February (10 Feb 2028 gives 29 Feb) and a day
// that is already the last of its month (28 Feb 2027).
TEST(ProposedPeriodTest, IsTheWholeMonthOfToday) {
    struct Case {
        QDate today, end;
    } cases[] = {
        {{2026, 12, 16}, {2026, 12, 31}},
        {{2026, 12, 1}, {2026, 12, 31}},
        {{2028, 2, 10}, {2028, 2, 29}},
        {{2027, 2, 28}, {2027, 2, 28}},
    };
    for (const Case& c : cases) {
        const ProposedPeriod period = ProposedPeriod::monthOf(c.today);
        EXPECT_EQ(period.start, QDate(c.today.year(), c.today.month(), 1));
        EXPECT_EQ(period.end, c.end);
        // Pay day is proposed as the last day of the period, so it shares the expected value with
        // the end.
        EXPECT_EQ(period.payDate, c.end);
    }
}

TEST_F(PayrollScreenTest, NewPayRunWithoutAWorkingEmployeeShowsTheEmployees) {
    openTestCompany();
    // Employees still exist but none is working, so this shows that the check looks at is_active
    // and not just at whether there are any rows.
    store().execute("UPDATE employees SET is_active = 0");
    PayrollScreen* screen = openScreen();
    click(findButton(screen, "New pay run"));
    EXPECT_EQ(waitForToast(screen), "Add at least one employee first.");
    EXPECT_EQ(screen->section(), "employees");
    // Read after the toast has appeared, when the click has been dealt with, so a dialog opened by
    // mistake would be seen here.
    EXPECT_EQ(formDialog(), nullptr);
    EXPECT_NE(findButton(screen, "Add an employee"), nullptr);
}

// The proposed December period collides with a run the test company already has, so saving the
// untouched dialog is enough to bring up the refusal.
TEST_F(PayrollScreenTest, NewPayRunOverlappingARunStaysOpenWithTheRefusal) {
    openTestCompany();
    PayrollScreen* screen = openScreen();
    // Counted beforehand so the test does not depend on how many runs the test company has.
    const std::size_t runsBefore = live("pay_runs").size();
    click(findButton(screen, "New pay run"));
    FormDialog* dialog = waitForDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(fieldLabelled<DateField>(dialog, "Period ends")->displayedText().indexOf("31 Dec 2026"), -1);
    click(dialog->saveButton());
    waitUntil([&] { return dialog->errorBanner()->isVisible(); });
    EXPECT_TRUE(dialog->errorBanner()->text().startsWith("There is already a pay run for these dates"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(live("pay_runs").size(), runsBefore);
    // The refusal leaves the dialog open, so the test closes it itself.
    dialog->reject();
}

TEST_F(PayrollScreenTest, NewPayRunCreatesTheRunAndOpensIt) {
    openEmptyBusiness();
    addEmployee("EMP-0001", "Lwazi", "9000.00");
    PayrollScreen* screen = openScreen();
    click(findButton(screen, "New pay run"));
    FormDialog* dialog = waitForDialog();
    ASSERT_NE(dialog, nullptr);
    click(dialog->saveButton());
    // Saving finishes later than the click. Navigation is the last visible step, so once a visit
    // is recorded the run can be read from the store.
    waitUntil([&] { return !seams.visited.isEmpty(); });
    const Rows runs = live("pay_runs");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]["period_start"], "2026-12-01");
    EXPECT_EQ(runs[0]["period_end"], "2026-12-31");
    EXPECT_EQ(runs[0]["pay_date"], "2026-12-31");
    // Comparing the whole list also proves that exactly one page was opened, the one of the new
    // run.
    EXPECT_EQ(seams.visited, QStringList{"/payroll/run/" + QString::fromStdString(runs[0]["id"].get<std::string>())});
}

TEST_F(PayrollScreenTest, RunListLeavesOutVoidRunsNewestFirstWithZeroTotals) {
    openTestCompany();
    AppContext& app = *context;
    // The voided run is for March, later than the January run below. If void runs were listed, it
    // would come first and the checks on the first row would fail.
    const std::string voided = app.payrollService().createRun(dates::fromYmd(2027, 3, 1), dates::fromYmd(2027, 3, 31),
                                                              dates::fromYmd(2027, 3, 31))["id"];
    app.payrollService().voidRun(voided);
    // Created but not calculated, so it stays a draft and supplies the zero total checked further
    // down.
    app.payrollService().createRun(dates::fromYmd(2027, 1, 1), dates::fromYmd(2027, 1, 31), dates::fromYmd(2027, 1, 31));
    PayrollScreen* screen = openScreen();
    AppTable<Row>* table = tableOf<PayRunsTab>(screen);
    QStringList starts, statuses;
    for (const Row& run : table->rows()) {
        starts.append(QString::fromStdString(run["period_start"].get<std::string>()));
        statuses.append(QString::fromStdString(run["status"].get<std::string>()));
    }
    EXPECT_FALSE(statuses.contains("void"));
    EXPECT_EQ(statuses.first(), "draft");
    EXPECT_EQ(starts.first(), "2027-01-01");
    QStringList sorted = starts;
    // Dates are stored as year-month-day, so sorting the texts in descending order also sorts them
    // from newest to oldest.
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    EXPECT_EQ(starts, sorted);
    // Row 0 is the January draft, which must show a zero amount and not an empty cell.
    EXPECT_EQ(textAt(table, 0, 2), "E 0.00");
    // These two come from the test company's own runs and show that leaving out void runs does not
    // hide other states.
    EXPECT_TRUE(statuses.contains("paid"));
    EXPECT_TRUE(statuses.contains("calculated"));
}

TEST_F(PayrollScreenTest, EmployeeDialogChecksItsFieldsAndStoresTrimmedValues) {
    openEmptyBusiness();
    // Takes the first number, so the employee added through the dialog should be given EMP-0002.
    addEmployee("EMP-0001", "Lwazi", "9000.00");
    PayrollScreen* screen = openScreen();
    screen->selectSection("employees");
    settle();
    click(findButton(screen, "Add an employee"));
    FormDialog* dialog = waitForDialog();
    ASSERT_NE(dialog, nullptr);
    AppField* first = fieldLabelled<AppField>(dialog, "First name");
    AppField* last = fieldLabelled<AppField>(dialog, "Last name");
    AppField* salary = fieldLabelled<AppField>(dialog, "Basic salary (per pay period)");
    AppField* job = fieldLabelled<AppField>(dialog, "Job title");
    // Saving the empty form must mark all three required fields at once, not stop at the first.
    // The errors are read without waiting, so the checks have to run within the click.
    click(dialog->saveButton());
    EXPECT_EQ(first->error(), "First name is required");
    EXPECT_EQ(last->error(), "Last name is required");
    EXPECT_EQ(salary->error(), "Enter an amount");
    // One value is negative and the other has three decimals; both get the same message.
    for (const char* refused : {"-5", "12.345"}) {
        type(salary, refused);
        click(dialog->saveButton());
        EXPECT_EQ(salary->error(), "Use a number like 125.50 (no negatives)") << refused;
    }
    // Each value is stored in a cleaned form: the spaces around Sipho go, 1,250.5 becomes 1250.50,
    // and a job title of spaces alone becomes null.
    type(first, "  Sipho ");
    type(last, "Dube");
    type(salary, "1,250.5");
    type(job, "   ");
    click(dialog->saveButton());
    waitUntil([&] { return live("employees").size() == 2; });
    const Row saved = live("employees")[1];
    EXPECT_EQ(saved["employee_no"], "EMP-0002");
    EXPECT_EQ(saved["first_name"], "Sipho");
    EXPECT_EQ(saved["basic_salary"], "1250.50");
    EXPECT_TRUE(saved["job_title"].is_null());
    EXPECT_TRUE(saved["department_id"].is_null());
    EXPECT_EQ(saved["pay_frequency"], "monthly");
    EXPECT_EQ(saved["is_active"], 1);
}

TEST_F(PayrollScreenTest, EditingAnEmployeeKeepsTheNumberAndCanMarkThemLeft) {
    openTestCompany();
    PayrollScreen* screen = openScreen();
    screen->selectSection("employees");
    settle();
    AppTable<Row>* table = tableOf<EmployeesTab>(screen);
    // A copy from before the edit, used to find the stored row again and to prove that the
    // department did not change.
    const Row themba = table->rows()[1];
    EXPECT_EQ(textAt(table, 1, 3), "Shop");
    screen->openEmployee(themba);
    FormDialog* dialog = waitForDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(hasText(dialog, "Edit Themba Ndlovu"));
    // The switch is looked up by its accessible name, so changing that name breaks this test even
    // if the screen looks the same.
    QAbstractButton* working = nullptr;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->accessibleName() == "Currently working here")
            working = button;
    ASSERT_NE(working, nullptr);
    ASSERT_TRUE(working->isChecked());
    working->click();
    click(dialog->saveButton());
    // The default of 1 keeps the wait going if the field is absent, so only a stored 0 ends it.
    waitUntil([&] { return store().find("employees", themba["id"])->value("is_active", 1) == 0; });
    const Row stored = *store().find("employees", themba["id"]);
    EXPECT_EQ(stored["employee_no"], "EMP-0002");
    EXPECT_EQ(stored["is_active"], 0);
    EXPECT_EQ(stored["department_id"], themba["department_id"]);
    // The table reloads after the store has changed, so the chip needs a wait of its own.
    EXPECT_TRUE(waitUntil([&] { return chipAt(table, 1, 6) == "Left"; }, 2000));
}

TEST_F(PayrollScreenTest, EmployeeWithoutAMatchingDepartmentShowsAnEmptyCell) {
    openTestCompany();
    const Row first = live("employees")[0];
    // The employee keeps the id of the deleted department, so the lookup for the cell finds
    // nothing.
    store().softDelete("departments", first["department_id"]);
    PayrollScreen* screen = openScreen();
    screen->selectSection("employees");
    AppTable<Row>* table = tableOf<EmployeesTab>(screen);
    // The name is checked together with the empty cell, because an empty text alone could also
    // mean that the row has not loaded yet.
    EXPECT_TRUE(waitUntil([&] { return textAt(table, 0, 1) == "Naledi Moyo" && textAt(table, 0, 3).isEmpty(); }, 2000));
    // Another employee's department must still be shown, so the blank is limited to the row whose
    // department is gone.
    EXPECT_EQ(textAt(table, 2, 3), "Office");
}

} // namespace
