/*
 * Does everyday jobs in the whole program window by keyboard: reconciling a bank account, paying a
 * remittance, approving leave and timesheets, using row buttons and opening a document. A test
 * opens a location, moves with Tab and the arrows to a control, acts with Return, Space or the
 * menu key, and then checks the live rows, the dialog or the location. Steps start from wherever
 * the one before left the focus, so their order cannot be changed. The last test checks the Tab
 * order itself.
 */
#include "core/providers/app_context.h"
#include "core/services/bank_service.h"
#include "core/database/local_store.h"
#include "features/accounting/presentation/bank_section.h"
#include "features/accounting/presentation/reconcile_panel.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/app_table.h"
#include "shared/widgets/button_text.h"
#include "shared/widgets/stacked_block.h"
#include "shared/widgets/table_rows_view.h"
#include "support/keyboard.h"
#include "support/keyboard_day.h"
#include "support/program_window.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>

#include <functional>

namespace {

using namespace keyboard;

TEST_F(KeyboardDayTest, ABankAccountIsReconciled) {
    open("/accounting?tab=bank");
    startOnTab("Bank");
    // Counted beforehand, because the company may already have reconciliations of its own.
    const std::size_t before = live("bank_reconciliations").size();
    ASSERT_TRUE(tabUntil(tableHolding("Tamberly Bank current")));
    press(Qt::Key_Return);
    auto* section = program->page()->findChild<BankSection*>();
    ASSERT_NE(section, nullptr);
    ReconcilePanel* panel = section->panel();
    ASSERT_NE(panel, nullptr) << "Return on the account opens its reconciliation";
    ASSERT_TRUE(panel->isAncestorOf(focused()));

    // The first two lines are on the statement; the balance is what they leave.
    const std::vector<RecLine>& lines = panel->lines()->rows();
    ASSERT_GE(lines.size(), 2u);
    const std::string account = panel->bankAccountId();
    // Measured against a statement of zero, the difference is the wanted balance with its sign
    // turned. If it comes to -500.00, for example, typing 500.00 brings it to nothing.
    const Money balance = -program->app().context().bankService().difference(account, Money(), {lines[0], lines[1]});
    ASSERT_TRUE(tabUntil([&](QWidget* widget) { return widget == panel->statementBalance()->lineEdit(); }, 5));
    write(QString::fromStdString(balance.toString()));
    tab();
    ASSERT_EQ(focused(), panel->lines()->tableView());
    // Space ticks the current line. With the step down, these are the same two lines the balance
    // was worked out from; any others would leave a difference.
    press(Qt::Key_Space);
    press(Qt::Key_Down);
    press(Qt::Key_Space);
    ASSERT_TRUE(tabUntil([&](QWidget* widget) { return widget == panel->finishButton(); }, 5));
    press(Qt::Key_Return);

    const Rows saved = live("bank_reconciliations");
    ASSERT_EQ(saved.size(), before + 1);
    // Looks for the account, status and balance together, so that an older reconciliation is not
    // taken for the new one.
    const auto made = std::find_if(saved.begin(), saved.end(), [&](const Row& r) {
        return r.value("bank_account_id", "") == account && r.value("status", "") == "completed" &&
               Money::parse(r["statement_balance"]) == balance;
    });
    EXPECT_NE(made, saved.end());
    // Finishing also closes the panel.
    EXPECT_EQ(section->panel(), nullptr);
}

TEST_F(KeyboardDayTest, APayeRemittanceIsMarkedPaid) {
    open("/payroll");
    startOnTab("PAYE & ENPF payments");
    press(Qt::Key_Return);
    // Reads the store again at every call, so it can be compared before and after the payment.
    auto toPay = [&] {
        const Rows remittances = live("statutory_remittances");
        return std::count_if(remittances.begin(), remittances.end(),
                             [](const Row& r) { return r.value("status", "") != "paid"; });
    };
    const auto waiting = toPay();
    // With nothing waiting, the count could not go down and the test would show nothing.
    ASSERT_GT(waiting, 0);
    ASSERT_TRUE(tabUntil(tableHolding("To pay")));
    ASSERT_TRUE(arrowTo("To pay"));
    press(Qt::Key_Return);
    AppDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr) << "Return on the remittance offers to pay it";
    // The user has looked at the dialog: a Return at once after its opening would be dropped.
    keyboard::DoubleClickInterval looked(0);
    press(Qt::Key_Return); // today, from the bank, no reference
    settle(20);
    EXPECT_EQ(toPay(), waiting - 1);
}

TEST_F(KeyboardDayTest, ALeaveRequestIsApproved) {
    open("/payroll");
    startOnTab("Leave");
    press(Qt::Key_Return);
    ASSERT_TRUE(tabUntil(tableHolding("Pending")));
    ASSERT_TRUE(arrowTo("Pending"));
    press(Qt::Key_Return);
    const Rows requests = live("leave_requests");
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const Row& r) { return r.value("status", "") == "pending"; }),
              0);
    // Both counts rest on the leave requests the test company starts with, so a change to that
    // data can upset them.
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const Row& r) { return r.value("status", "") == "approved"; }),
              2);
}

// What a row's buttons do, reached by keys: Return presses the row's main button, the
// menu key offers them all (the ones that remove or reverse only there).
struct RowRoad {
    const char* name;
    const char* location;
    const char* chip; // the page's tab to choose first, if any
    // Serves twice: to find the table that holds this text and then to reach the row within it.
    const char* rowText;
    const char* menuChoice; // none: Return
    // Only the beginning of the title is compared, so a title may go on after this text.
    const char* dialogTitle;
};

TEST_F(KeyboardDayTest, EveryRowButtonHasAKeyboardRoad) {
    const RowRoad roads[] = {
        {"stock count", "/products", "Stock levels", "Cement 50kg", nullptr, "Stock count: Cement 50kg"},
        {"stock history", "/products", "Stock levels", "Cement 50kg", "History", "Cement 50kg"},
        {"pay item removed", "/payroll", "Setup & rates", "PAYE", "Remove", "Remove this?"},
        {"supplier payment cancelled", "/purchases?tab=payment_out", nullptr, "Summit Steel", "Cancel",
         "Cancel this payment?"},
    };
    for (const RowRoad& road : roads) {
        // Names the road in any failure message, since all of them run through the same lines.
        SCOPED_TRACE(road.name);
        open(road.location);
        if (road.chip) {
            startOnTab(road.chip);
            press(Qt::Key_Return);
        }
        ASSERT_TRUE(tabUntil(tableHolding(road.rowText)));
        ASSERT_TRUE(arrowTo(road.rowText));
        if (road.menuChoice) {
            press(Qt::Key_Menu);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            // Starts from the entry already highlighted. If none is, the loop ends at once and the
            // assertion below reports it.
            while (menu->activeAction() && menu->activeAction()->text() != road.menuChoice)
                QTest::keyClick(menu, Qt::Key_Down);
            ASSERT_NE(menu->activeAction(), nullptr);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            press(Qt::Key_Return);
        }
        AppDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->windowTitle().startsWith(road.dialogTitle)) << dialog->windowTitle().toStdString();
        // Rejecting the dialog leaves the removal or cancellation undone, so the roads do not
        // affect one another.
        dialog->reject();
        settle(20);
    }
}

// A timesheet still to approve is approved with Return on its row; its delete button is
// left to the row's menu.
TEST_F(KeyboardDayTest, ATimesheetIsApproved) {
    open("/payroll");
    const Rows employees = live("employees");
    ASSERT_FALSE(employees.empty());
    store().save("timesheets", {{"employee_id", employees.front()["id"]}, {"work_date", "2026-12-15"},
                                {"hours", "8"}, {"overtime_hours", "0"}, {"status", "draft"}, {"notes", "Stocktake"}});
    // The row was saved straight to the store while the page was already open, so the program is
    // told of the write here, before the tab is chosen.
    program->app().context().afterWrite();
    startOnTab("Timesheets");
    press(Qt::Key_Return);
    ASSERT_TRUE(tabUntil(tableHolding("Stocktake")));
    ASSERT_TRUE(arrowTo("Stocktake"));
    // Counted after the new row was added. An unchanged count then shows that Return did not press
    // the delete button.
    const std::size_t kept = live("timesheets").size();
    press(Qt::Key_Return);
    const Rows timesheets = live("timesheets");
    EXPECT_EQ(timesheets.size(), kept);
    EXPECT_TRUE(std::all_of(timesheets.begin(), timesheets.end(),
                            [](const Row& t) { return t.value("status", "") == "approved"; }));
}

// On a phone the list shows cards; Tab reaches them after the page's controls and
// Return on one opens its document.
TEST_F(KeyboardDayTest, OnAPhoneADocumentOpensFromItsCard) {
    open("/sales");
    // Narrowed only after the page has opened, so the list already on screen has to change over to
    // cards.
    program->window()->resize(390, 844);
    settle(200);
    ASSERT_TRUE(tabUntil([](QWidget* widget) { return qobject_cast<StackedBlock*>(widget) != nullptr; }));
    press(Qt::Key_Return);
    settle(200);
    // Which document opens does not matter, only that the location is that of a document.
    EXPECT_TRUE(program->app().router().location().path.startsWith("/sales/doc/"))
        << program->app().router().location().path.toStdString();
}

// Tab goes through the page as drawn: the header's buttons, the tabs, then the chosen
// tab's content, whichever tab was chosen last.
TEST_F(KeyboardDayTest, TabFollowsThePageAsItIsDrawn) {
    open("/accounting");
    ASSERT_TRUE(tabUntil(buttonNamed("Other income")));
    QStringList walked;
    for (int i = 0; i < 10; ++i) {
        tab();
        walked.append(focusedName());
    }
    // One header button, the eight remaining tabs in the order drawn, and then the first control
    // of the chosen tab's content make up the ten stops.
    EXPECT_EQ(walked, (QStringList{"Record an expense", "Chart of accounts", "Journal", "General ledger", "Cash book",
                                   "Owed to you / You owe", "Bank", "Budgets", "Year-end", "Add an account"}));

    open("/payroll");
    ASSERT_TRUE(tabUntil(buttonNamed("New pay run")));
    tab();
    EXPECT_EQ(focusedName(), "Pay runs");
    ASSERT_TRUE(tabUntil(buttonNamed("Employees"), 5));
    press(Qt::Key_Return);
    // Going backwards from the newly chosen tab must pass the tab before it and then reach the
    // header, whose last button is now "Add an employee" and no longer "New pay run".
    press(Qt::Key_Backtab);
    EXPECT_EQ(focusedName(), "Pay runs");
    press(Qt::Key_Backtab);
    EXPECT_EQ(focusedName(), "Add an employee");
}

} // namespace
