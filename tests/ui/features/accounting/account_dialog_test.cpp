/*
 * Drives the account dialog through its widgets and then checks both the form on screen and the
 * rows left in the local store. Each test opens a business, calls open() to start the dialog's
 * task, types into the form it returns, and presses save through saveDialog(). A rejected save
 * leaves the dialog visible, so the test has to close it. A successful one finishes the task with
 * true, and cancelling finishes it with false. The page, task and dialog members always belong to
 * the latest open() call.
 */
#include "features/accounting/presentation/account_dialog.h"

#include "features/accounting/presentation/account_form.h"
#include "shared/widgets/app_dropdown.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/switch_row.h"
#include "shared/widgets/toggle_switch.h"
#include "ui/features/accounting/accounting_fixture.h"

#include <QComboBox>
#include <QLabel>

namespace {

class AccountDialogTest : public AccountingFixture {
protected:
    // Opens the dialog over a shown page; the task runs until the dialog closes.
    AccountForm* open(std::optional<Row> existing = std::nullopt) {
        page = show(new QWidget);
        // Starting the task is enough to bring the dialog up, so it is kept in a member while the
        // test works on the form. Awaiting it before the dialog is saved or rejected would wait on
        // a dialog nobody closes.
        task.emplace(showAccountDialog(page, screens(), std::move(existing)));
        dialog = openDialog<FormDialog>();
        // Null when no dialog appeared, so callers assert on the form before touching it.
        return dialog ? dialog->findChild<AccountForm*>() : nullptr;
    }

    // Goes through accountId(), so the code must belong to exactly one listed account.
    Row stored(const std::string& code) {
        return context->localStore().find("accounts", accountId(code)).value();
    }

    QWidget* page = nullptr;
    std::optional<QCoro::Task<bool>> task;
    FormDialog* dialog = nullptr;
};

// 1510 is live but hidden and 1500 is soft-deleted, which separates the two states: a hidden
// account still holds its code, while a deleted one gives it up.
TEST_F(AccountDialogTest, CodesClashAfterTrimmingWithLiveAccountsOnly) {
    openEmptyBusiness();
    Row hidden = stored("1510");
    hidden["is_active"] = 0;
    context->localStore().save("accounts", hidden);
    context->localStore().softDelete("accounts", accountId("1500"));
    struct Case {
        const char* code;
        bool clashes;
    };
    // The padded " 1300 " clashes because it is trimmed to "1300" before comparing. "01300" does
    // not, because codes are compared as text and the leading zero counts.
    const std::vector<Case> cases = {{"1300", true}, {" 1300 ", true}, {"1510", true}, {"01300", false}, {"1500", false}};
    for (const Case& c : cases) {
        AccountForm* form = open();
        ASSERT_NE(form, nullptr);
        type(form->codeField(), c.code);
        type(form->nameField(), "New account");
        const std::size_t before = context->localStore().list("accounts").size();
        saveDialog(dialog);
        const std::string trimmed = QString(c.code).trimmed().toStdString();
        if (c.clashes) {
            EXPECT_TRUE(dialog->isVisible()) << c.code;
            EXPECT_EQ(dialog->errorBanner()->text().toStdString(),
                      "Another account already uses the code " + trimmed + ".");
            // An unchanged row count shows that the refused save wrote nothing.
            EXPECT_EQ(context->localStore().list("accounts").size(), before);
            dialog->reject();
        } else {
            EXPECT_TRUE(awaitTask(std::move(*task))) << c.code;
            // Searching by the trimmed code proves that it was stored without padding. For "1500"
            // the single match is the new row, as the deleted one is not listed.
            const Rows added = context->localStore().list("accounts", {.where = "code = ?", .args = {trimmed}});
            ASSERT_EQ(added.size(), 1u) << c.code;
            // The -1 and empty defaults match no expected value, so a missing column fails the
            // check. "expense" is the kind a new account gets when the test leaves the dropdown
            // alone.
            EXPECT_EQ(added.front().value("is_system", -1), 0);
            EXPECT_EQ(added.front().value("is_active", -1), 1);
            EXPECT_EQ(added.front().value("type", ""), "expense");
        }
        settle();
    }
}

TEST_F(AccountDialogTest, BlankCodeAndNameAreRequired) {
    openEmptyBusiness();
    AccountForm* form = open();
    ASSERT_NE(form, nullptr);
    saveDialog(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(form->codeField()->error(), "Code is required");
    EXPECT_EQ(form->nameField()->error(), "Name is required");
    dialog->reject();
    // A cancelled dialog reports false, which tells the caller that nothing was saved.
    EXPECT_FALSE(awaitTask(std::move(*task)));
}

// A system account can only be renamed: everything else is kept as stored.
TEST_F(AccountDialogTest, ASystemAccountKeepsAllButItsName) {
    openEmptyBusiness();
    const Row before = stored("2110");
    AccountForm* form = open(before);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->codeField()->lineEdit()->isEnabled());
    EXPECT_FALSE(form->kindDropdown()->comboBox()->isEnabled());
    EXPECT_EQ(form->handlingDropdown(), nullptr);
    EXPECT_EQ(form->shownSwitch(), nullptr);
    EXPECT_NE(form->findChild<InfoBanner*>(), nullptr);
    // The padding checks that the name is trimmed too: "  PAYE owed  " is stored as "PAYE owed".
    type(form->nameField(), "  PAYE owed  ");
    saveDialog(dialog);
    EXPECT_TRUE(awaitTask(std::move(*task)));

    const Row after = stored("2110");
    EXPECT_EQ(after.value("name", ""), "PAYE owed");
    for (const char* column : {"code", "type", "subtype"})
        EXPECT_EQ(after[column], before[column]) << column;
    // The two defaults differ on purpose: if the column were missing from both rows, -1 would not
    // equal -2 and the check would fail.
    EXPECT_EQ(after.value("is_active", -1), before.value("is_active", -2));
    EXPECT_EQ(after.value("is_system", -1), 1);
}

TEST_F(AccountDialogTest, ChangingTheKindClearsTheSubtype) {
    openEmptyBusiness();
    AccountForm* form = open();
    ASSERT_NE(form, nullptr);
    form->chooseKind("asset");
    settle();
    ASSERT_NE(form->handlingDropdown(), nullptr);
    form->handlingDropdown()->comboBox()->setCurrentIndex(2);
    // Qt emits activated() only when a user picks an item, not on setCurrentIndex(), so the signal
    // is sent by hand to act as the user's choice.
    emit form->handlingDropdown()->comboBox()->activated(2);
    EXPECT_EQ(form->row()["subtype"], "bank");

    form->chooseKind("liability");
    settle();
    EXPECT_EQ(form->handlingDropdown(), nullptr);
    EXPECT_TRUE(form->row()["subtype"].is_null());
    form->chooseKind("asset");
    settle();
    // Returning to "asset" brings the dropdown back at its neutral choice, so the earlier "bank"
    // is not restored. The saved row confirms it below with a null subtype.
    EXPECT_EQ(form->handlingDropdown()->selectedText(), "Nothing special");

    type(form->codeField(), "1020");
    type(form->nameField(), "Savings");
    // A switch on its row, with the line that says what turning it off does.
    ASSERT_NE(form->shownSwitch(), nullptr);
    EXPECT_TRUE(form->shownSwitch()->isChecked());
    const auto* row = qobject_cast<SwitchRow*>(form->shownSwitch()->parentWidget());
    ASSERT_NE(row, nullptr);
    QStringList texts;
    for (const QLabel* label : row->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_EQ(texts, (QStringList{"Show in lists", "Turn off to hide an account you no longer use. Its history stays."}));
    // Turning the switch off is what makes the stored is_active 0 below.
    form->shownSwitch()->setChecked(false);
    saveDialog(dialog);
    EXPECT_TRUE(awaitTask(std::move(*task)));
    const Row saved = stored("1020");
    EXPECT_EQ(saved.value("type", ""), "asset");
    EXPECT_TRUE(saved["subtype"].is_null());
    EXPECT_EQ(saved.value("is_active", -1), 0);
}

} // namespace
