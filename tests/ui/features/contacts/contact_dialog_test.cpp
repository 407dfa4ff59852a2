/*
 * Opens the contact dialog over a blank page, fills its form as a user would, and checks what is
 * stored or refused. The dialog runs as a coroutine kept in the task member: a test works on the
 * form while that task is suspended, then saves or rejects and awaits it for the result, true
 * after a save and false after a reject. The tests cover the type and its label, the field checks,
 * a new contact with an opening balance, and an edit.
 */
#include "features/contacts/presentation/contact_dialog.h"

#include "features/contacts/presentation/contact_form.h"
#include "shared/widgets/app_dropdown.h"
#include "shared/widgets/banner.h"
#include "ui/features/sales/sales_list_fixture.h"

#include <QComboBox>
#include <QLabel>

namespace {

class ContactDialogTest : public SalesListFixture {
protected:
    // A QCoro task starts running as soon as it is called, so the dialog is on its way before
    // openFormDialog() looks for it. Returns null when no dialog is found, so callers assert on
    // the form first. A second call replaces page, task and dialog, so the earlier dialog must be
    // finished by then.
    ContactForm* open(std::optional<Row> existing = std::nullopt, std::optional<QString> type = std::nullopt) {
        page = show(new QWidget);
        task.emplace(showContactDialog(page, screens(), std::move(existing), std::move(type)));
        dialog = openFormDialog();
        return dialog ? dialog->findChild<ContactForm*>() : nullptr;
    }

    // Takes the first label inside the field as its caption, or an empty text when it has none.
    static QString openingLabel(ContactForm* form) {
        const QStringList texts = labelTexts(form->openingField());
        return texts.isEmpty() ? QString() : texts.front();
    }

    // Picks an entry as the user does, which is what the form listens to.
    static void choose(AppDropdown* dropdown, int index) {
        // setCurrentIndex() alone does not emit activated, which QComboBox keeps for a choice by
        // the user. The index is set first, so that a slot reading the combo box sees the new
        // entry.
        dropdown->comboBox()->setCurrentIndex(index);
        emit dropdown->comboBox()->activated(index);
    }

    // Compares the whole name, so a name stored with its outer spaces would not be found.
    Rows contactsNamed(const std::string& name) {
        return store().list("contacts", {.where = "name = ?", .args = {name}});
    }

    QWidget* page = nullptr;
    // Empty until open() is called. Awaiting moves the task out, so it can be awaited once for
    // each open().
    std::optional<QCoro::Task<bool>> task;
    FormDialog* dialog = nullptr;
};

TEST_F(ContactDialogTest, TypeStartsFromTheCallerAndRelabelsTheOpeningBalance) {
    ContactForm* form = open(std::nullopt, "supplier");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(labelTexts(dialog).contains("Add a contact"));
    auto* type = form->findChild<AppDropdown*>();
    EXPECT_EQ(type->selectedText(), "Supplier");
    EXPECT_EQ(openingLabel(form), "Amount you already owe them");
    choose(type, 0);
    EXPECT_EQ(form->type(), "customer");
    EXPECT_EQ(openingLabel(form), "Amount they already owe you");
    // Entry 2 is a contact of both kinds, whose opening balance is worded as for a customer: money
    // they owe.
    choose(type, 2);
    EXPECT_EQ(form->type(), "both");
    EXPECT_EQ(openingLabel(form), "Amount they already owe you");
    dialog->reject();
    EXPECT_FALSE(awaitTask(std::move(*task)));
}

TEST_F(ContactDialogTest, ChecksFieldsOnlyWhenFilled) {
    struct Case {
        const char* name;
        const char* email;
        const char* tin;
        const char* opening;
        std::optional<QString> nameError, emailError, tinError, openingError;
    };
    // Columns are the four texts typed, then the error expected on each field, where {} means
    // none. Each row breaks one field and leaves the others clean. The first row shows that a
    // blank email, TIN and opening balance raise no error, while a blank name does. "1.234" is
    // refused for its third decimal.
    const std::vector<Case> cases = {
        {"", "", "", "", "Name is required", {}, {}, {}},
        {"Ann", "ann@example", "", "", {}, "Enter a valid email", {}, {}},
        {"Ann", "a b@example.com", "", "", {}, "Enter a valid email", {}, {}},
        {"Ann", "", "ABC", "", {}, {}, "Check the TIN format", {}},
        {"Ann", "", "", "-5", {}, {}, {}, "Use a number like 125.50 (no negatives)"},
        {"Ann", "", "", "1.234", {}, {}, {}, "Use a number like 125.50 (no negatives)"},
    };
    for (const Case& c : cases) {
        ContactForm* form = open();
        ASSERT_NE(form, nullptr);
        type(form->nameField(), c.name);
        type(form->emailField(), c.email);
        type(form->tinField(), c.tin);
        type(form->openingField(), c.opening);
        save(dialog);
        // A refused save leaves the dialog open, with the errors on its fields.
        EXPECT_TRUE(dialog->isVisible()) << c.name << c.email << c.tin << c.opening;
        EXPECT_EQ(form->nameField()->error(), c.nameError);
        EXPECT_EQ(form->emailField()->error(), c.emailError);
        EXPECT_EQ(form->tinField()->error(), c.tinError);
        EXPECT_EQ(form->openingField()->error(), c.openingError);
        // Ends this pass's dialog and takes its result before the next open() replaces the task.
        dialog->reject();
        EXPECT_FALSE(awaitTask(std::move(*task)));
        settle();
    }
}

TEST_F(ContactDialogTest, NewContactStoresTrimmedTextsAndPostsTheOpeningBalance) {
    ContactForm* form = open(std::nullopt, "supplier");
    ASSERT_NE(form, nullptr);
    // Typed with spare spaces to show three results: the name and TIN are stored trimmed, an email
    // of spaces alone becomes null, and the comma in "1,000" is read as a thousands mark, giving
    // 1000.
    type(form->nameField(), "  Lowveld Timber  ");
    type(form->emailField(), "   ");
    type(form->tinField(), " 1234-567 ");
    type(form->openingField(), "1,000");
    // Taken before the save, because the version has to rise for the new contact.
    const int version = context->dataVersion().value();
    save(dialog);
    EXPECT_TRUE(awaitTask(std::move(*task)));
    EXPECT_GT(context->dataVersion().value(), version);

    const Rows saved = contactsNamed("Lowveld Timber");
    ASSERT_EQ(saved.size(), 1u);
    const Row& contact = saved.front();
    EXPECT_EQ(contact["type"], "supplier");
    EXPECT_TRUE(contact["email"].is_null());
    EXPECT_TRUE(contact["phone"].is_null());
    EXPECT_EQ(contact["tin"], "1234-567");
    EXPECT_EQ(contact["is_active"], 1);
    EXPECT_EQ(Money::parse(contact["opening_balance"]), Money::units(1000));
    // The opening balance must be posted too, as exactly one journal entry that carries the
    // contact's id as its source.
    const Rows entries = store().list(
        "journal_entries", {.where = "source_type = 'opening' AND source_id = ?", .args = {contact["id"]}});
    EXPECT_EQ(entries.size(), 1u);
}

TEST_F(ContactDialogTest, EditingKeepsTheOpeningBalanceAndReactivates) {
    Row existing = contactNamed(JsonFields::textOrEmpty(store().list("contacts").front(), "name"));
    // Saved straight to the store, so the 250.00 has no posting made by the form. The entries are
    // counted after this, and the count must be the same once the edit is saved.
    existing["is_active"] = 0;
    existing["opening_balance"] = "250.00";
    existing = store().save("contacts", existing);
    const std::size_t entriesBefore = store().list("journal_entries").size();

    // The caller passes a type as well, but for an existing contact the form has to show the type
    // stored in the row.
    ContactForm* form = open(existing, "supplier");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(labelTexts(dialog).contains("Edit contact"));
    // The opening balance can be given just once, when the contact is created; an edit finds the
    // field disabled and must carry the stored amount through.
    EXPECT_FALSE(form->openingField()->isEnabled());
    EXPECT_EQ(form->openingField()->lineEdit()->placeholderText(), "Set when created");
    EXPECT_EQ(form->type().toStdString(), existing["type"].get<std::string>());
    type(form->nameField(), "Renamed Contact");
    save(dialog);
    EXPECT_TRUE(awaitTask(std::move(*task)));

    const Row saved = store().find("contacts", existing["id"]).value();
    EXPECT_EQ(saved["name"], "Renamed Contact");
    // Nothing in the test ticks the contact active: saving the form turns the stored 0 back to 1.
    EXPECT_EQ(saved["is_active"], 1);
    EXPECT_EQ(Money::parse(saved["opening_balance"]), Money::parse("250.00"));
    EXPECT_EQ(store().list("journal_entries").size(), entriesBefore);
}

} // namespace
