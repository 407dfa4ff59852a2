/*
 * Drives the contact detail screen with contacts and posted documents made by the fixture, then
 * reads its tiles, header actions and statement back as text. A test saves its contact and
 * documents first, shows the screen by contact id, and checks what a customer, a supplier, or a
 * contact of both kinds gets to see. The helpers read the screen member, so a screen has to be
 * shown before they are called. Balances can arrive after the first labels, which is why some
 * tests wait a second time on the tiles.
 */
#include "features/contacts/presentation/contact_detail_screen.h"

#include "features/contacts/presentation/contacts_screen.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/info_tile.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/app_table.h"
#include "ui/features/contacts/contacts_fixture.h"

#include <QPushButton>

namespace {

class ContactDetailScreenTest : public ContactsFixture {
protected:
    // The wait ends at the first label of any sort, so a page that says just "Contact not found"
    // ends it too. It does not promise that the balance has been read.
    ContactDetailScreen* open(const std::string& id) {
        screen = show(new ContactDetailScreen(screens(), QString::fromStdString(id)));
        waitUntil([&] { return screen->content() && !screen->content()->findChildren<QLabel*>().isEmpty(); });
        settle();
        return screen;
    }

    QStringList actionTexts() {
        QStringList texts;
        for (auto* action : screen->actions())
            texts.append(action->text());
        return texts;
    }

    // The statement's rows as "debit|credit|balance".
    QStringList statement() {
        // findChildren needs a plain QObject class, so the search goes by the untemplated base and
        // dynamic_cast then picks the table whose rows are LedgerLine. Other tables on the page
        // are passed over.
        AppTable<LedgerLine>* table = nullptr;
        for (auto* candidate : screen->content()->findChildren<AppTableView*>())
            if (auto* lines = dynamic_cast<AppTable<LedgerLine>*>(candidate))
                table = lines;
        // A page without a statement table gives the same empty list as a table without rows, so a
        // test of an empty statement should check the page's text as well.
        if (!table)
            return {};
        QStringList rows;
        for (int row = 0; row < table->rowCount(); ++row)
            rows.append(cell(table, row, 3) + "|" + cell(table, row, 4) + "|" + cell(table, row, 5));
        return rows;
    }

    // Set by open(), or by a test itself when it needs another window size.
    ContactDetailScreen* screen = nullptr;
};

TEST_F(ContactDetailScreenTest, CustomerPageShowsWhatTheyOweAndTheirStatement) {
    const std::string id = contact("Acme Stores", "customer", "orders@acme.co.sz", "7612 3456");
    // The inner call posts the invoice and hands its id to the payment: 115.00 less 15.00 leaves
    // the 100.00 expected below.
    pay(true, id, document("invoice", id, "115.00"), "15.00");
    open(id);
    // Three tiles are the balance, the phone and the email. The size is tested first so that
    // front() is not called on an empty list, and the value check holds on until the balance has
    // replaced the zero.
    waitUntil([&] { return screen->tiles().size() == 3 && screen->tiles().front()->value() != "E 0.00"; });

    const QList<InfoTile*> tiles = screen->tiles();
    EXPECT_EQ(tiles[0]->label(), "They owe you");
    EXPECT_EQ(tiles[0]->value(), "E 100.00");
    EXPECT_EQ(tiles[0]->colour(), AppColors::green);
    EXPECT_EQ(tiles[1]->label(), "Phone");
    EXPECT_EQ(tiles[2]->value(), "orders@acme.co.sz");
    EXPECT_TRUE(visibleTexts(screen).contains("Customer"));
    EXPECT_TRUE(visibleTexts(screen).contains("Everything posted to Acme Stores in accounts receivable."));

    EXPECT_EQ(actionTexts(), (QStringList{"New invoice", "Receive payment"}));
    click(screen->action("New invoice"));
    EXPECT_EQ(seams.visited.back(), QString::fromStdString("/sales/new/invoice?contact=" + id));
    // The last figure is a running balance: the invoice debits 115.00, then the payment credits
    // 15.00 and leaves 100.00. The side a row does not use is an empty text, hence the two bars
    // together.
    EXPECT_EQ(statement(), (QStringList{"E 115.00||E 115.00", "|E 15.00|E 100.00"}));
}

// An address is no figure: on a phone its tile keeps to the page and cuts it with "…".
TEST_F(ContactDetailScreenTest, ALongEmailStaysOnThePhonesPage) {
    const QString email = "accounts.payable@riversideprimaryschooltrust.co.sz";
    const std::string id = contact("Riverside Primary School", "customer", email.toStdString().c_str());
    screen = show(new ContactDetailScreen(screens(), QString::fromStdString(id)), QSize(390, 844));
    // This contact has no phone and so no phone tile, which puts the email at index 1 here and not
    // at 2.
    waitUntil([&] { return screen->tiles().size() == 2; });
    settle();
    ASSERT_EQ(screen->tiles().size(), 2);
    InfoTile* tile = screen->tiles()[1];
    EXPECT_EQ(tile->value(), email);
    // The tile's right edge, moved into the screen's coordinates, may not pass the 390 pixels of
    // the screen's width.
    EXPECT_LE(tile->mapTo(screen, QPoint(tile->geometry().width(), 0)).x(), screen->width());
    // value() still holds the whole address; the cut is made in the label inside the tile, so the
    // ending is checked there.
    const auto* shown = tile->findChild<ElidedLabel*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->text().endsWith(QChar(0x2026))) << shown->text().toStdString();
}

TEST_F(ContactDetailScreenTest, SupplierStatementShowsPayablesAsPositiveBalances) {
    const std::string id = contact("Mbabane Wholesale", "supplier");
    pay(false, id, document("bill", id, "200.00"), "80.00");
    open(id);
    waitUntil([&] { return screen->tiles().front()->label() == "You owe them"; });

    EXPECT_EQ(screen->tiles().front()->value(), "E 120.00");
    EXPECT_EQ(screen->tiles().front()->colour(), AppColors::orange);
    // In payables the signs turn round: the bill stands on the credit side and raises the balance
    // to 200.00, and the payment of 80.00 is a debit that lowers it to 120.00.
    EXPECT_EQ(statement(), (QStringList{"|E 200.00|E 200.00", "E 80.00||E 120.00"}));
    EXPECT_TRUE(visibleTexts(screen).contains("Everything posted to Mbabane Wholesale in accounts payable."));
    EXPECT_EQ(actionTexts(), (QStringList{"New bill", "Pay supplier"}));
    click(screen->action("New bill"));
    EXPECT_EQ(seams.visited.back(), QString::fromStdString("/sales/new/bill?contact=" + id));
}

TEST_F(ContactDetailScreenTest, BothKindsGetEveryActionAndTheReceivablesStatement) {
    const std::string id = contact("Both Ways", "both");
    // The one document is a bill, which belongs to payables, while the statement of such a contact
    // follows receivables. So the statement is empty although the documents section is not, and
    // the two "No ... yet" texts must differ.
    document("bill", id, "30.00");
    open(id);
    EXPECT_EQ(actionTexts(), (QStringList{"New invoice", "Receive payment", "New bill", "Pay supplier"}));
    EXPECT_TRUE(statement().isEmpty());
    EXPECT_TRUE(visibleTexts(screen).contains("No transactions yet"));
    EXPECT_TRUE(visibleTexts(screen).contains("Customer & supplier"));
    EXPECT_FALSE(visibleTexts(screen).contains("No documents yet"));
}

TEST_F(ContactDetailScreenTest, BalanceShowsWhenTheListAlreadyHoldsTheBalances) {
    const std::string id = contact("Acme Stores", "customer");
    document("invoice", id, "40.00");
    ContactsScreen list(screens());
    // Holds until the list has this contact's balance, so it is already loaded when the detail
    // screen opens. No wait follows open() for the tile, because the figure has to be there
    // without a further change to bring it.
    waitUntil([&] { return list.balanceCell(id).text != "-"; });
    open(id);
    EXPECT_EQ(screen->tiles().front()->value(), "E 40.00");
}

TEST_F(ContactDetailScreenTest, StaleLinksAndDeletedContacts) {
    // An unknown id must leave one visible text and nothing else, so the whole list is compared.
    open("no-such-contact");
    EXPECT_EQ(visibleTexts(screen), (QStringList{"Contact not found"}));

    const std::string id = contact("Gone Ltd", "customer");
    // A soft-deleted contact can still be opened by id, with its name and balance tile, so old
    // links to it keep working.
    ctx->localStore().softDelete("contacts", id);
    open(id);
    EXPECT_TRUE(visibleTexts(screen).contains("Gone Ltd"));
    EXPECT_TRUE(visibleTexts(screen).contains("They owe you"));
    EXPECT_TRUE(visibleTexts(screen).contains("No documents yet"));
}

TEST_F(ContactDetailScreenTest, BackGoesToTheList) {
    open(contact("Acme Stores", "customer"));
    QPushButton* back = nullptr;
    for (auto* button : screen->content()->findChildren<QPushButton*>())
        if (button->toolTip() == "Back")
            back = button;
    // Stops the test here when no button has the tooltip, before the click would use a null
    // pointer.
    ASSERT_NE(back, nullptr);
    click(back);
    EXPECT_EQ(seams.visited.back(), "/contacts");
}

} // namespace
