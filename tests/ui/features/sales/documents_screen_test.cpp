/*
 * Drives the sales and purchases document screen with simulated keys and clicks and compares what
 * it shows with records the tests wrote beforehand. DocumentsScreenTest holds the shared helpers:
 * input() builds a document, post() saves and posts it, open() shows the screen and tableOf()
 * reaches the rows. DocumentTilesTest reuses them on an empty business, so its totals and row
 * counts can be exact, while tests on the base class must allow for rows already there. Records
 * are written before the screen meant to show them is built, and settle() or waitUntil() runs
 * before results that arrive later are read.
 */
#include "features/sales/presentation/documents_screen.h"

#include "core/services/contact_service.h"
#include "features/sales/presentation/document_table.h"
#include "features/sales/presentation/supplier_payments_table.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/info_tile.h"
#include "shared/widgets/paged_table.h"
#include "shared/widgets/search_field.h"
#include "shared/widgets/section_tabs.h"
#include "shared/widgets/stacked_block.h"
#include "ui/features/sales/sales_list_fixture.h"

#include <QChildEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QChildEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Columns of an open-type document tab.
enum Column { number, contact, date, due, total, balance, status };

class DocumentsScreenTest : public SalesListFixture {
protected:
    // Leaving tab empty lets the screen choose its own first tab, which differs between sales and
    // purchases. The screen is settled before it is returned, so most callers can inspect it at
    // once.
    DocumentsScreen* open(bool purchases, std::optional<QString> tab = std::nullopt) {
        auto* screen = show(new DocumentsScreen(screens(), purchases, std::move(tab)));
        settle();
        return screen;
    }

    // Returns the new contact's id, which input() takes as its contact argument. The type defaults
    // to customer, so tests that make bills pass "supplier".
    std::string newContact(const std::string& name, const std::string& type = "customer") {
        return context->contactService().save({{"name", name}, {"type", type}, {"is_active", 1}})["id"];
    }

    // The document gets a single line of quantity 1 priced at the amount, so its total equals that
    // amount: "100.00" later shows as E 100.00. An empty due date is passed on as it is.
    DocumentInput input(const std::string& type, const std::string& contact, const char* amount, Date issued,
                        std::optional<Date> due) {
        DocumentInput made;
        made.docType = type;
        made.contactId = contact;
        made.issueDate = issued;
        made.dueDate = due;
        made.lines = {{std::nullopt, std::nullopt, "Work", Qty::parse("1"), Money::parse(amount), "0"}};
        return made;
    }

    // Blocks until the save has finished and returns the stored row, from which tests take the id
    // and the number given to the document.
    Row post(DocumentInput made) { return awaitTask(documents().saveAndPost(std::move(made))); }

    // Gives "label=value" for each tile in the order findChildren() meets them, so comparisons
    // also check the order. A tab without tiles gives an empty list.
    static QStringList tileTexts(DocumentTable* table) {
        QStringList texts;
        if (table->tiles())
            for (const InfoTile* tile : table->tiles()->findChildren<InfoTile*>())
                texts.append(tile->label() + "=" + tile->value());
        return texts;
    }

    // Usable only while a document tab is selected, because documentTable() is dereferenced
    // unchecked. The supplier payments tab is read through paymentsTable() instead.
    static AppTableView* tableOf(DocumentsScreen* screen) { return screen->documentTable()->table(); }
};

TEST_F(DocumentsScreenTest, TabComesFromTheRouteOrIsTheScreensFirst) {
    struct Case {
        bool purchases;
        std::optional<QString> tab;
        const char* selected;
        const char* newLabel;
    };
    // Besides valid keys, the cases cover a key no tab has ("nothing") and one that belongs to the
    // other side ("invoice" under purchases). Both fall back to the first tab, invoice for sales
    // and bill for purchases.
    const std::vector<Case> cases = {
        {false, std::nullopt, "invoice", "New invoice"}, {false, "receipt", "receipt", "Receive payment"},
        {false, "nothing", "invoice", "New invoice"},    {true, std::nullopt, "bill", "New bill"},
        {true, "invoice", "bill", "New bill"},           {true, "payment_out", "payment_out", "Pay a supplier"},
    };
    for (const Case& c : cases) {
        DocumentsScreen* screen = open(c.purchases, c.tab);
        // The tab asked for is added to the failure message, since all the cases run through the
        // same loop.
        EXPECT_EQ(screen->selectedTab().key, c.selected) << c.tab.value_or("none").toStdString();
        EXPECT_EQ(screen->tabs()->selectedId(), c.selected);
        EXPECT_EQ(screen->newButton()->text(), c.newLabel);
        // The payments table exists for payment_out only. Customer receipts are payments too, yet
        // on that tab paymentsTable() is expected to be null.
        EXPECT_EQ(screen->paymentsTable() != nullptr, QString(c.selected) == "payment_out");
    }
}

TEST_F(DocumentsScreenTest, NewButtonGoesToTheEditorOrOpensThePaymentDialog) {
    DocumentsScreen* screen = open(false, "credit_note");
    click(screen->newButton());
    EXPECT_EQ(lastVisited(), "/sales/new/credit_note");

    // The same button changes its action with the tab: a credit note is written on its own route,
    // while a receipt opens a dialog over the list.
    screen->selectTab("receipt");
    settle();
    click(screen->newButton());
    FormDialog* dialog = openFormDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(labelTexts(dialog).contains("Receive a payment"));
    // Closes the dialog and lets the closing finish before the test ends.
    dialog->reject();
    settle();
}

TEST_F(DocumentsScreenTest, SearchNarrowsTheTableAndSurvivesATabChange) {
    const std::string customer = newContact("Quill Search Co");
    const Row invoice = post(input("invoice", customer, "10.00", dates::fromYmd(2026, 12, 2), std::nullopt));
    DocumentsScreen* screen = open(false);
    const int all = tableOf(screen)->rowCount();
    // With more than one row present, the single row left after the search proves that rows were
    // filtered out.
    ASSERT_GT(all, 1);
    const QStringList tilesBefore = tileTexts(screen->documentTable());

    // The text matches the contact's name, not the number, and its mixed capitals differ from the
    // stored "Quill Search Co", so the match must ignore case.
    QTest::keyClicks(screen->searchField()->lineEdit(), "QUILL search");
    EXPECT_EQ(columnTexts(tableOf(screen), number), QStringList({QString::fromStdString(invoice["number"])}));
    // Tiles sum up the whole tab, so narrowing the rows must not change them.
    EXPECT_EQ(tileTexts(screen->documentTable()), tilesBefore);

    // keyClicks() types after the text already there, making the search "QUILL search nothing like
    // it", which matches no row.
    QTest::keyClicks(screen->searchField()->lineEdit(), " nothing like it");
    EXPECT_EQ(tableOf(screen)->rowCount(), 0);
    // Empty state 1 is for a search that finds nothing; a tab with no documents at all shows state
    // 0, as the tiles test checks.
    EXPECT_EQ(screen->documentTable()->emptyStateIndex(), 1);

    screen->selectTab("quotation");
    settle();
    ASSERT_NE(screen->documentTable(), nullptr);
    // The search text carries over to the new tab and filters it as well. The rows that appear
    // once the field is cleared show that quotations did exist.
    EXPECT_EQ(tableOf(screen)->rowCount(), 0);
    EXPECT_EQ(screen->documentTable()->emptyStateIndex(), 1);
    // Select all and delete clears the field through key events, so the screen reacts as it would
    // to a user.
    QTest::keyClick(screen->searchField()->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(screen->searchField()->lineEdit(), Qt::Key_Delete);
    EXPECT_GT(tableOf(screen)->rowCount(), 0);
}

TEST_F(DocumentsScreenTest, ANameWithCapitalsBeyondAToZIsFoundByItself) {
    const std::string customer = newContact("ÉCOLE Mbabane");
    const Row invoice = post(input("invoice", customer, "10.00", dates::fromYmd(2026, 12, 2), std::nullopt));
    DocumentsScreen* screen = open(false);
    // The name is typed exactly as stored. If the search text and the stored name were lowered by
    // different rules, say one turning É into é and the other changing A to Z only, the name would
    // not match itself.
    QTest::keyClicks(screen->searchField()->lineEdit(), QString::fromUtf8("ÉCOLE Mbabane"));
    EXPECT_EQ(columnTexts(tableOf(screen), number), QStringList({QString::fromStdString(invoice["number"])}));
}

TEST_F(DocumentsScreenTest, RowsSortByDateThenNumberAndShowTheirContact) {
    const std::string customer = newContact("Ordering Customer");
    // Both posted notes share this date, so only their numbers can order them. The later posted
    // one has the higher number and is expected first.
    const Date day = dates::fromYmd(2027, 3, 1);
    const Row first = post(input("debit_note", customer, "5.00", day, std::nullopt));
    const Row second = post(input("debit_note", customer, "6.00", day, std::nullopt));
    DocumentInput loose = input("debit_note", customer, "7.00", dates::fromYmd(2027, 2, 1), std::nullopt);
    // A draft may lack a contact, which gives the row whose contact cell must read "-".
    loose.contactId.reset();
    const Row withoutContact = awaitTask(documents().saveDraft(std::move(loose)));
    // Deleted after the notes were posted: their rows must go on showing the name of a contact
    // that has since been soft-deleted.
    store().softDelete("contacts", customer);

    DocumentsScreen* screen = open(false, "debit_note");
    const QStringList numbers = columnTexts(tableOf(screen), number);
    // Other debit notes may already exist, so only the first three rows are compared. The 2027
    // dates are meant to put these three at the top, newest first, with the February draft third.
    ASSERT_GE(numbers.size(), 3);
    EXPECT_EQ(numbers.mid(0, 3), QStringList({QString::fromStdString(second["number"]),
                                               QString::fromStdString(first["number"]),
                                               QString::fromStdString(withoutContact["number"])}));
    EXPECT_EQ(cellAt(tableOf(screen), 0, contact).text, "Ordering Customer");
    EXPECT_EQ(cellAt(tableOf(screen), 2, contact).text, "-");

    QTableView* view = tableOf(screen)->tableView();
    // visualRect() is in viewport coordinates, so the click is sent to the viewport, not to the
    // view. Row 1 holds the first note, whose id must end the visited route.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
    EXPECT_EQ(lastVisited(), "/sales/doc/" + first["id"].get<std::string>());
}

// A business of its own, so that the tiles add up only what the test made.
class DocumentTilesTest : public DocumentsScreenTest {
protected:
    // Replaces the inherited set-up instead of extending it, so the records the base tests find
    // are absent here.
    void SetUp() override { openEmptyBusiness(); }

    // Debit notes DN-000 and up, all on one day.
    void addDebitNotes(int count) {
        // Rows go straight to the store in one transaction, without the posting service. Numbers
        // are padded to three digits (7 becomes DN-007), so text order equals numeric order. As
        // the dates are equal, the list runs from the highest number down to DN-000.
        store().db().transaction([&] {
            for (int i = 0; i < count; ++i)
                store().save("documents", {{"doc_type", "debit_note"},
                                           {"number", QString("DN-%1").arg(i, 3, 10, QChar('0')).toStdString()},
                                           {"issue_date", "2026-12-01"},
                                           {"status", "sent"},
                                           {"total", "1.00"}});
        });
    }
};

TEST_F(DocumentTilesTest, TilesBalancesAndOverdueOverTheWholeTab) {
    const std::string customer = newContact("Tile Customer");
    const Date issued = dates::fromYmd(2026, 12, 1);
    // The due dates sit on either side of the current day the expectations assume, 16 December
    // 2026: the 15th is already overdue, the 16th is not.
    const Row overdue = post(input("invoice", customer, "100.00", issued, dates::fromYmd(2026, 12, 15)));
    const Row dueToday = post(input("invoice", customer, "200.00", issued, dates::fromYmd(2026, 12, 16)));
    const Row part = post(input("invoice", customer, "100.00", issued, dates::fromYmd(2027, 1, 31)));
    // Its due date has long passed, so it would raise both money tiles if voiding did not take it
    // out of them.
    const Row voided = post(input("invoice", customer, "50.00", issued, dates::fromYmd(2026, 12, 2)));
    const Row draft = awaitTask(documents().saveDraft(input("invoice", customer, "30.00", issued, std::nullopt)));
    awaitTask(documents().voidDocument(voided["id"]));
    const std::string bank = context->accountService().ofSubtypes({"bank"}).front()["id"];
    // Pays 40.00 of the 100.00 invoice, leaving a balance of 60.00 and the status "Part paid". The
    // allocation equals the whole payment, so nothing is left unallocated.
    awaitTask(documents().recordPayment({.accountId = bank,
                                         .allocations = {{part["id"], Money::parse("40.00")}},
                                         .amount = Money::parse("40.00"),
                                         .contactId = customer,
                                         .paymentDate = dates::fromYmd(2026, 12, 10)}));

    DocumentsScreen* screen = open(false);
    DocumentTable* table = screen->documentTable();
    // Owed is 100.00 + 200.00 + 60.00 = 360.00, with the voided 50.00 and the draft 30.00 left
    // out. Only the invoice due on the 15th counts as overdue, and the draft shows up solely in
    // the count of drafts.
    EXPECT_EQ(tileTexts(table),
              QStringList({"Customers owe you=E 360.00", "Overdue=E 100.00", "Drafts=1"}));
    // Finds a row by document number, so the checks below don't depend on sort order. A document
    // missing from the table gives -1.
    const auto rowOf = [&](const Row& document) {
        return columnTexts(table->table(), number).indexOf(QString::fromStdString(document["number"]));
    };
    const auto cell = [&](const Row& document, Column column) { return cellAt(table->table(), rowOf(document), column); };
    EXPECT_EQ(cell(overdue, status).chip->label, "Overdue");
    EXPECT_EQ(cell(overdue, due).color, AppColors::red);
    EXPECT_EQ(cell(dueToday, status).chip->label, "Unpaid");
    // An invoice due today keeps the default colour; the red starts the day after.
    EXPECT_FALSE(cell(dueToday, due).color.has_value());
    EXPECT_EQ(cell(part, balance).text, "E 60.00");
    EXPECT_EQ(cell(part, status).chip->label, "Part paid");
    // Voided and draft invoices show "-" and not a zero, since nothing is owed on them. A missing
    // due date leaves its cell blank.
    EXPECT_EQ(cell(voided, balance).text, "-");
    EXPECT_EQ(cell(draft, balance).text, "-");
    EXPECT_EQ(cell(draft, due).text, "");

    screen->selectTab("quotation");
    settle();
    // Quotations have no tiles, so tiles() is null there and must be checked before use on such a
    // tab.
    EXPECT_EQ(screen->documentTable()->tiles(), nullptr);
    EXPECT_EQ(screen->documentTable()->emptyStateIndex(), 0);
    EXPECT_TRUE(labelTexts(screen->documentTable()).contains("No quotations yet"));
    EXPECT_TRUE(labelTexts(screen->documentTable()).contains("Click \"New quotation\" to create the first one."));
}

TEST_F(DocumentTilesTest, OnlyDraftsAndVoidsGiveZeroTilesAndAGreyOverdue) {
    const std::string supplier = newContact("Tile Supplier", "supplier");
    awaitTask(documents().saveDraft(input("bill", supplier, "30.00", dates::fromYmd(2026, 11, 1), std::nullopt)));
    // Posted with a due date already past and then voided, so it would count as owed and overdue
    // if voids were included.
    const Row bill = post(input("bill", supplier, "20.00", dates::fromYmd(2026, 11, 1), dates::fromYmd(2026, 11, 2)));
    awaitTask(documents().voidDocument(bill["id"]));
    DocumentsScreen* screen = open(true);
    EXPECT_EQ(tileTexts(screen->documentTable()), QStringList({"You owe=E 0.00", "Overdue=E 0.00", "Drafts=1"}));
    const auto tiles = screen->documentTable()->tiles()->findChildren<InfoTile*>();
    // Index 1 is the Overdue tile, by the order checked just above. At zero it is grey, so the
    // alarm colour is not shown when nothing is late.
    EXPECT_EQ(tiles[1]->colour(), AppColors::slate);
}

// Counts the row cards put anywhere in the program while it lives.
class CardsMade : public QObject {
public:
    // A filter on the application object sees the events of every object in the main thread, so
    // cards are noticed wherever they are added, without the screen's help.
    CardsMade() { qApp->installEventFilter(this); }
    ~CardsMade() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    // Only counts, then returns the base result, which lets the event through, so the screen
    // behaves as it would without the filter.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded && qobject_cast<StackedBlock*>(static_cast<QChildEvent*>(event)->child()))
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(DocumentTilesTest, OnADesktopWindowOpeningTheListMakesNoCards) {
    const std::string customer = newContact("Wide Customer");
    for (int day = 1; day <= 3; ++day)
        post(input("invoice", customer, "20.00", dates::fromYmd(2026, 11, day), dates::fromYmd(2026, 12, day)));
    const CardsMade cards;
    DocumentsScreen* screen = open(false);
    // Waits for all three rows first, because a list that had not loaded would have no cards
    // either and the zero below would prove nothing.
    waitUntil([&] { return tableOf(screen)->rowCount() == 3; });
    settle();
    EXPECT_FALSE(tableOf(screen)->isStacked());
    EXPECT_EQ(cards.count, 0);
}

// On a desktop window the table fills the page and scrolls its own rows; on a phone the
// page scrolls the row cards, made as they near the view, and reads the next 200 as it
// reaches the end of the cards of all the rows read.
TEST_F(DocumentTilesTest, OnAPhoneScrollingThePageToTheEndReadsTheNextPage) {
    // More than one page of 200, so 50 rows are left for the second read.
    addDebitNotes(250);
    DocumentsScreen* screen = open(false, "debit_note");
    QScrollBar* page = screen->findChild<QScrollArea*>()->verticalScrollBar();
    // The desktop half: the page has no scroll bar of its own and the table takes the height.
    EXPECT_FALSE(page->isVisible());
    EXPECT_GT(tableOf(screen)->tableView()->height(), 400);

    // A narrow window of 390 by 840 makes the table switch to stacked cards.
    screen = show(new DocumentsScreen(screens(), false, "debit_note"), {390, 840});
    waitUntil([&] { return tableOf(screen)->rowCount() > 0; });
    settle();
    AppTableView* table = tableOf(screen);
    ASSERT_TRUE(table->isStacked());
    EXPECT_EQ(table->rowCount(), 200);
    // All 200 rows are read but under 50 cards exist, since cards are made only as they near the
    // view.
    EXPECT_LT(table->stackedBlockCount(), 50);
    page = screen->findChild<QScrollArea*>()->verticalScrollBar();
    ASSERT_TRUE(page->isVisible());
    EXPECT_GT(page->maximum(), page->pageStep()) << "the cards reach past the view";
    // The first jump reaches the end of the cards made so far, not the end of the rows read, so it
    // must add cards without reading another page.
    page->setValue(page->maximum());
    settle();
    EXPECT_EQ(table->rowCount(), 200) << "the cards of the rows read come first";
    // New cards lengthen the page, so each check scrolls to the new maximum before counting.
    // Scrolling inside the condition is what drives the loading on: the remaining cards of the
    // first 200 rows, then the next read and its 50.
    waitUntil([&] {
        page->setValue(page->maximum());
        return table->stackedBlockCount() == 250;
    });
    EXPECT_EQ(table->rowCount(), 250);
    // Highest number first puts DN-000 last, which shows that the second page was appended in
    // order.
    EXPECT_EQ(columnTexts(table, number).back(), "DN-000");
}

// The room a short list leaves stays below it: the empty state keeps its lines together
// and the cards follow the tiles.
TEST_F(DocumentTilesTest, AShortListLeavesItsSpareRoomBelowIt) {
    // Uses the height the content needs at its current width, not the widget's actual height. A
    // label stretched over spare room would otherwise hide the gap being measured. The widget must
    // support heightForWidth().
    const auto bottomOfContent = [](QWidget* widget, QWidget* in) {
        return widget->mapTo(in, QPoint(0, widget->heightForWidth(widget->width()))).y();
    };
    DocumentsScreen* screen = open(false);
    const auto label = [&](const QString& text) {
        for (QLabel* found : screen->findChildren<QLabel*>())
            if (found->text() == text && found->isVisible())
                return found;
        // The cast gives both returns the type QLabel*, which the lambda's deduced return type
        // requires. Null means no visible label has that text.
        return static_cast<QLabel*>(nullptr);
    };
    QLabel* title = label("No invoices yet");
    QLabel* hint = label("Click \"New invoice\" to create the first one.");
    ASSERT_TRUE(title && hint);
    EXPECT_LE(hint->mapTo(screen, QPoint()).y() - bottomOfContent(title, screen), 12);

    const std::string supplier = newContact("Card Supplier", "supplier");
    post(input("bill", supplier, "20.00", dates::fromYmd(2026, 11, 1), dates::fromYmd(2026, 12, 1)));
    // Narrow enough for cards yet tall for a single bill, so there is spare room that could
    // wrongly open up between the tiles and the card.
    screen = show(new DocumentsScreen(screens(), true, std::nullopt), {500, 1000});
    waitUntil([&] { return tableOf(screen)->rowCount() == 1; });
    settle();
    ASSERT_TRUE(tableOf(screen)->isStacked());
    QWidget* tiles = screen->documentTable()->tiles();
    ASSERT_NE(tiles, nullptr);
    // Measures from the bottom of the tiles' content to the top of the table, in the screen's
    // coordinates; up to 16 pixels is allowed.
    EXPECT_LE(tableOf(screen)->mapTo(screen, QPoint()).y() - bottomOfContent(tiles, screen), 16);
}

// Typed into while the page was scrolled deep into the cards, a search shows its results
// from the first.
TEST_F(DocumentTilesTest, ASearchTypedDeepInThePhonesCardsShowsItsFirstResult) {
    addDebitNotes(250);
    DocumentsScreen* screen = show(new DocumentsScreen(screens(), false, "debit_note"), {390, 840});
    waitUntil([&] { return tableOf(screen)->rowCount() > 0; });
    settle();
    auto* page = screen->findChild<QScrollArea*>();
    QLineEdit* search = screen->searchField()->lineEdit();
    search->setFocus();
    // Halfway down the cards made so far, far enough for the first result to lie above the view
    // unless the search scrolls the page back.
    page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum() / 2);
    settle();

    QTest::keyClicks(search, "DN-1");
    settle();
    AppTableView* table = tableOf(screen);
    // "DN-1" matches DN-100 to DN-199 but not DN-001, and the highest number comes first.
    ASSERT_EQ(columnTexts(table, number).front(), "DN-199");
    // The table's top in viewport coordinates: negative would mean the first card is scrolled off
    // above, and the viewport's height or more that it lies below the view.
    const int top = table->mapTo(page->viewport(), QPoint()).y();
    EXPECT_GE(top, 0);
    EXPECT_LT(top, page->viewport()->height());
}

TEST_F(DocumentTilesTest, QuotationPastItsDateIsOverdueWithoutADueColumn) {
    const std::string customer = newContact("Quote Customer");
    DocumentInput quote = input("quotation", customer, "10.00", dates::fromYmd(2026, 11, 1), dates::fromYmd(2026, 12, 1));
    const Row saved = awaitTask(documents().saveDraft(std::move(quote)));
    // The quotation is saved as a draft and then marked sent, the state in which its passed date
    // is expected to show as overdue.
    documents().setQuoteStatus(saved["id"], "sent");
    DocumentsScreen* screen = open(false, "quotation");
    AppTableView* table = tableOf(screen);
    ASSERT_EQ(table->rowCount(), 1);
    // Number, customer, date, total, status.
    EXPECT_EQ(table->tableView()->model()->columnCount(), 5);
    // The Column enum doesn't fit this tab: without due and balance, status moves from index 6 to
    // 4.
    EXPECT_EQ(cellAt(table, 0, 4).chip->label, "Overdue");
}

TEST_F(DocumentTilesTest, CancellingASupplierPaymentAsksFirst) {
    const std::string supplier = newContact("Paid Supplier", "supplier");
    // Has no due date, so its status can move only between paid and sent here, without turning
    // overdue.
    const Row bill = post(input("bill", supplier, "80.00", dates::fromYmd(2026, 12, 1), std::nullopt));
    const std::string bank = context->accountService().ofSubtypes({"bank"}).front()["id"];
    // An outgoing payment (incoming is false) that covers the bill in full, which makes the bill
    // paid.
    const Row payment = awaitTask(documents().recordPayment({.accountId = bank,
                                                             .allocations = {{bill["id"], Money::parse("80.00")}},
                                                             .amount = Money::parse("80.00"),
                                                             .contactId = supplier,
                                                             .incoming = false,
                                                             .paymentDate = dates::fromYmd(2026, 12, 5),
                                                             .method = "bank",
                                                             .reference = "TRF 9"}));
    context->afterWrite();
    DocumentsScreen* screen = open(true, "payment_out");
    SupplierPaymentsTable* payments = screen->paymentsTable();
    ASSERT_EQ(payments->table()->rowCount(), 1);
    // This table has its own columns, so plain indexes are used: 1 is the supplier, 2 the method
    // and 4 the amount.
    EXPECT_EQ(columnTexts(payments->table(), 1), QStringList({"Paid Supplier"}));
    EXPECT_EQ(columnTexts(payments->table(), 2), QStringList({"bank"}));
    EXPECT_EQ(columnTexts(payments->table(), 4), QStringList({"E 80.00"}));
    // Matches the payment's reference "TRF 9" whatever the case. Adding "x" makes the search "trf
    // 9x", which matches nothing.
    QTest::keyClicks(screen->searchField()->lineEdit(), "trf 9");
    EXPECT_EQ(payments->table()->rowCount(), 1);
    QTest::keyClicks(screen->searchField()->lineEdit(), "x");
    EXPECT_EQ(payments->table()->rowCount(), 0);
    EXPECT_TRUE(labelTexts(payments).contains("No supplier payments yet"));

    // Declining has to come first, since confirming removes the payment that both passes need.
    for (const bool confirm : {false, true}) {
        // Works by payment id, so it does not matter that the search still hides the row. The
        // dialog may open after the call returns, hence the wait.
        payments->cancelPayment(payment["id"]);
        AppDialog* ask = nullptr;
        waitUntil([&] { return (ask = openDialog()) != nullptr; });
        ASSERT_NE(ask, nullptr);
        EXPECT_TRUE(labelTexts(ask).contains("Cancel this payment?"));
        EXPECT_EQ(ask->confirmButton()->text(), "Cancel payment");
        click(confirm ? ask->confirmButton() : ask->cancelButton());
        waitUntil([&] { return openDialog() == nullptr; });
        settle();
        // Declining leaves the payment stored and the bill paid. Confirming removes the payment
        // and puts the bill back to sent, as its whole 80.00 is owed again.
        EXPECT_EQ(store().find("payments", payment["id"]).has_value(), !confirm);
        EXPECT_EQ(stored(bill["id"])["status"], confirm ? "sent" : "paid");
    }
}

TEST_F(DocumentTilesTest, RefusedCancellationShowsARedToast) {
    DocumentsScreen* screen = open(true, "payment_out");
    SupplierPaymentsTable* payments = screen->paymentsTable();
    // The question is asked even for an id that does not exist; the refusal comes only after the
    // user confirms.
    payments->cancelPayment("no-such-payment");
    AppDialog* ask = nullptr;
    waitUntil([&] { return (ask = openDialog()) != nullptr; });
    ASSERT_NE(ask, nullptr);
    click(ask->confirmButton());
    // The refusal arrives some time after the click, so the toast has to be waited for before its
    // colour is read.
    waitUntil([&] { return toastText(screen).has_value(); });
    EXPECT_TRUE(toastText(screen).has_value());
    EXPECT_EQ(ToastArea::of(screen).current()->background(), AppColors::red);
}

} // namespace
