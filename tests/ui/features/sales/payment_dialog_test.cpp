/*
 * Drives the dialog that records money received from customers or paid to suppliers, through its
 * real form and against the test company's store. A typical test creates a contact, posts
 * documents, opens the dialog, types amounts, and then either saves and reads the stored rows back
 * or rejects and expects a false result. The dialog runs as a task kept in the fixture, so an
 * opening is ended by saving or rejecting and its task awaited before the next opening replaces
 * it. One test skips the dialog and asks the controller for its default account, and the last
 * enters a whole payment by keyboard.
 */
#include "features/sales/presentation/payment_dialog.h"

#include "core/services/contact_service.h"
#include "features/sales/presentation/payment_controller.h"
#include "features/sales/presentation/payment_form.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/search_picker.h"
#include "support/keyboard.h"
#include "ui/features/sales/sales_list_fixture.h"

namespace {

class PaymentDialogTest : public SalesListFixture {
protected:
    // Returns null when no dialog shows up, which is why callers assert on the result first. The
    // form is a child of the dialog and must not be used once the dialog is gone.
    PaymentForm* open(bool receive, std::optional<std::string> contact = std::nullopt,
                      std::optional<std::string> document = std::nullopt) {
        page = show(new QWidget);
        // A QCoro task starts running at once, so the dialog can appear without an await; awaiting
        // here would wait for an answer the test has yet to give. The emplace also destroys the
        // task of an earlier opening.
        task.emplace(showPaymentDialog(page, screens(), receive, std::move(contact), std::move(document)));
        dialog = openFormDialog();
        return dialog ? dialog->findChild<PaymentForm*>() : nullptr;
    }

    // The id is taken from the saved row. Passing 0 for active makes the dormant contact that the
    // picker must leave out.
    std::string newContact(const std::string& name, const std::string& type = "customer", int active = 1) {
        const Row saved = context->contactService().save({{"name", name}, {"type", type}, {"is_active", active}});
        return saved["id"].get<std::string>();
    }

    // A posted document of one untaxed line, issued on the given day of December 2026.
    Row posted(const std::string& type, const std::string& contact, const char* amount, unsigned day) {
        DocumentInput input;
        input.docType = type;
        input.contactId = contact;
        input.issueDate = dates::fromYmd(2026, 12, day);
        // December and January both have 31 days, so a day that is valid for the issue date is
        // valid here as well.
        input.dueDate = dates::fromYmd(2027, 1, day);
        // A quantity of 1 and no tax make the document's total equal the amount passed in, so
        // tests can reckon shares directly from it.
        input.lines = {{std::nullopt, std::nullopt, "Work", Qty::parse("1"), Money::parse(amount), "0"}};
        return awaitTask(documents().saveAndPost(std::move(input)));
    }

    // Gives one text for each allocation box, in the form's order; an empty text means that
    // document takes no share.
    static QStringList allocationTexts(PaymentForm* form) {
        QStringList texts;
        for (AppField* field : form->allocationFields())
            texts.append(field->text());
        return texts;
    }

    // Reads what was stored, not what the form shows, so it tells whether a share really became a
    // row.
    Rows allocationsOf(const std::string& paymentId) {
        return store().list("payment_allocations", {.where = "payment_id = ?", .args = {paymentId}});
    }

    QWidget* page = nullptr;
    // Empty until the dialog is first opened. Awaiting moves the task out, so it can be done once
    // per opening.
    std::optional<QCoro::Task<bool>> task;
    // Not owned here; it points at the dialog of the latest opening and is only good while that
    // dialog exists.
    FormDialog* dialog = nullptr;
};

TEST_F(PaymentDialogTest, AmountSpreadsOldestFirstAndTheRestStaysAsCredit) {
    const std::string customer = newContact("Spread Test Ltd");
    // The later invoice is posted first, so the order expected below must come from the dates and
    // not from the order of posting.
    posted("invoice", customer, "400.00", 12);
    posted("invoice", customer, "300.00", 5);
    PaymentForm* form = open(true, customer);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(allocationTexts(form), QStringList({"", ""}));

    struct Case {
        const char* amount;
        QStringList allocations;
        QString footer;
    };
    // 500.00 fills the invoice of the 5th with 300.00 and leaves 200.00 for that of the 12th.
    // 1000.00 covers both, 700.00 in all, and 300.00 is over. 0.004 is less than a cent and "abc"
    // is no number; both must clear the shares left by the case before.
    const std::vector<Case> cases = {
        {"500.00", {"300.00", "200.00"}, ""},
        {"1000.00", {"300.00", "400.00"}, "E 300.00 will stay on the account as a credit."},
        {"0.004", {"", ""}, ""},
        {"abc", {"", ""}, ""},
    };
    for (const Case& c : cases) {
        type(form->amountField(), c.amount);
        EXPECT_EQ(allocationTexts(form), c.allocations) << c.amount;
        EXPECT_EQ(form->footerText(), c.footer) << c.amount;
    }
    dialog->reject();
    EXPECT_FALSE(awaitTask(std::move(*task)));
}

// What no document takes of the money goes first to what is open of the opening
// balance, as the books count it; only the rest stays on the account as a credit.
TEST_F(PaymentDialogTest, MoneyNoDocumentTakesSettlesTheOpeningBalanceFirst) {
    std::string customer;
    for (const bool receive : {true, false}) {
        const std::string contact =
            context->contactService()
                .save({{"name", receive ? "Opening Customer" : "Opening Supplier"},
                       {"type", receive ? "customer" : "supplier"}},
                      Money::parse("1250.50"))["id"];
        PaymentForm* form = open(receive, contact);
        ASSERT_NE(form, nullptr);
        if (receive)
            customer = contact;
        EXPECT_TRUE(labelTexts(form).contains(
            "Only the opening balance of E 1,250.50 is outstanding. The money will settle it first."))
            << receive;
        // Of 1,300.50 the opening balance takes 1,250.50, leaving 50.00 as credit. Going back to
        // 250.50 shows that the credit line disappears again, and leaves the form at the amount
        // saved below.
        const std::pair<const char*, QString> cases[] = {
            {"250.50", "E 250.50 will settle the opening balance."},
            {"1300.50", "E 1,250.50 will settle the opening balance.\nE 50.00 will stay on the account as a credit."},
            {"250.50", "E 250.50 will settle the opening balance."},
        };
        for (const auto& [amount, footer] : cases) {
            type(form->amountField(), amount);
            EXPECT_EQ(form->footerText(), footer) << receive << " " << amount;
        }
        save(dialog);
        ASSERT_TRUE(awaitTask(std::move(*task)));
        // 1,250.50 less 250.50 leaves 1,000.00 open. What is owed to a supplier has a negative
        // balance, hence the sign.
        EXPECT_EQ(context->contactService().balances().at(contact), Money::parse(receive ? "1000.00" : "-1000.00"));
        settle();
    }
    // The customer still has 1,000.00 of the opening balance open. Of the 400.00 typed below, the
    // invoice takes its 100.00 first and the remaining 300.00 goes to that balance.
    posted("invoice", customer, "100.00", 3);
    PaymentForm* form = open(true, customer);
    ASSERT_NE(form, nullptr);
    type(form->amountField(), "400.00");
    EXPECT_EQ(allocationTexts(form), QStringList({"100.00"}));
    EXPECT_EQ(form->footerText(), "E 300.00 will settle the opening balance.");
    dialog->reject();
    EXPECT_FALSE(awaitTask(std::move(*task)));
}

TEST_F(PaymentDialogTest, OpenedForADocumentFillsOnlyThatDocument) {
    const std::string customer = newContact("Fixed Customer");
    posted("invoice", customer, "80.00", 1);
    const Row later = posted("invoice", customer, "150.00", 9);
    PaymentForm* form = open(true, customer, later["id"].get<std::string>());
    ASSERT_NE(form, nullptr);
    // The document already settles whose payment this is, so the contact cannot be changed.
    EXPECT_FALSE(form->contactPicker()->isEnabled());
    EXPECT_EQ(form->amountField()->text(), "150.00");
    // The older invoice stays empty, although spreading the money oldest first would have begun
    // with its 80.00.
    EXPECT_EQ(allocationTexts(form), QStringList({"", "150.00"}));

    // Typing an amount returns to the usual spreading: 80.00 to the older invoice, and the 20.00
    // left to the one the dialog was opened for.
    type(form->amountField(), "100.00");
    EXPECT_EQ(allocationTexts(form), QStringList({"80.00", "20.00"}));
    dialog->reject();
    awaitTask(std::move(*task));
}

TEST_F(PaymentDialogTest, SavesTheAllocationsThatHoldAtLeastACent) {
    const std::string customer = newContact("Saving Customer");
    const Row first = posted("invoice", customer, "300.00", 3);
    const Row second = posted("invoice", customer, "400.00", 4);
    PaymentForm* form = open(true, customer);
    ASSERT_NE(form, nullptr);
    type(form->amountField(), "350.00");
    // 350.00 was spread as 300.00 and 50.00. Setting the second share to zero leaves 50.00
    // unallocated, which does not hinder the save.
    type(form->allocationFields()[1], "0.00");
    type(form->referenceField(), "  EFT 1182  ");
    // Taken before saving, so that the comparison afterwards shows the save announced a change of
    // data.
    const int version = context->dataVersion().value();
    save(dialog);
    ASSERT_TRUE(awaitTask(std::move(*task)));
    EXPECT_GT(context->dataVersion().value(), version);

    const Rows payments = store().list("payments", {.where = "contact_id = ?", .args = {customer}});
    ASSERT_EQ(payments.size(), 1u);
    // Neither the method nor the date was touched, so these are the values the form starts with.
    // The reference was typed and loses its surrounding blanks.
    EXPECT_EQ(payments[0]["method"], "eft");
    EXPECT_EQ(payments[0]["reference"], "EFT 1182");
    EXPECT_EQ(payments[0]["payment_date"], "2026-12-16");
    const Rows allocations = allocationsOf(payments[0]["id"]);
    // The zero share leaves no row behind, and the invoice it belonged to keeps its status "sent"
    // instead of becoming "partial".
    ASSERT_EQ(allocations.size(), 1u);
    EXPECT_EQ(allocations[0]["document_id"], first["id"]);
    EXPECT_EQ(Money::parse(allocations[0]["amount"]), Money::parse("300.00"));
    EXPECT_EQ(stored(second["id"])["status"], "sent");
}

// A share the payment could not take as typed (unreadable, negative, a third decimal)
// stops the save, with the field's message, instead of being dropped or rounded.
TEST_F(PaymentDialogTest, AShareThatIsNoAmountStopsTheSave) {
    const std::string customer = newContact("Share Customer");
    posted("invoice", customer, "100.00", 3);
    PaymentForm* form = open(true, customer);
    ASSERT_NE(form, nullptr);
    type(form->amountField(), "50.00");
    for (const char* share : {"1.2.5", "-20", "20.005"}) {
        type(form->allocationFields()[0], share);
        save(dialog);
        EXPECT_TRUE(dialog->isVisible()) << share;
        EXPECT_EQ(form->allocationFields()[0]->error(), "Use a number like 125.50 (no negatives)") << share;
        // An error on the field alone would not prove enough: nothing may have reached the store
        // either.
        EXPECT_TRUE(store().list("payments", {.where = "contact_id = ?", .args = {customer}}).empty()) << share;
    }
    // The comma is read as a thousands separator, so the field has no complaint. The refusal comes
    // later, because 1,000 is more than the 50.00 received.
    type(form->allocationFields()[0], "1,000");
    save(dialog);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(form->allocationFields()[0]->error(), std::nullopt); // a readable share goes to the service
    EXPECT_EQ(dialog->errorBanner()->text(), "You have allocated more than the amount received.");
    dialog->reject();
    EXPECT_FALSE(awaitTask(std::move(*task)));
}

TEST_F(PaymentDialogTest, OverAllocationIsShownAndRefusedByTheService) {
    const std::string customer = newContact("Over Customer");
    posted("invoice", customer, "100.00", 3);
    PaymentForm* form = open(true, customer);
    ASSERT_NE(form, nullptr);
    type(form->amountField(), "50.00");
    type(form->allocationFields()[0], "60.00");
    // The form only warns here and still lets the save go ahead; the service then refuses it in
    // its own, slightly different words, shown in the banner.
    EXPECT_EQ(form->footerText(), "You have allocated more than the amount.");
    save(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->errorBanner()->text(), "You have allocated more than the amount received.");
    EXPECT_TRUE(store().list("payments", {.where = "contact_id = ?", .args = {customer}}).empty());

    // Put right, the refusal no longer stands over the form, and its going moves neither
    // the share boxes nor "Save receipt" from under the pointer.
    const QPoint share = form->allocationFields()[0]->mapToGlobal(QPoint());
    const QPoint saveButton = dialog->saveButton()->mapToGlobal(QPoint());
    type(form->allocationFields()[0], "40.00");
    // Qt applies layout changes through later events. Compared too early, the positions would
    // match even if the form were about to move.
    settle();
    EXPECT_EQ(form->footerText(), "E 10.00 will stay on the account as a credit.");
    EXPECT_FALSE(dialog->errorBanner()->isVisibleTo(dialog));
    EXPECT_EQ(form->allocationFields()[0]->mapToGlobal(QPoint()), share);
    EXPECT_EQ(dialog->saveButton()->mapToGlobal(QPoint()), saveButton);
    // Nor does the last line under the shares going, once the whole amount is shared.
    type(form->allocationFields()[0], "50.00");
    settle();
    // 50.00 less 50.00 leaves nothing to report, so the footer is empty, yet the save button must
    // stay where it was.
    EXPECT_EQ(form->footerText(), "");
    EXPECT_EQ(dialog->saveButton()->mapToGlobal(QPoint()), saveButton);
    dialog->reject();
    EXPECT_FALSE(awaitTask(std::move(*task)));
}

TEST_F(PaymentDialogTest, ContactsOfferedByDirection) {
    // This contact must be offered in both directions, whereas the dormant one below must be
    // offered in neither.
    newContact("Both Ways Trading", "both");
    newContact("Dormant Buyer", "customer", 0);
    for (const bool receive : {true, false}) {
        PaymentForm* form = open(receive);
        ASSERT_NE(form, nullptr);
        QStringList names;
        for (const auto& [label, id] : form->contactPicker()->options())
            names.append(label);
        EXPECT_TRUE(names.contains("Both Ways Trading")) << receive;
        EXPECT_FALSE(names.contains("Dormant Buyer")) << receive;
        // These two contacts are each expected in one direction only, so a picker that took no
        // notice of the direction would fail in either pass.
        EXPECT_EQ(names.contains("Millbank Hardware"), receive);
        EXPECT_EQ(names.contains("Valley Paints"), !receive);
        EXPECT_TRUE(labelTexts(form).contains(receive ? "Choose a customer to see what they owe."
                                                      : "Choose a supplier to see what they owe."));
        dialog->reject();
        awaitTask(std::move(*task));
        settle();
    }
}

TEST_F(PaymentDialogTest, SaveNeedsAContactAndAnAccount) {
    PaymentForm* form = open(false);
    ASSERT_NE(form, nullptr);
    // The amount is good, so the missing contact is what stops this save.
    type(form->amountField(), "20.00");
    save(dialog);
    EXPECT_EQ(dialog->errorBanner()->text(), "Choose a supplier.");
    dialog->reject();
    awaitTask(std::move(*task));
    settle();

    // Done after the first dialog has closed, so that the next one finds no active cash or bank
    // account to start with. The rows are copied because the loop has them as const.
    for (const Row& account : context->accountService().ofSubtypes({"cash", "bank"})) {
        Row hidden = account;
        hidden["is_active"] = 0;
        store().save("accounts", hidden);
    }
    const std::string supplier = newContact("No Account Supplier", "supplier");
    form = open(false, supplier);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(labelTexts(form).contains(
        "Nothing is outstanding. The money will be kept on their account as a credit."));
    type(form->amountField(), "20.00");
    save(dialog);
    // Contact and amount are both given this time, which leaves the account as the thing to ask
    // for.
    EXPECT_EQ(dialog->errorBanner()->text(), "Choose where the money came from.");
    dialog->reject();
    EXPECT_FALSE(awaitTask(std::move(*task)));
}

TEST_F(PaymentDialogTest, DefaultAccountIsTheFirstBankElseTheFirstCash) {
    const Rows accounts = context->accountService().ofSubtypes({"cash", "bank"});
    std::optional<std::string> firstBank, firstCash;
    for (const Row& account : accounts) {
        // The reference picks which of the two results this account may fill, and the check for an
        // empty slot keeps the first of each subtype in the service's order.
        auto& slot = account["subtype"] == "bank" ? firstBank : firstCash;
        if (!slot)
            slot = account["id"].get<std::string>();
    }
    // Without one account of each subtype the test could not tell the preference for a bank from
    // plain list order or an empty default.
    ASSERT_TRUE(firstBank && firstCash);
    PaymentController withBank(true, std::nullopt, std::nullopt, QDate(2026, 12, 16));
    withBank.load(*context);
    EXPECT_EQ(withBank.accountId(), firstBank);

    for (const Row& account : accounts)
        if (account["subtype"] == "bank") {
            Row hidden = account;
            hidden["is_active"] = 0;
            store().save("accounts", hidden);
        }
    // A fresh controller is needed, since the other one loaded while the bank accounts were still
    // active.
    PaymentController cashOnly(true, std::nullopt, std::nullopt, QDate(2026, 12, 16));
    cashOnly.load(*context);
    EXPECT_EQ(cashOnly.accountId(), firstCash);
}

TEST_F(PaymentDialogTest, NothingOutstandingSavesOnAccount) {
    const std::string customer = newContact("Prepaying Customer");
    PaymentForm* form = open(true, customer);
    ASSERT_NE(form, nullptr);
    type(form->amountField(), "75.00");
    EXPECT_EQ(form->footerText(), "E 75.00 will stay on the account as a credit.");
    save(dialog);
    ASSERT_TRUE(awaitTask(std::move(*task)));
    const Rows payments = store().list("payments", {.where = "contact_id = ?", .args = {customer}});
    ASSERT_EQ(payments.size(), 1u);
    // With no document to take a share, the payment is stored without allocation rows and its full
    // 75.00 remains as credit.
    EXPECT_TRUE(allocationsOf(payments[0]["id"]).empty());
}

} // namespace

namespace {

using namespace keyboard;

} // namespace

// Enters a payment by key presses alone and checks the stored result. The asserts on focus along
// the way matter: text goes to whatever has the focus, so one Tab too many would fill the wrong
// field.
TEST_F(PaymentDialogTest, APaymentIsRecordedFromTheKeyboardAlone) {
    const std::string customer = newContact("Keyboard Customer Ltd");
    const Row first = posted("invoice", customer, "300.00", 3);
    const Row second = posted("invoice", customer, "400.00", 4);
    PaymentForm* form = open(true);
    ASSERT_NE(form, nullptr);
    // Key presses need an active window with a focused widget, so this comes before the first
    // check of focus.
    activate(dialog);
    // The dialog opens in its first field; Return while the list is open chooses.
    ASSERT_EQ(focused(), form->contactPicker()->lineEdit());
    write("Keyboard Cust");
    press(Qt::Key_Return);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(form->contactPicker()->selected(), customer);

    tab();
    ASSERT_EQ(focused(), form->amountField()->lineEdit());
    write("350");
    // Choosing the contact brought up a share box for each of its two open invoices.
    EXPECT_EQ(form->allocationFields().size(), 2u);
    tab();
    // The date is typed in words and is expected in the store as 2026-12-15.
    write("15 Dec 2026");
    tab();
    press(Qt::Key_Down); // opens the methods
    // Moves to the choice after the starting one; it is stored as "card", whereas an untouched
    // form stores "eft".
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    // One more stop lies between the methods and the reference, hence two Tabs.
    tab(2);
    ASSERT_EQ(focused(), form->referenceField()->lineEdit());
    write("EFT 1182");
    // With no list open, Return in a field saves the dialog, unlike the Return that chose the
    // contact.
    press(Qt::Key_Return);
    ASSERT_TRUE(awaitTask(std::move(*task)));

    const Rows payments = store().list("payments", {.where = "contact_id = ?", .args = {customer}});
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_EQ(Money::parse(payments[0]["amount"]), Money::parse("350.00"));
    EXPECT_EQ(payments[0]["method"], "card");
    EXPECT_EQ(payments[0]["reference"], "EFT 1182");
    EXPECT_EQ(payments[0]["payment_date"], "2026-12-15");
    const Rows allocations = allocationsOf(payments[0]["id"]);
    // 350.00 pays the older invoice's 300.00 in full and puts 50.00 towards the 400.00 of the
    // other, so one ends as "paid" and the other as "partial".
    ASSERT_EQ(allocations.size(), 2u);
    EXPECT_EQ(stored(first["id"])["status"], "paid");
    EXPECT_EQ(stored(second["id"])["status"], "partial");
}
