/*
 * Checks how open documents are aged into buckets for customers and suppliers, and what a tap on a
 * row does. The tests write contacts and documents straight to the store, then show the section,
 * which must come last so that it finds them. Cells are compared as displayed text, and navigation
 * is caught in the visited list instead of opening a page.
 */
#include "features/accounting/presentation/aging_table.h"

#include "core/utils/json_fields.h"
#include "features/accounting/presentation/ar_ap_section.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/app_table.h"
#include "ui/features/accounting/accounting_fixture.h"

#include <QColor>

namespace {

class AgingTableTest : public AccountingFixture {
protected:
    AgingTableTest() {
        openEmptyBusiness();
        // The test's own screen context, filled once the business is open. Its go callback is
        // replaced so that each requested path is recorded.
        _screens.emplace(screens());
        _screens->go = [this](const QString& path) { visited.append(path); };
    }

    std::string addContact(const char* name, const char* type) {
        return JsonFields::textOrEmpty(context->localStore().save("contacts", {{"name", name}, {"type", type}}), "id");
    }

    // An open document whose due date lies `daysOverdue` days before today (the clock's
    // 16 December 2026); none gives it no due date, so it ages from its issue date.
    void addOpen(const char* docType, std::optional<std::string> contactId, const char* total,
                 std::optional<int> daysOverdue, const char* paid = "0.00") {
        Row document = {{"doc_type", docType},
                        {"number", "D-" + std::to_string(++_number)},
                        {"issue_date", dates::iso(dates::addDays(clock.today(), -120))},
                        {"status", "sent"},
                        {"total", total},
                        {"amount_paid", paid}};
        // Without a contact or a due date the key is left out of the row altogether, not stored as
        // an empty string.
        if (contactId)
            document["contact_id"] = *contactId;
        if (daysOverdue)
            document["due_date"] = dates::iso(dates::addDays(clock.today(), -*daysOverdue));
        context->localStore().save("documents", document);
    }

    ArApSection* section() {
        auto* shown = show(new ArApSection(*_screens));
        settle();
        return shown;
    }

    // Emits the view's clicked() signal directly, so no mouse position or scrolling is involved.
    static void tap(AppTableView* table, int row) {
        emit table->tableView()->clicked(table->tableView()->model()->index(row, 0));
    }

    static QStringList rowTexts(AppTableView* table, int row) {
        QStringList texts;
        // Seven columns: the contact, five age buckets and the row total.
        for (int column = 0; column < 7; ++column)
            texts.append(cellAt(table, row, column).text);
        return texts;
    }

    std::optional<ScreenContext> _screens;
    QStringList visited;
    int _number = 0;
};

TEST_F(AgingTableTest, BucketsByDueDateWithTotalsAndAmberOverdue) {
    const std::string acme = addContact("acme Traders", "customer");
    const std::string baobab = addContact("Baobab Farm", "customer");
    // The ages sit on the bucket edges. 0 days is not yet due, 1 and 30 share the first overdue
    // bucket (200.00 + 300.00 = 500.00), 31 starts the next, 61 the one after, and 91 the last. A
    // debit note adds to what the customer owes, like an invoice.
    addOpen("invoice", acme, "100.00", 0);     // due today
    addOpen("invoice", acme, "200.00", 1);     // due yesterday
    addOpen("invoice", acme, "300.00", 30);
    addOpen("invoice", baobab, "400.00", 31);
    addOpen("debit_note", baobab, "500.00", 91);
    addOpen("invoice", baobab, "80.00", 61, "30.00"); // only the unpaid 50.00 is aged
    addOpen("invoice", std::nullopt, "60.00", std::nullopt); // no due date: 120 days from its issue

    AppTableView* customers = section()->customers()->table();
    ASSERT_NE(customers, nullptr);
    ASSERT_EQ(customers->rowCount(), 4);
    // "acme" comes before "Baobab" although capitals sort first in plain byte order, so case is
    // ignored. Documents without a contact share one row after the named ones.
    EXPECT_EQ(rowTexts(customers, 0),
              (QStringList{"acme Traders", "100.00", "500.00", "0.00", "0.00", "0.00", "E 600.00"}));
    EXPECT_EQ(rowTexts(customers, 1),
              (QStringList{"Baobab Farm", "0.00", "0.00", "400.00", "50.00", "500.00", "E 950.00"}));
    EXPECT_EQ(rowTexts(customers, 2),
              (QStringList{"No contact", "0.00", "0.00", "0.00", "0.00", "60.00", "E 60.00"}));
    // Each column is summed over the rows above: the last bucket is 500.00 + 60.00 = 560.00, and
    // the total is 600.00 + 950.00 + 60.00 = 1,610.00.
    EXPECT_EQ(rowTexts(customers, 3),
              (QStringList{"Total", "100.00", "500.00", "400.00", "50.00", "560.00", "E 1,610.00"}));

    // Overdue amounts above zero are amber in contact and totals rows; "Not yet due" never is.
    const auto colour = [customers](int row, int column) { return cellAt(customers, row, column).color; };
    EXPECT_EQ(colour(0, 2), AppColors::amber);
    EXPECT_EQ(colour(3, 5), AppColors::amber);
    EXPECT_NE(colour(0, 1), AppColors::amber);
    EXPECT_NE(colour(3, 1), AppColors::amber);
    // An overdue bucket holding 0.00 keeps its normal colour.
    EXPECT_NE(colour(0, 3), AppColors::amber);
}

TEST_F(AgingTableTest, AContactRowOpensItsPageAndOtherRowsDoNothing) {
    const std::string supplier = addContact("Cedar Supplies", "supplier");
    addOpen("bill", supplier, "75.00", 10);
    addOpen("bill", std::nullopt, "25.00", 10);
    ArApSection* shown = section();
    AppTable<AgingTable::Line>* suppliers = shown->suppliers()->table();
    ASSERT_NE(suppliers, nullptr);
    ASSERT_EQ(suppliers->rowCount(), 3);
    EXPECT_EQ(columnTexts(suppliers, 0), (QStringList{"Cedar Supplies", "No contact", "Total"}));

    // The total and "No contact" rows are tapped first, while the list is still empty, so any path
    // they opened would be seen.
    tap(suppliers, 2);
    tap(suppliers, 1);
    EXPECT_TRUE(visited.isEmpty());
    tap(suppliers, 0);
    EXPECT_EQ(visited, QStringList{"/contacts/" + QString::fromStdString(supplier)});
    // Only bills were added, so the customer side has no table at all rather than one with just a
    // total row.
    EXPECT_EQ(shown->customers()->table(), nullptr) << "nobody owes anything: the empty state shows";
}

} // namespace
