/*
 * Checks the leave, hours and remittance sections of the payroll screen, including what they
 * refuse. Each test writes the rows it needs straight to the store, opens the section and acts on
 * it, then compares messages, table cells and stored rows. Today is taken to be 16 December 2026,
 * which decides the preset work date and which remittances are overdue. Refused input must leave
 * the store unchanged, so several tests count rows before they enter a valid value.
 */
#include "features/payroll/presentation/leave_tab.h"
#include "features/payroll/presentation/payroll_screen.h"
#include "features/payroll/presentation/remittances_tab.h"
#include "features/payroll/presentation/timesheets_tab.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/provided_table.h"
#include "shared/widgets/search_picker.h"
#include "ui/features/payroll/payroll_fixture.h"

namespace {

class PayrollTabsTest : public PayrollFixture {
protected:
    // Each call shows a new screen, so the tab starts from what the store holds at that moment.
    // Rows the test writes earlier are there for it to load.
    template <typename Tab> Tab* openTab(const QString& id) {
        auto* screen = show(new PayrollScreen(screens()));
        screen->selectSection(id);
        settle();
        auto* tab = qobject_cast<Tab*>(screen->content());
        EXPECT_NE(tab, nullptr);
        return tab;
    }
};

TEST_F(PayrollTabsTest, DialogsWithoutAWorkingEmployeeOrLeaveTypeDoNotOpen) {
    openEmptyBusiness();
    // Marked as no longer working, so the list of employees is not empty but nobody can be chosen.
    addEmployee("EMP-0001", "Lwazi", "4000.00", 0);
    auto* leave = openTab<LeaveTab>("leave");
    leave->request();
    EXPECT_EQ(waitForToast(leave), "Add an employee first.");
    EXPECT_EQ(formDialog(), nullptr);
    // The next section shows the same message. Without this, the wait could be met by the old
    // toast and prove nothing.
    ToastArea::of(leave).dismiss();
    auto* hours = openTab<TimesheetsTab>("time");
    hours->add();
    EXPECT_EQ(waitForToast(hours), "Add an employee first.");
    ToastArea::of(hours).dismiss();
    addEmployee("EMP-0002", "Zodwa", "4000.00");
    // Opened again after the second employee was added. With a working employee present, the
    // missing leave type is the next thing to be refused.
    leave = openTab<LeaveTab>("leave");
    leave->request();
    EXPECT_EQ(waitForToast(leave), "Add a leave type first under Setup & rates.");
    EXPECT_EQ(formDialog(), nullptr);
}

TEST_F(PayrollTabsTest, HoursAreCheckedEachByItselfAndStoredInShortForm) {
    openEmptyBusiness();
    addEmployee("EMP-0001", "Lwazi", "4000.00");
    auto* tab = openTab<TimesheetsTab>("time");
    tab->add();
    FormDialog* dialog = waitForDialog();
    ASSERT_NE(dialog, nullptr);
    AppField* hours = fieldLabelled<AppField>(dialog, "Hours worked");
    AppField* overtime = fieldLabelled<AppField>(dialog, "Overtime hours");
    // Each field is held to 0 to 24 by itself, with a message that names it. The last case shows
    // that a word gets the same message as a number out of range.
    struct Case {
        const char* hours;
        const char* overtime;
        const char* message;
    } refused[] = {{"24.5", "", "Hours must be between 0 and 24."},
                   {"-1", "", "Hours must be between 0 and 24."},
                   {"8", "25", "Overtime must be between 0 and 24."},
                   {"8", "two", "Overtime must be between 0 and 24."}};
    for (const Case& c : refused) {
        type(hours, c.hours);
        type(overtime, c.overtime);
        click(dialog->saveButton());
        waitUntil([&] { return dialog->errorBanner()->isVisible(); });
        EXPECT_EQ(dialog->errorBanner()->text(), c.message) << c.hours << " " << c.overtime;
    }
    // None of the four refused attempts may have written a row.
    EXPECT_TRUE(live("timesheets").empty());
    type(hours, "8");
    type(overtime, "");
    click(dialog->saveButton());
    ASSERT_TRUE(waitUntil([&] { return live("timesheets").size() == 1; }));
    const Row saved = live("timesheets")[0];
    // Hours are stored with one decimal, so 8 becomes 8.0, and blank overtime counts as 0.0 and
    // not as null.
    EXPECT_EQ(saved["hours"], "8.0");
    EXPECT_EQ(saved["overtime_hours"], "0.0");
    // The date was not touched, so this is the dialog's preset of today.
    EXPECT_EQ(saved["work_date"], "2026-12-16");
    EXPECT_EQ(saved["status"], "draft");
}

TEST_F(PayrollTabsTest, ADayHoldsAtMostTwentyFourHoursNamedInTheMessage) {
    openEmptyBusiness();
    const std::string lwazi = addEmployee("EMP-0001", "Lwazi", "4000.00");
    // Hours and overtime both count towards the day: 7.1 and 1.0 make the 8.1 named in the second
    // message.
    store().save("timesheets", {{"employee_id", lwazi}, {"work_date", "2026-12-16"}, {"hours", "7.1"},
                                {"overtime_hours", "1.0"}});
    // Belongs to the day before. If it were counted as well, the valid entry at the end would be
    // refused.
    store().save("timesheets", {{"employee_id", lwazi}, {"work_date", "2026-12-15"}, {"hours", "20.0"}});
    auto* tab = openTab<TimesheetsTab>("time");
    tab->add();
    FormDialog* dialog = waitForDialog();
    ASSERT_NE(dialog, nullptr);
    AppField* hours = fieldLabelled<AppField>(dialog, "Hours worked");
    AppField* overtime = fieldLabelled<AppField>(dialog, "Overtime hours");
    // In the first case 20 and 10 make 30, too many before any recorded hours are added. In the
    // second, 16 and 0.1 fit on their own, but with the recorded 8.1 they make 24.2.
    const struct {
        const char* hours;
        const char* overtime;
        const char* message;
    } refused[] = {
        {"20", "10", "Hours and overtime together cannot be more than 24 on 16 Dec 2026."},
        {"16", "0.1", "This would put more than 24 hours on 16 Dec 2026: 8.1 are already recorded for this employee."},
    };
    for (const auto& c : refused) {
        type(hours, c.hours);
        type(overtime, c.overtime);
        click(dialog->saveButton());
        waitUntil([&] { return dialog->errorBanner()->isVisible(); });
        EXPECT_EQ(dialog->errorBanner()->text(), c.message) << c.hours << " " << c.overtime;
    }
    EXPECT_EQ(live("timesheets").size(), 2u);
    type(hours, "15.9"); // the day adds up to 24 exactly
    type(overtime, "");
    click(dialog->saveButton());
    // Exactly 24 is allowed, as the limit refuses only more than that.
    EXPECT_TRUE(waitUntil([&] { return live("timesheets").size() == 3; }));
}

TEST_F(PayrollTabsTest, TheLeaveHintCountsWorkingDaysAndDaysLeft) {
    openEmptyBusiness();
    const std::string employee = addEmployee("EMP-0001", "Lwazi", "4000.00");
    store().save("leave_types", {{"name", "Annual leave"}, {"days_per_year", "12.0"}, {"is_paid", 1}});
    auto* tab = openTab<LeaveTab>("leave");
    tab->request();
    FormDialog* dialog = waitForDialog();
    ASSERT_NE(dialog, nullptr);
    // The preset dates already cover one working day. No days left are shown yet, because that
    // figure needs an employee.
    EXPECT_TRUE(hasText(dialog, "1 working days"));
    click(dialog->saveButton());
    waitUntil([&] { return dialog->errorBanner()->isVisible(); });
    EXPECT_EQ(dialog->errorBanner()->text(), "Choose the employee and the kind of leave.");
    auto* picker = dialog->findChild<SearchPicker<std::string>*>();
    ASSERT_NE(picker, nullptr);
    // Sends the picker's signal directly instead of opening its list. Index 0 is the only
    // employee, and with the kind of leave left at its preset the form is complete.
    emit picker->chosen(0);
    // The allowance of 12.0 is shown as 12, and the request being filled in is not yet taken off
    // it.
    EXPECT_TRUE(waitUntil([&] { return hasText(dialog, "1 working days   |   12 days left this year"); }));
    click(dialog->saveButton());
    ASSERT_TRUE(waitUntil([&] { return live("leave_requests").size() == 1; }));
    EXPECT_EQ(live("leave_requests")[0]["employee_id"], employee);
    EXPECT_EQ(live("leave_requests")[0]["status"], "pending");
}

TEST_F(PayrollTabsTest, RemittancesShowWhatIsOwedAndWhatIsOverdue) {
    openTestCompany();
    auto* tab = openTab<RemittancesTab>("remit");
    ASSERT_TRUE(waitUntil([&] { return tab->banner() != nullptr; }));
    const Rows remittances = live("statutory_remittances");
    // Worked out from the stored rows, so the banner check holds whether or not the test company
    // still owes something.
    bool anyPending = std::any_of(remittances.begin(), remittances.end(),
                                  [](const Row& r) { return r["status"] != "paid"; });
    EXPECT_EQ(tab->banner()->text().startsWith("You still need to pay over "), anyPending);
    // Due the day before today and unpaid, so it counts as overdue.
    store().save("statutory_remittances", {{"kind", "paye"}, {"period_start", "2026-11-01"}, {"period_end", "2026-11-30"},
                                           {"amount_due", "100.00"}, {"amount_paid", "0"}, {"due_date", "2026-12-15"},
                                           {"status", "pending"}});
    // Due today, which is still in time. Together the two rows fix the boundary: a due date is
    // overdue from the following day.
    store().save("statutory_remittances", {{"kind", "enpf"}, {"period_start", "2026-11-01"}, {"period_end", "2026-11-29"},
                                           {"amount_due", "50.00"}, {"amount_paid", "0"}, {"due_date", "2026-12-16"},
                                           {"status", "pending"}});
    // The rows went straight to the store while the tab was open, so the change is announced here
    // for the table to reload.
    context->afterWrite();
    AppTable<Row>* table = tab->table()->table();
    ASSERT_TRUE(waitUntil([&] { return table->rowCount() == static_cast<int>(remittances.size()) + 2; }));
    for (int row = 0; row < table->rowCount(); ++row) {
        // The colour is not part of the display text, so the whole cell is read. The model's row
        // number is also used for the table's rows, which must therefore be in the same order.
        const Cell due = table->tableView()->model()->index(row, 2).data(AppTableModel::CellRole).value<Cell>();
        const std::string dueDate = table->rows()[row].value("due_date", "");
        if (dueDate == "2026-12-15") {
            EXPECT_EQ(due.color, QColor(0xEF, 0x44, 0x44));
        } else if (dueDate == "2026-12-16") {
            // No colour of its own is set, which leaves the cell with the table's normal look.
            EXPECT_FALSE(due.color.has_value());
        }
    }
    EXPECT_TRUE(tab->banner()->text().startsWith("You still need to pay over "));
}

TEST_F(PayrollTabsTest, APaidRemittanceOfACancelledRunSaysSoAndTheNewRunAsksForTheRest) {
    openEmptyBusiness();
    addEmployee("EMP-0001", "Lwazi", "20000.00");
    PayrollService& payroll = context->payrollService();
    // Used twice for the same November period. The second call can work only because the first run
    // has been voided by then, as overlapping runs are refused.
    const auto approvedRun = [&] {
        const std::string id = payroll.createRun(dates::fromYmd(2026, 11, 1), dates::fromYmd(2026, 11, 30),
                                                 dates::fromYmd(2026, 11, 25))["id"];
        payroll.calculate(id);
        payroll.approve(id);
        return id;
    };
    const std::string cancelled = approvedRun();
    // Read before the run is voided, and kept so that the paid row can be recognised in the table
    // later.
    const Row paid = store().list("statutory_remittances", {.where = "kind = 'paye'"}).at(0);
    const std::string bank = context->accountService().idByCode("1010");
    // Paid before the run is cancelled: money that has left the bank has to stay on record after
    // the run is void.
    payroll.remit(paid["id"], dates::fromYmd(2026, 12, 10), bank, std::nullopt);
    payroll.voidRun(cancelled);
    approvedRun();

    auto* tab = openTab<RemittancesTab>("remit");
    AppTable<Row>* table = tab->table()->table();
    // Two rows remain: the paid tax of the cancelled run, and what the new run still owes. The
    // cancelled run's unpaid share is not listed.
    ASSERT_TRUE(waitUntil([&] { return table->rowCount() == 2; }));
    for (int row = 0; row < table->rowCount(); ++row) {
        const Row& remittance = table->rows()[row];
        const QString period =
            table->tableView()->model()->index(row, 1).data(AppTableModel::CellRole).value<Cell>().text;
        // Matched by id, because both rows have the same period and the table's order is not
        // assumed.
        const bool wasPaid = remittance["id"] == paid["id"];
        EXPECT_EQ(period, wasPaid ? "1 Nov 2026 - 30 Nov 2026 (cancelled run)" : "1 Nov 2026 - 30 Nov 2026");
        if (wasPaid)
            continue;
        EXPECT_EQ(remittance["kind"], "enpf"); // the tax of the period is paid over already
        // Only one amount is open, so the banner's total must equal it. The space at the end makes
        // sure the amount ends there and is not just the beginning of a longer one.
        EXPECT_TRUE(tab->banner()->text().startsWith(
            "You still need to pay over " +
            QString::fromStdString(context->currencyFormat().format(Money::parse(remittance["amount_due"]))) + " "));
    }
}

} // namespace
