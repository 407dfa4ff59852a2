/*
 * Drives the contacts list as a user does, by its kind buttons, typed search, scrolling and a
 * click on a row, and compares the table's cells and the texts on the page. Contacts are normally
 * saved before the screen opens; open() then waits for the first load. Balances come in after the
 * rows, so the test that reads them waits for them separately. The last tests cover the two empty
 * messages, reading on past the first 200 rows, and the route a row leads to.
 */
#include "features/contacts/presentation/contacts_screen.h"

#include "shared/widgets/paged_table.h"
#include "shared/widgets/app_table_model.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/search_field.h"
#include "ui/features/contacts/contacts_fixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

class ContactsScreenTest : public ContactsFixture {
protected:
    // Loading ends in rows or in the empty element, so either one ends the wait; waiting for rows
    // alone would hang on an empty list.
    ContactsScreen* open() {
        screen = show(new ContactsScreen(screens()));
        waitUntil([&] { return screen->table()->rowCount() > 0 || screen->emptyElement(); });
        settle();
        return screen;
    }

    QStringList names() { return column(screen->table(), 0); }

    // Clears the field first, so that searches in a row do not add up. The text goes in key by
    // key, as a user types it.
    void search(const QString& text) {
        QLineEdit* line = screen->searchField()->lineEdit();
        line->clear();
        QTest::keyClicks(line, text);
        settle();
    }

    ContactsScreen* screen = nullptr;
};

TEST_F(ContactsScreenTest, KindFilterAndSearchOverNameEmailAndPhone) {
    contact("Acme Stores", "customer", "Orders@Acme.co.sz", "7612 3456");
    contact("Both Ways", "both");
    contact("Mbabane Wholesale", "supplier", nullptr, "2404 1111");
    contact("Sleeping Client", "customer", nullptr, nullptr, 0);
    open();
    EXPECT_EQ(names(), (QStringList{"Acme Stores", "Both Ways", "Mbabane Wholesale"}));
    const ChipLook types[] = {{"Customer", AppColors::sky}, {"Customer & supplier", AppColors::sky},
                              {"Supplier", AppColors::orange}};
    // The chips follow the order of the names above. A contact of both kinds has the customer's
    // colour.
    for (int row = 0; row < 3; ++row) {
        const QModelIndex index = screen->table()->tableView()->model()->index(row, 1);
        EXPECT_EQ(index.data(AppTableModel::CellRole).value<Cell>().chip, types[row]);
    }

    const struct {
        const char* kind;
        const char* search;
        QStringList names;
    } cases[] = {{"customer", "", {"Acme Stores", "Both Ways"}},
                 {"supplier", "", {"Both Ways", "Mbabane Wholesale"}},
                 {"all", "3456", {"Acme Stores"}},
                 {"all", "ORDERS@acme", {"Acme Stores"}},
                 {"all", "wAyS", {"Both Ways"}},
                 {"supplier", "acme", {}}};
    // The cases share one screen, so each sets both the kind and the search anew. The one with no
    // matches must stay last, because the texts read after the loop are the ones it leaves behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " / " + c.search);
        click(screen->kindButton(c.kind));
        search(c.search);
        EXPECT_EQ(names(), c.names);
        // The empty element has to be there exactly when no names are, and be gone again once a
        // search matches.
        EXPECT_EQ(screen->emptyElement() != nullptr, c.names.isEmpty());
    }
    EXPECT_TRUE(visibleTexts(screen).contains("No contacts match"));
    EXPECT_FALSE(visibleTexts(screen).contains("No contacts yet"));
}

TEST_F(ContactsScreenTest, BalancesReadWhoOwesWhom) {
    const std::string customer = contact("Acme Stores", "customer");
    const std::string supplier = contact("Mbabane Wholesale", "supplier");
    const std::string settled = contact("Quiet Ltd", "customer");
    pay(true, customer, document("invoice", customer, "115.00"), "15.00");
    document("bill", supplier, "50.00");
    open();
    // Row 0 is Acme Stores, which has a balance to wait for. Quiet Ltd would not do, since "-" is
    // also its final text.
    waitUntil([&] { return cell(screen->table(), 0, 4) != "-"; });

    const struct {
        std::string id;
        const char* text;
        QColor colour;
    } cases[] = {{customer, "E 100.00 owed to you", AppColors::green},
                 {supplier, "E 50.00 you owe", AppColors::orange},
                 {settled, "-", AppColors::slate}};
    // The sign becomes words and colour: 115.00 less 15.00 is owed to you, the unpaid bill of
    // 50.00 is what you owe. A contact with nothing open keeps the "-".
    for (const auto& c : cases) {
        const Cell shown = screen->balanceCell(c.id);
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.color, c.colour);
        EXPECT_TRUE(shown.right);
    }
    EXPECT_EQ(column(screen->table(), 4), (QStringList{"E 100.00 owed to you", "E 50.00 you owe", "-"}));
}

TEST_F(ContactsScreenTest, EmptyListsTellNothingYetFromNothingMatching) {
    open();
    EXPECT_TRUE(visibleTexts(screen).contains("No contacts yet"));
    EXPECT_TRUE(visibleTexts(screen).contains("Add your first customer or supplier to start invoicing."));
    QPushButton* add = nullptr;
    for (auto* button : screen->emptyElement()->findChildren<QPushButton*>())
        if (button->text() == "Add a contact")
            add = button;
    EXPECT_NE(add, nullptr);

    // An inactive contact leaves the list empty but changes the reason, so the message must change
    // with it. The screen is already open, hence the afterWrite() by hand.
    contact("Sleeping Client", "customer", nullptr, nullptr, 0);
    ctx->afterWrite();
    waitUntil([&] { return visibleTexts(screen).contains("No contacts match"); });
    EXPECT_FALSE(visibleTexts(screen).contains("No contacts yet"));
}

// A page of 200 at a time, on a desktop window as on a phone's cards.
TEST_F(ContactsScreenTest, ScrollingToTheEndReadsTheNextPage) {
    // One transaction spares a commit for each of the 250 saves. Numbers are padded to three
    // digits so that the order of the names is the order of the numbers, which makes "Customer
    // 249" the last row.
    ctx->localStore().db().transaction([&] {
        for (int i = 0; i < 250; ++i)
            contact(QString("Customer %1").arg(i, 3, 10, QChar('0')).toUtf8().constData(), "customer");
    });
    // Each size gets a new screen, which starts again from the first page. 390 is under the 600 at
    // which rows turn into cards.
    for (const QSize size : {QSize(1360, 840), QSize(390, 840)}) {
        SCOPED_TRACE(size.width());
        screen = show(new ContactsScreen(screens()), size);
        waitUntil([&] { return screen->table()->rowCount() > 0; });
        settle();
        EXPECT_EQ(screen->table()->isStacked(), size.width() < 600);
        // The first page stops at 200, which leaves 50 rows for the next.
        EXPECT_EQ(screen->table()->rowCount(), 200);
        QScrollBar* page = screen->findChild<QScrollArea*>()->verticalScrollBar();
        // Cards are made as the page nears their end, and the next rows read once all have theirs.
        waitUntil([&] {
            // Set again on each try, because the maximum grows as rows and cards are added; one
            // jump would stop at what used to be the end.
            page->setValue(page->maximum());
            // For cards the row count is not enough: the table can hold 250 rows before the last
            // cards are made, so both counts have to arrive.
            return screen->table()->rowCount() == 250 &&
                   (!screen->table()->isStacked() || screen->table()->stackedBlockCount() == 250);
        });
        EXPECT_EQ(names().back(), "Customer 249");
    }
}

TEST_F(ContactsScreenTest, TappingARowOpensTheContact) {
    const std::string id = contact("Acme Stores", "customer");
    open();
    QTableView* view = screen->table()->tableView();
    // A table view takes its clicks on the viewport, and visualRect() gives the cell's place in
    // the viewport's coordinates.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    EXPECT_EQ(seams.visited, (QStringList{QString::fromStdString("/contacts/" + id)}));
}

} // namespace
