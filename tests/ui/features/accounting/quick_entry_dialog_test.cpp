/*
 * Fills in the quick entry dialog and checks the journal entry that saving it posts, for an
 * expense, for income and for refused input. open() starts the dialog's coroutine and keeps page,
 * task and dialog in the fixture; the test then types, saves and awaits the task. The task gives
 * true after a save and false after a rejection.
 */
#include "features/accounting/presentation/quick_entry_dialog.h"

#include "features/accounting/presentation/quick_entry_form.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/banner.h"
#include "ui/features/accounting/accounting_fixture.h"

namespace {

class QuickEntryDialogTest : public AccountingFixture {
protected:
    QuickEntryForm* open(bool income) {
        page = show(new QWidget);
        task.emplace(showQuickEntryDialog(page, screens(), income));
        dialog = openDialog<FormDialog>();
        // Passes a missing dialog on as a missing form, so callers need to assert only on the
        // form.
        return dialog ? dialog->findChild<QuickEntryForm*>() : nullptr;
    }

    void deactivate(const std::string& code) {
        Row account = context->localStore().find("accounts", accountId(code)).value();
        account["is_active"] = 0;
        context->localStore().save("accounts", account);
    }

    QWidget* page = nullptr;
    std::optional<QCoro::Task<bool>> task;
    FormDialog* dialog = nullptr;
};

TEST_F(QuickEntryDialogTest, AnExpenseDebitsItsCategoryAndCreditsTheBank) {
    openEmptyBusiness();
    QuickEntryForm* form = open(false);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Record an expense");
    // The test picks no accounts: these are the form's own choices, and the lines checked below
    // rest on them.
    EXPECT_EQ(form->category(), accountId("6900"));
    EXPECT_EQ(form->cashAccount(), accountId("1010"));
    type(form->amountField(), "250.00");
    // The blanks around the reference are dropped, and it ends up as the memo of the category line
    // only.
    type(form->referenceField(), " R-17 ");
    saveDialog(dialog);
    ASSERT_TRUE(awaitTask(std::move(*task)));

    const Rows entries = liveEntries();
    ASSERT_EQ(entries.size(), 1u);
    // No description was typed, so the entry gets this default memo.
    EXPECT_EQ(entries[0].value("memo", ""), "Expense");
    EXPECT_EQ(entries[0].value("source_type", ""), "expense");
    const Rows lines = linesOf(entries[0]);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].value("code", ""), "6900");
    // Money counts hundredths: 250.00 is 25000.
    EXPECT_EQ(Money::parse(lines[0]["debit"]), Money(25000));
    EXPECT_EQ(lines[0].value("memo", ""), "R-17");
    EXPECT_EQ(lines[1].value("code", ""), "1010");
    EXPECT_EQ(Money::parse(lines[1]["credit"]), Money(25000));
    EXPECT_TRUE(lines[1]["memo"].is_null());
}

TEST_F(QuickEntryDialogTest, IncomeGoesIntoTheCashAccount) {
    openEmptyBusiness();
    QuickEntryForm* form = open(true);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->category(), accountId("4900"));
    // A grouping comma is accepted: 1,200.50 becomes 120050 hundredths.
    type(form->amountField(), "1,200.50");
    type(form->descriptionField(), "Interest received");
    saveDialog(dialog);
    ASSERT_TRUE(awaitTask(std::move(*task)));
    const Rows entries = liveEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].value("memo", ""), "Interest received");
    EXPECT_EQ(entries[0].value("source_type", ""), "income");
    const Rows lines = linesOf(entries[0]);
    ASSERT_EQ(lines.size(), 2u);
    // The debit line comes first, so for income the cash account leads, where for an expense the
    // category does.
    EXPECT_EQ(lines[0].value("code", ""), "1010");
    EXPECT_EQ(lines[1].value("code", ""), "4900");
    EXPECT_EQ(Money::parse(lines[1]["credit"]), Money(120050));
}

TEST_F(QuickEntryDialogTest, RefusalsShowInTheDialog) {
    openEmptyBusiness();
    struct Case {
        const char* amount;
        bool withoutCash;
        QString banner;
        std::optional<QString> fieldError;
    };
    // The first case is stopped by the amount field itself. A zero passes that check and is
    // refused for both lines of the entry, in the banner. The case without cash accounts comes
    // last because nothing switches them on again.
    const std::vector<Case> cases = {
        {"", false, "", "Enter an amount"},
        {"0", false, "Line 1: enter an amount. Line 2: enter an amount.", std::nullopt},
        {"10", true, "Choose both accounts.", std::nullopt},
    };
    for (const Case& c : cases) {
        if (c.withoutCash) {
            deactivate("1000");
            deactivate("1010");
        }
        QuickEntryForm* form = open(false);
        ASSERT_NE(form, nullptr);
        type(form->amountField(), c.amount);
        saveDialog(dialog);
        EXPECT_TRUE(dialog->isVisible()) << c.amount;
        // Text left in a hidden banner does not count, since the user cannot see it.
        EXPECT_EQ(dialog->errorBanner()->isVisible() ? dialog->errorBanner()->text() : QString(), c.banner);
        EXPECT_EQ(form->amountField()->error(), c.fieldError);
        // Ends the coroutine, so that its task can be awaited before the next open() replaces it.
        dialog->reject();
        EXPECT_FALSE(awaitTask(std::move(*task)));
    }
    EXPECT_TRUE(liveEntries().empty());
}

} // namespace
