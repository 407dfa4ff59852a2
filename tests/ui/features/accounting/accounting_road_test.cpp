/*
 * Walks one business through a whole accounting cycle on the real screens: add a bank account with
 * an opening balance, pay an expense from it, reconcile the statement, then close the past year.
 * Every step builds on the rows left by the one before, so the order cannot change. After each
 * step the trial balance must still have equal debits and credits, and balanceOf() checks the
 * accounts that moved.
 */
#include "core/accounting/ledger_repository.h"
#include "core/utils/json_fields.h"
#include "features/accounting/presentation/bank_section.h"
#include "features/accounting/presentation/quick_entry_dialog.h"
#include "features/accounting/presentation/quick_entry_form.h"
#include "features/accounting/presentation/reconcile_panel.h"
#include "features/accounting/presentation/year_end_section.h"
#include "features/payroll/domain/qt_dates.h"
#include "shared/widgets/date_field.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/app_table.h"
#include "shared/widgets/status_chip.h"
#include "ui/features/accounting/accounting_fixture.h"
#include "ui/shared/widgets/find_button.h"

#include <QCalendarWidget>

namespace {

class AccountingRoadTest : public AccountingFixture {
protected:
    AccountingRoadTest() { openEmptyBusiness(); }

    void expectBooksBalance(const char* step) {
        // A date far ahead of anything the test posts, so no entry falls outside the balance.
        const TrialBalance balance = context->ledgerRepository().trialBalance(dates::fromYmd(2100, 1, 1));
        EXPECT_TRUE(balance.balanced()) << step << ": " << balance.totalDebit.toDecimalString() << " against "
                                        << balance.totalCredit.toDecimalString();
    }

    // Debit minus credit, so money in the bank and expenses come out positive and a credit balance
    // negative. An account with no line in the trial balance counts as zero.
    Money balanceOf(const std::string& code) {
        for (const TrialBalanceLine& line : context->ledgerRepository().trialBalance(dates::fromYmd(2100, 1, 1)).lines)
            if (line.code == code)
                return line.debit - line.credit;
        return Money();
    }
};

// A new bank account, an expense paid from it, its statement reconciled and its year
// closed: each step through the screens, with the books in balance after each.
TEST_F(AccountingRoadTest, FromANewBankAccountToAClosedYear) {
    // The year before the current one, still open: the expense falls in it.
    const Rows current = context->localStore().list("fiscal_years");
    ASSERT_EQ(current.size(), 1u);
    const Date start = dates::parse(JsonFields::textOrEmpty(current[0], "start_date")).value();
    // The past year ends the day before the current one starts, leaving no gap or overlap. With a
    // start of 1 April 2026 it runs from 1 April 2025 to 31 March 2026, and the expense ten days
    // before the start falls on 22 March 2026.
    const std::string yearId = JsonFields::textOrEmpty(
        context->localStore().save("fiscal_years", {{"name", "Past year"},
                                                    {"start_date", dates::iso(dates::addDays(start, -365))},
                                                    {"end_date", dates::iso(dates::addDays(start, -1))},
                                                    {"status", "open"}}),
        "id");
    const Date spent = dates::addDays(start, -10);

    auto* bank = show(new BankSection(screens()));
    waitUntil([bank] { return bank->accountsTable() != nullptr; });
    QPushButton* add = findButton(bank, "Add a bank account");
    ASSERT_NE(add, nullptr);
    click(add);
    auto* addDialog = openDialog<FormDialog>();
    ASSERT_NE(addDialog, nullptr);
    const QList<AppField*> fields = addDialog->findChildren<AppField*>();
    // The fields are picked by position below, so the count is asserted first: a field added to
    // the dialog fails here rather than sending text to the wrong box.
    ASSERT_EQ(fields.size(), 4);
    type(fields[0], "Business current");
    type(fields[3], "1,000.00");
    saveDialog(addDialog);
    waitUntil([bank] { return bank->accountsTable()->rows().size() == 1; });
    ASSERT_EQ(bank->accountsTable()->rows().size(), 1u);
    const Row account = bank->accountsTable()->rows().front();
    const std::string bankAccountId = JsonFields::textOrEmpty(account, "id");
    // The bank account is tied to ledger account 1010, so its opening balance of 1,000.00 can be
    // read there.
    EXPECT_EQ(JsonFields::textOrEmpty(account, "account_id"), accountId("1010"));
    EXPECT_EQ(balanceOf("1010"), Money::parse("1000.00"));
    expectBooksBalance("after the opening balance");

    // The dialog runs while this task is pending. It is awaited only after the save, when it
    // reports true.
    auto expenseTask = showQuickEntryDialog(bank, screens(), false);
    auto* expenseDialog = openDialog<FormDialog>();
    ASSERT_NE(expenseDialog, nullptr);
    auto* expense = expenseDialog->findChild<QuickEntryForm*>();
    ASSERT_NE(expense, nullptr);
    // The form already has the new bank account's ledger account chosen, so the test never picks
    // one.
    EXPECT_EQ(expense->cashAccount(), accountId("1010"));
    auto* date = expenseDialog->findChild<DateField*>();
    ASSERT_NE(date, nullptr);
    date->openPicker();
    ASSERT_NE(date->pickerCalendar(), nullptr);
    date->pickerCalendar()->setSelectedDate(qt_dates::toQDate(spent));
    // Selecting a date in code does not emit clicked(), so the signal is sent by hand to stand for
    // the user's click.
    emit date->pickerCalendar()->clicked(qt_dates::toQDate(spent));
    settle();
    type(expense->amountField(), "250.00");
    type(expense->descriptionField(), "Shop supplies");
    saveDialog(expenseDialog);
    ASSERT_TRUE(awaitTask(std::move(expenseTask)));
    // The newest entry must carry the past date, because the year-end step relies on the expense
    // falling inside the year being closed.
    ASSERT_EQ(liveEntries().front().value("entry_date", ""), dates::iso(spent));
    // 1,000.00 less the 250.00 expense leaves 750.00.
    EXPECT_EQ(balanceOf("1010"), Money::parse("750.00"));
    EXPECT_EQ(balanceOf("6900"), Money::parse("250.00"));
    expectBooksBalance("after the expense");

    bank->reconcile(bankAccountId);
    settle();
    ReconcilePanel* panel = bank->panel();
    ASSERT_NE(panel, nullptr);
    waitUntil([panel] { return panel->lines() && panel->lines()->rows().size() == 2; });
    ASSERT_EQ(panel->lines()->rows().size(), 2u);
    type(panel->statementBalance(), "750");
    // Lines come by date: the earlier expense first, then today's opening balance.
    EXPECT_EQ(panel->lines()->rows()[0].amount, Money::parse("-250.00"));
    // With only the expense ticked, the ticked lines come to -250.00. The statement says 750.00,
    // so 750.00 - (-250.00) = 1,000.00 is still unexplained and finishing stays blocked.
    panel->toggle(panel->lines()->rows()[0].lineId);
    ASSERT_NE(panel->chip(), nullptr);
    EXPECT_EQ(panel->chip()->look().label, "Still unexplained: E 1,000.00");
    EXPECT_FALSE(panel->finishButton()->isEnabled());
    // Ticking the opening balance brings the lines to -250.00 + 1,000.00 = 750.00, which matches
    // the statement and unlocks the finish button.
    panel->toggle(panel->lines()->rows()[1].lineId);
    EXPECT_EQ(panel->chip()->look().label, "Your books agree with the statement");
    ASSERT_TRUE(panel->finishButton()->isEnabled());
    click(panel->finishButton());
    EXPECT_EQ(toastText(bank), "Reconciliation saved. Your books agree with the bank.");
    waitUntil([bank] { return bank->panel() == nullptr; });
    const Rows reconciliations = context->localStore().list("bank_reconciliations");
    ASSERT_EQ(reconciliations.size(), 1u);
    // "750" was typed, but the amount is stored with two decimals.
    EXPECT_EQ(reconciliations[0]["statement_balance"], "750.00");
    expectBooksBalance("after the reconciliation");

    auto* yearEnd = show(new YearEndSection(screens()));
    settle();
    QPushButton* close = findButton(yearEnd, "Close this year");
    ASSERT_NE(close, nullptr);
    click(close);
    auto* confirm = yearEnd->window()->findChild<AppDialog*>();
    ASSERT_NE(confirm, nullptr);
    click(confirm->confirmButton());
    settle();
    EXPECT_EQ(context->localStore().find("fiscal_years", yearId).value()["status"], "closed");
    // Closing empties the expense account and moves its 250.00 to 3900. The sign stays positive
    // because a year with only expenses ends in a loss, which is a debit. The bank balance is not
    // touched.
    EXPECT_EQ(balanceOf("6900"), Money());
    EXPECT_EQ(balanceOf("3900"), Money::parse("250.00"));
    EXPECT_EQ(balanceOf("1010"), Money::parse("750.00"));
    expectBooksBalance("after the year-end close");
}

} // namespace
