/*
 * Drives the dialog that adds or edits a product or service, checking the form's starting state,
 * its field errors and the rows that a save leaves behind. open() starts the dialog's coroutine in
 * task and returns the form; with an existing row the dialog edits, without one it adds. After
 * save() the dialog either stays up with errors or ends the task with true, and the tests then
 * read items, movements and journal lines straight from the store. The task has to be awaited
 * before open() is used again in the same test.
 */
#include "features/products/presentation/item_dialog.h"

#include "features/products/presentation/item_form.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/section_tabs.h"
#include "ui/features/products/products_fixture.h"

#include <QAbstractButton>
#include <QPushButton>

namespace {

class ItemDialogTest : public ProductsFixture {
protected:
    // Sets dialog as well as returning the form, because saving, rejecting and the error banner go
    // through the dialog. Returns null if no dialog came up, which the callers assert on.
    ItemForm* open(std::optional<Row> existing = std::nullopt) {
        page = show(new QWidget);
        task.emplace(showItemDialog(page, screens(), std::move(existing)));
        dialog = openFormDialog();
        return dialog ? dialog->findChild<ItemForm*>() : nullptr;
    }

    // Rejects first, since the task ends when the dialog closes. Awaiting moves the task out, so
    // open() must put a new one in place before this can run again.
    void closeCancelled() {
        dialog->reject();
        EXPECT_FALSE(awaitTask(std::move(*task)));
    }

    Rows itemsNamed(const std::string& name) { return store().list("items", {.where = "name = ?", .args = {name}}); }

    QWidget* page = nullptr;
    std::optional<QCoro::Task<bool>> task;
    FormDialog* dialog = nullptr;
};

TEST_F(ItemDialogTest, ANewItemStartsAsATrackedProductInPieces) {
    ItemForm* form = open();
    ASSERT_NE(form, nullptr);
    // The tax switch and its label are compared with the profile, so the test holds whether or not
    // the company charges tax.
    const BusinessProfile profile = session().value()->profile.value();
    EXPECT_TRUE(labelTexts(dialog).contains("Add a product or service"));
    EXPECT_EQ(form->kind(), "product");
    EXPECT_TRUE(form->trackSwitch()->isChecked());
    EXPECT_EQ(form->taxSwitch()->isChecked(), profile.taxEnabled);
    EXPECT_TRUE(labelTexts(form).contains(QString::fromStdString(profile.taxLabel) + " applies to this"));
    EXPECT_EQ(form->unitField()->text(), "pcs");
    EXPECT_EQ(form->priceField()->text(), "");
    ASSERT_NE(form->openingField(), nullptr);
    EXPECT_TRUE(form->openingField()->isVisible());
    EXPECT_TRUE(labelTexts(form).contains("Cost price"));
    EXPECT_TRUE(labelTexts(form).contains("Opening stock is valued at the cost price above."));
    EXPECT_TRUE(form->costField()->isEnabled());
    EXPECT_TRUE(form->kindControl()->isEnabled());
    closeCancelled();
}

TEST_F(ItemDialogTest, ChecksNamePriceAndQuantities) {
    struct Case {
        const char* name;
        const char* price;
        const char* cost;
        const char* reorder;
        std::optional<QString> nameError, priceError, costError, reorderError;
    };
    // Name and price are required, while an empty cost or reorder level passes. A negative price
    // and a cost of 1.234 are refused, yet 1,250.50 is taken with its thousands comma. An empty
    // optional means the field shows no error.
    const std::vector<Case> cases = {
        {"", "", "", "", "Name is required", "Enter an amount", {}, {}},
        {"Nails", "-5", "1.234", "", {}, "Use a number like 125.50 (no negatives)",
         "Use a number like 125.50 (no negatives)", {}},
        {"Nails", "1,250.50", "", "2.12345", {}, {}, {}, "Use a number like 2 or 2.5"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh dialog, so an error left by the case before can't be mistaken for
        // its own.
        ItemForm* form = open();
        ASSERT_NE(form, nullptr);
        type(form->nameField(), c.name);
        type(form->priceField(), c.price);
        type(form->costField(), c.cost);
        type(form->reorderField(), c.reorder);
        save(dialog);
        EXPECT_TRUE(dialog->isVisible()) << c.name << c.price;
        EXPECT_EQ(form->nameField()->error(), c.nameError);
        EXPECT_EQ(form->priceField()->error(), c.priceError);
        EXPECT_EQ(form->costField()->error(), c.costError);
        EXPECT_EQ(form->reorderField()->error(), c.reorderError);
        closeCancelled();
    }
    // Two cases used this name, and neither refused save may have left a row.
    EXPECT_TRUE(itemsNamed("Nails").empty());
}

TEST_F(ItemDialogTest, OpeningStockRecordsOneMovementAndItsEntry) {
    struct Case {
        const char* name;
        const char* opening;
        std::size_t movements;
    };
    // A blank opening quantity and a typed zero are alike: the item is stored and tracked, but no
    // movement is made for it.
    for (const Case& c : {Case{"Hinge", "5", 1}, Case{"Latch", "", 0}, Case{"Bolt", "0", 0}}) {
        ItemForm* form = open();
        ASSERT_NE(form, nullptr);
        type(form->nameField(), c.name);
        type(form->priceField(), "15.00");
        type(form->costField(), "10.00");
        type(form->openingField(), c.opening);
        // Counted right before the save, so the difference afterwards belongs to this item alone
        // and not to the cases before it.
        const std::int64_t entriesBefore = countOf("SELECT COUNT(*) AS c FROM journal_entries");
        save(dialog);
        ASSERT_TRUE(awaitTask(std::move(*task))) << c.name;

        const Row item = itemNamed(c.name);
        EXPECT_EQ(item["track_stock"], 1);
        EXPECT_EQ(item["unit"], "pcs");
        EXPECT_EQ(item["cost_price"], "10.00");
        const Rows moves = movementsOf(JsonFields::textOrEmpty(item, "id"));
        ASSERT_EQ(moves.size(), c.movements) << c.name;
        // The journal grows by as many entries as there are movements: one for Hinge, none for
        // Latch and Bolt.
        EXPECT_EQ(countOf("SELECT COUNT(*) AS c FROM journal_entries"), entriesBefore + std::int64_t(c.movements));
        if (c.movements == 0)
            continue;
        EXPECT_EQ(moves[0]["movement_type"], "opening");
        EXPECT_EQ(Qty::parse(moves[0]["quantity"]), Qty::parse("5"));
        EXPECT_EQ(Money::parse(moves[0]["unit_cost"]), Money::parse("10.00"));
        // Reads the lines of the newest entry in line order, so index 0 is the debit and index 1
        // the credit. For Hinge 5 x 10.00 puts 50.00 on both sides, which keeps the entry
        // balanced.
        const Rows lines = store().query(
            "SELECT a.code, jl.debit, jl.credit FROM journal_lines jl JOIN accounts a ON a.id = jl.account_id "
            "WHERE jl.entry_id = (SELECT id FROM journal_entries ORDER BY rowid DESC LIMIT 1) ORDER BY jl.line_no");
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0]["code"], "1200");
        EXPECT_EQ(Money::parse(lines[0]["debit"]), Money::parse("50.00"));
        EXPECT_EQ(lines[1]["code"], "3000");
        EXPECT_EQ(Money::parse(lines[1]["credit"]), Money::parse("50.00"));
    }
}

TEST_F(ItemDialogTest, AServiceNeverTracksStockOrKeepsAUnit) {
    ItemForm* form = open();
    ASSERT_NE(form, nullptr);
    type(form->nameField(), "Fitting");
    type(form->priceField(), "300");
    type(form->unitField(), "hour");
    // The unit and opening stock are typed while the form is still a product. Switching to a
    // service afterwards must drop both, or the saved row would carry "hour" and a movement of 4.
    type(form->openingField(), "4");
    click(form->kindControl()->chip("service"));
    EXPECT_FALSE(form->trackSwitch()->isVisible());
    EXPECT_FALSE(form->costField()->isVisible());
    save(dialog);
    ASSERT_TRUE(awaitTask(std::move(*task)));

    const Row item = itemNamed("Fitting");
    EXPECT_EQ(item["kind"], "service");
    EXPECT_EQ(item["track_stock"], 0);
    // The typed unit is stored as null, not as empty text.
    EXPECT_TRUE(item["unit"].is_null());
    EXPECT_EQ(item["unit_price"], "300.00");
    EXPECT_TRUE(movementsOf(JsonFields::textOrEmpty(item, "id")).empty());
}

TEST_F(ItemDialogTest, AnItemWithMovementsKeepsItsKindTrackingAndAverageCost) {
    const Row cement = itemNamed("Cement 50kg");
    // The rest of the test rests on this item having movements, as they are what locks its kind,
    // tracking and cost.
    ASSERT_FALSE(movementsOf(JsonFields::textOrEmpty(cement, "id")).empty());
    ItemForm* form = open(cement);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(labelTexts(dialog).contains("Edit Cement 50kg"));
    EXPECT_FALSE(form->kindControl()->isEnabled());
    EXPECT_FALSE(form->trackSwitch()->isEnabled());
    EXPECT_FALSE(form->costField()->isEnabled());
    EXPECT_TRUE(labelTexts(form).contains("Average cost (from purchases)"));
    EXPECT_EQ(form->openingField(), nullptr);

    // The average moves while the dialog is open; saving must not write the old one back.
    Row moved = cement;
    // The dialog was opened with the older row and still holds its cost. The save has to write the
    // new price of 99.00 and leave the 71.25 stored here alone.
    moved["cost_price"] = "71.25";
    store().save("items", moved);
    type(form->priceField(), "99.00");
    save(dialog);
    ASSERT_TRUE(awaitTask(std::move(*task)));

    const Row saved = itemNamed("Cement 50kg");
    EXPECT_EQ(saved["cost_price"], "71.25");
    EXPECT_EQ(saved["unit_price"], "99.00");
    EXPECT_EQ(saved["track_stock"], 1);
    EXPECT_EQ(saved["kind"], "product");
}

TEST_F(ItemDialogTest, AnItemWithoutMovementsCanStillChangeButTakesNoOpeningStock) {
    // An opening of zero records no movement, so the item is tracked but has no history that would
    // lock its fields.
    const std::string id = trackedItem("Padlock", "0", "4.00");
    ItemForm* form = open(store().find("items", id));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->kindControl()->isEnabled());
    EXPECT_TRUE(form->trackSwitch()->isEnabled());
    EXPECT_TRUE(form->costField()->isEnabled());
    EXPECT_TRUE(labelTexts(form).contains("Cost price"));
    // The opening field belongs to new items; an existing one has none even when nothing has moved
    // yet.
    EXPECT_EQ(form->openingField(), nullptr);
    type(form->costField(), "6.50");
    // The item starts out tracked, so one click turns tracking off.
    click(form->trackSwitch());
    save(dialog);
    ASSERT_TRUE(awaitTask(std::move(*task)));

    const Row saved = store().find("items", id).value();
    EXPECT_EQ(saved["cost_price"], "6.50");
    EXPECT_EQ(saved["track_stock"], 0);
}

TEST_F(ItemDialogTest, RefusedOpeningStockStoresNothingAndSavingAgainMakesOneItem) {
    // The year covers all of December 2026 and so the test's own day, the 16th, on which the
    // opening movement would fall. The returned row is kept so that the same year can be reopened
    // below.
    const Row closedYear = store().save("fiscal_years", {{"name", "FY Closed"},
                                                         {"start_date", "2026-12-01"},
                                                         {"end_date", "2026-12-31"},
                                                         {"status", "closed"}});
    ItemForm* form = open();
    ASSERT_NE(form, nullptr);
    type(form->nameField(), "Wheelbarrow");
    type(form->priceField(), "800");
    type(form->costField(), "500");
    type(form->openingField(), "3");
    // Saving twice shows that a refused save can be repeated: the item and its opening stock are
    // stored together or not at all, so neither attempt leaves an item without its stock.
    for (int attempt = 0; attempt < 2; ++attempt) {
        save(dialog);
        ASSERT_TRUE(dialog->isVisible());
        ASSERT_NE(dialog->errorBanner(), nullptr);
        EXPECT_TRUE(dialog->errorBanner()->isVisible());
        EXPECT_EQ(dialog->errorBanner()->text(), "The fiscal year \"FY Closed\" is closed. Choose a later date.");
        EXPECT_TRUE(itemsNamed("Wheelbarrow").empty());
    }

    // Once the year is open again the same dialog stores the item once, with its stock.
    Row reopened = closedYear;
    reopened["status"] = "open";
    store().save("fiscal_years", reopened);
    // The refused saves left the dialog open and its task pending, so this third save still
    // completes the same task.
    save(dialog);
    ASSERT_TRUE(awaitTask(std::move(*task)));
    const Rows stored = itemsNamed("Wheelbarrow");
    // A row left over from a refused attempt would show up here as a second item.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stock().onHand(JsonFields::textOrEmpty(stored[0], "id")), Qty::parse("3"));
}

} // namespace
