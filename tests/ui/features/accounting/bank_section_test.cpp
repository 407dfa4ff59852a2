/*
 * Drives the bank section through its widgets and compares what they show with what the local
 * store and the ledger hold. Accounts are mostly added straight through the bank service; a
 * reconcile panel is then opened on one, a statement balance typed and ledger lines ticked. The
 * chip tells the gap left between the statement and the cleared lines, and the finish button
 * follows it. The tests share one fixture class, whose section is made on first use and kept for
 * the rest of the test. The dialog cases at the end add a parameter to that fixture and read the
 * opening balance back from the trial balance.
 */
#include "features/accounting/presentation/bank_section.h"

#include "core/accounting/ledger_repository.h"
#include "core/providers/app_context.h"
#include "core/services/bank_service.h"
#include "core/utils/json_fields.h"
#include "features/accounting/presentation/bank_account_dialog.h"
#include "features/accounting/presentation/reconcile_panel.h"
#include "features/payroll/domain/qt_dates.h"
#include "shared/widgets/date_field.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/app_table.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/status_chip.h"
#include "support/keyboard.h"
#include "support/screen_fixture.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from an empty business, so the bank accounts and reconciliations it later
// counts are its own.
class BankSectionTest : public ScreenFixture {
protected:
    BankSectionTest() { openEmptyBusiness(); }

    // Made on the first call, then reused. The wait is for the accounts table, which may come
    // later than the section itself, so callers can use the result at once.
    BankSection* section() {
        if (!_section) {
            _section = show(new BankSection(screens()));
            waitUntil([this] { return _section->accountsTable() != nullptr; });
        }
        return _section;
    }

    // Adds an account through the service, as the dialog would.
    std::string addAccount(const std::string& name, const char* balance, Date date) {
        // The opening balance goes into the ledger as well: it is the line the panel later offers
        // for ticking.
        const Row row = context->bankService().addBankAccount(
            {.date = date, .name = name, .openingBalance = Money::parse(balance)});
        context->afterWrite();
        return JsonFields::textOrEmpty(row, "id");
    }

    // The id is that of the bank_accounts row, not of its ledger account. The panel is read only
    // after the events have settled and is null if none opened.
    ReconcilePanel* openPanel(const std::string& bankAccountId) {
        section()->reconcile(bankAccountId);
        settle();
        return section()->panel();
    }

    // No chip gives an empty string, so a comparison with a label fails cleanly instead of reading
    // through a null pointer.
    static QString chipText(ReconcilePanel* panel) {
        return panel->chip() ? panel->chip()->look().label : QString();
    }

    // Counted from the fixture's clock, not the system's, so an account opened on this day lies
    // before a statement dated today.
    Date yesterday() const { return dates::addDays(clock.today(), -1); }

    BankSection* _section = nullptr;
};

TEST_F(BankSectionTest, ReconcilesAStatementUntilTheBooksAgreeAndStoresIt) {
    const std::string id = addAccount("Business current", "1000.00", yesterday());
    ReconcilePanel* panel = openPanel(id);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->lines()->rows().size(), 1u);
    EXPECT_EQ(panel->lines()->rows()[0].amount, Money::parse("1000.00"));

    // Nothing is ticked yet, so the whole balance is unexplained: 1,000.00 - 0 = 1,000.00.
    type(panel->statementBalance(), "1000");
    EXPECT_EQ(chipText(panel), "Still unexplained: E 1,000.00");
    EXPECT_FALSE(panel->finishButton()->isEnabled());

    // Two decimal points make no amount. The chip has to go, or it would still show the gap worked
    // out for the earlier text.
    type(panel->statementBalance(), "1.000.5");
    EXPECT_EQ(panel->chip(), nullptr);
    EXPECT_FALSE(panel->finishButton()->isEnabled());

    type(panel->statementBalance(), "1,000.00");
    // Copied while the panel is open, because the panel goes away after saving and the id is
    // compared with the stored row below.
    const std::string lineId = panel->lines()->rows()[0].lineId;
    panel->toggle(lineId);
    EXPECT_EQ(chipText(panel), "Your books agree with the statement");
    ASSERT_TRUE(panel->finishButton()->isEnabled());

    click(panel->finishButton());
    EXPECT_EQ(toastText(section()), "Reconciliation saved. Your books agree with the bank.");
    const Rows stored = context->localStore().list("bank_reconciliations");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["statement_balance"], "1000.00");
    // The test never sets a statement date, so the stored one is the panel's own default.
    EXPECT_EQ(stored[0]["statement_date"], dates::iso(clock.today()));
    // The ticked ids are kept as JSON text in one column, so they are parsed before the
    // comparison.
    EXPECT_EQ(Row::parse(JsonFields::textOrEmpty(stored[0], "cleared_line_ids")), Row::array({lineId}));
    // The panel closes and the history fills in their own time; both are awaited before either is
    // checked.
    waitUntil([this] { return section()->panel() == nullptr && !section()->historyTable()->rows().empty(); });
    EXPECT_EQ(section()->panel(), nullptr);
    ASSERT_EQ(section()->historyTable()->rows().size(), 1u);
}

TEST_F(BankSectionTest, ASecondReconciliationCountsWhatTheFirstCleared) {
    const std::string id = addAccount("Business current", "1000.00", dates::addDays(clock.today(), -10));
    // Taken before the bank charge is posted, so it holds the opening line alone, and that is what
    // the first reconciliation clears.
    const auto first = context->bankService().uncleared(id, clock.today());
    context->bankService().save(id, Money::parse("1000.00"), dates::addDays(clock.today(), -5), first);
    JournalService& journal = context->journalService();
    // Journal lines name the ledger account, which the bank account's row points to; its own id
    // would not do here.
    const std::string bank = context->localStore().find("bank_accounts", id).value()["account_id"];
    // A line is account, debit, credit. The charge credits the bank with 150.00 and debits the
    // expense, so the books fall from 1,000.00 to 850.00.
    journal.post({yesterday(),
                  {{bank, Money(), Money::parse("150.00")},
                   {context->accountService().idByCode("6170"), Money::parse("150.00"), Money()}},
                  "Bank charges", "manual", std::nullopt, std::nullopt});
    context->afterWrite();

    ReconcilePanel* panel = openPanel(id);
    ASSERT_EQ(panel->lines()->rows().size(), 1u);
    EXPECT_EQ(panel->lines()->rows()[0].memo, "Bank charges");
    // The 1,000.00 cleared earlier counts although its line is no longer listed: 850 - 1,000 =
    // -150. Ticking the charge adds -150 to the cleared side and closes the gap.
    type(panel->statementBalance(), "850");
    EXPECT_EQ(chipText(panel), "Still unexplained: -E 150.00");
    panel->toggle(panel->lines()->rows()[0].lineId);
    EXPECT_EQ(chipText(panel), "Your books agree with the statement");

    // An earlier statement date drops the later line and its tick; what was cleared before
    // then agrees with nothing ticked.
    panel->setStatementDate(qt_dates::toQDate(dates::addDays(clock.today(), -3)));
    EXPECT_TRUE(panel->lines()->rows().empty());
    type(panel->statementBalance(), "1000");
    EXPECT_EQ(chipText(panel), "Your books agree with the statement");
    EXPECT_TRUE(panel->finishButton()->isEnabled());
}

// The lines and figures are those of the date the box held before it turned red: the
// reconciliation is not stored under that date.
TEST_F(BankSectionTest, AStatementDateInRedIsNotStoredAsTheOneBeforeIt) {
    using namespace keyboard;
    const std::string id = addAccount("Business current", "1000.00", yesterday());
    ReconcilePanel* panel = openPanel(id);
    type(panel->statementBalance(), "1000");
    panel->toggle(panel->lines()->rows()[0].lineId);
    // The button must work before the date is spoiled, or the empty store at the end would prove
    // nothing.
    ASSERT_TRUE(panel->finishButton()->isEnabled());
    activate(panel);
    panel->statementDate()->lineEdit()->setFocus(Qt::TabFocusReason);
    // Selects the old date so that the typed text replaces it instead of being added to it.
    press(Qt::Key_A, Qt::ControlModifier);
    write("31 Feb 2026");
    tab();
    panel->finishButton()->setFocus(Qt::TabFocusReason);
    settle();
    // The place is taken in screen coordinates before Return, so a banner that pushed the button
    // down would show as a difference afterwards.
    const QPoint finish = panel->finishButton()->mapToGlobal(QPoint());
    press(Qt::Key_Return);
    settle();
    EXPECT_TRUE(context->localStore().list("bank_reconciliations").empty());
    EXPECT_EQ(panel->errorBanner()->text(), "Statement date: Enter a date like 18 Dec 2026 or 2026-12-18.");
    EXPECT_TRUE(panel->errorBanner()->isVisible());
    EXPECT_EQ(panel->finishButton()->mapToGlobal(QPoint()), finish) << "the banner comes under the button";
}

TEST_F(BankSectionTest, AMissingBankAccountShowsItsMessageInThePanel) {
    const std::string id = addAccount("Savings", "0", yesterday());
    ReconcilePanel* panel = openPanel(id);
    // The account goes while its panel is open. The change of date on the next line makes the
    // panel read it again and find it gone.
    context->localStore().softDelete("bank_accounts", id);
    panel->setStatementDate(qt_dates::toQDate(yesterday()));
    EXPECT_FALSE(panel->errorBanner()->isHidden());
    EXPECT_EQ(panel->errorBanner()->text(), "Bank account not found.");
}

// What is typed as the balance and the side of the bank account it should land on. The two amounts
// are not looked at when the text is refused.
struct BalanceCase {
    const char* typed;
    bool accepted;
    const char* bankDebit;
    const char* bankCredit;
};

// The fixture is already a test class, so only the parameter interface is added to it.
class BankAccountDialogTest : public BankSectionTest, public ::testing::WithParamInterface<BalanceCase> {};

// "Balance today" must read as an amount (the field's filter drops letters as they are typed); a negative one opens an overdrawn account on the
// credit side of the bank.
TEST_P(BankAccountDialogTest, ChecksBalanceTodayAsMoney) {
    const BalanceCase c = GetParam();
    // The task stays pending until the dialog closes, so both paths below end the dialog and await
    // the task: true after a save, false after a cancel.
    auto dialogTask = showBankAccountDialog(section(), screens());
    // Turns null if the dialog is destroyed, which lets the refused cases check that it is still
    // there.
    QPointer<FormDialog> dialog = section()->window()->findChild<FormDialog*>();
    ASSERT_NE(dialog, nullptr);
    const QList<AppField*> fields = dialog->findChildren<AppField*>();
    // The fields are reached by position, 0 for the name and 3 for the balance; the count guards
    // those indexes.
    ASSERT_EQ(fields.size(), 4);
    type(fields[0], "Overdraft account");
    type(fields[3], c.typed);
    click(dialog->saveButton());
    settle();

    const Rows accounts = context->localStore().list("bank_accounts");
    if (!c.accepted) {
        EXPECT_TRUE(accounts.empty());
        EXPECT_TRUE(fields[3]->error().has_value());
        ASSERT_TRUE(dialog);
        click(dialog->cancelButton());
        EXPECT_FALSE(awaitTask(std::move(dialogTask)));
        return;
    }
    EXPECT_TRUE(awaitTask(std::move(dialogTask)));
    ASSERT_EQ(accounts.size(), 1u);
    const std::string ledgerAccount = JsonFields::textOrEmpty(accounts[0], "account_id");
    // Both start at zero and stay so if the trial balance has no line for the account, which also
    // satisfies the case of an empty balance.
    Money debit, credit;
    // A date far ahead takes in every entry the dialog can have posted.
    for (const auto& line : context->ledgerRepository().trialBalance(dates::fromYmd(2100, 1, 1)).lines)
        if (line.accountId == ledgerAccount) {
            debit = line.debit;
            credit = line.credit;
        }
    EXPECT_EQ(debit, Money::parse(c.bankDebit));
    EXPECT_EQ(credit, Money::parse(c.bankCredit));
}

// A minus inside the number, a third decimal and a second point are refused. An empty box counts
// as zero, and -250 becomes a credit of 250.00, not a negative debit.
INSTANTIATE_TEST_SUITE_P(Balances, BankAccountDialogTest,
                         ::testing::Values(BalanceCase{"5-0", false, "0", "0"},
                                           BalanceCase{"12.345", false, "0", "0"},
                                           BalanceCase{"1.2.3", false, "0", "0"},
                                           BalanceCase{"", true, "0", "0"},
                                           BalanceCase{"1,250.50", true, "1250.50", "0"},
                                           BalanceCase{"-250", true, "0", "250.00"}));

} // namespace
