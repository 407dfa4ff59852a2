/*
 * Exercises the document editor for invoices, quotations, supplier bills and credit notes, from
 * opening to the stored document. A Source tells the editor which type to start, which contact to
 * fill in, which document to copy or which one to edit; tests wait for loading to end before they
 * touch the fields. Lines are filled by picker, by typing or by keyboard alone. A successful save
 * shows up as a visited address ending in the document's id, while a refused one leaves an error
 * text and no visit. Other tests measure the layout from desktop to phone widths.
 */
#include "features/sales/presentation/document_editor_screen.h"

#include "features/sales/presentation/document_line_row.h"
#include "shared/menu_place.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/button_text.h"
#include "shared/widgets/date_field.h"
#include "shared/widgets/search_picker.h"
#include "support/keyboard.h"
#include "support/themed_application.h"
#include "ui/features/sales/sales_screen_fixture.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The base fixture already has a company open, so a test can call open() at once; the test that
// needs an untaxed business replaces that company first.
class DocumentEditorScreenTest : public SalesScreenFixture {
protected:
    // The fields are filled while loading, so rows and pickers must not be read before isLoading()
    // turns false. settle() then lets the layout finish, which the geometry tests depend on.
    DocumentEditorScreen* open(DocumentEditorScreen::Source source, QSize size = {1360, 840}) {
        auto* editor = show(new DocumentEditorScreen(screens(), std::move(source)), size);
        waitUntil([&] { return !editor->isLoading(); });
        settle();
        return editor;
    }

    // An option pairs its label with a value. Keeping the labels in option order lets pick() use a
    // label's position as the option's index.
    static QStringList optionLabels(const SearchPicker<std::string>* picker) {
        QStringList labels;
        for (const auto& [label, value] : picker->options())
            labels.append(label);
        return labels;
    }

    // Emits the picker's signal itself instead of opening its list, then processes events so the
    // editor has reacted before the caller reads it. The assertion returns from this helper alone:
    // with an unknown label nothing is picked, the test is marked failed and the caller carries
    // on.
    static void pick(SearchPicker<std::string>* picker, const QString& label) {
        const QStringList labels = optionLabels(picker);
        ASSERT_TRUE(labels.contains(label)) << label.toStdString();
        emit picker->chosen(static_cast<int>(labels.indexOf(label)));
        QApplication::processEvents();
    }

    // Counts documents of every type and status, so a leftover draft shows up as well.
    int documentCount() { return static_cast<int>(store().list("documents").size()); }
};

TEST_F(DocumentEditorScreenTest, ANewInvoiceStartsWithTodayThirtyDaysAndOneTaxedLine) {
    DocumentEditorScreen* editor = open({.type = QString("invoice")});
    EXPECT_EQ(editor->titleLabel()->text(), "New Invoice");
    EXPECT_EQ(editor->issueField()->displayedText(), "16 Dec 2026");
    ASSERT_NE(editor->dueField(), nullptr);
    // Thirty days from 16 Dec 2026: 15 days to the end of December and 15 more reach 15 Jan 2027.
    EXPECT_EQ(editor->dueField()->displayedText(), "15 Jan 2027");
    ASSERT_EQ(editor->lineRows().size(), 1u);
    const EditorLine line = editor->lineRows()[0]->line();
    EXPECT_EQ(line.qty, "1");
    EXPECT_EQ(line.tax, "15");
    // The preset quantity and tax do not count as content, so an untouched line is still blank.
    EXPECT_TRUE(line.isBlank());
    EXPECT_EQ(editor->cancelButton()->text(), "Cancel");
    ASSERT_NE(editor->draftButton(), nullptr);
    EXPECT_EQ(editor->draftButton()->text(), "Save as draft");
    // Shown as written, with no shortcut letter taken from the "&".
    EXPECT_EQ(shownText(editor->saveButton()), "Save & finalise");
    EXPECT_TRUE(editor->saveButton()->shortcut().isEmpty());
    EXPECT_NE(editor->taxLabel(), nullptr);
    // Customers and "both" contacts only.
    const QStringList customers = optionLabels(editor->contactPicker());
    EXPECT_TRUE(customers.contains("Millbank Hardware"));
    EXPECT_FALSE(customers.contains("Summit Steel & Roofing"));
    // Tracked products show what is on hand on sales documents.
    EXPECT_TRUE(optionLabels(editor->lineRows()[0]->productPicker()).first() == "- Type your own -");
    // A stock count is appended to the product name after three spaces and an opening bracket,
    // which is what the filter looks for.
    EXPECT_TRUE(optionLabels(editor->lineRows()[0]->productPicker()).filter("   (").size() >= 1);
}

TEST_F(DocumentEditorScreenTest, AQuotationHasItsOwnDatesAndOneButton) {
    DocumentEditorScreen* editor = open({.type = QString("quotation")});
    EXPECT_EQ(editor->titleLabel()->text(), "New Quotation");
    EXPECT_TRUE(labelTexts(editor).contains("Quote date"));
    EXPECT_TRUE(labelTexts(editor).contains("Valid until"));
    // draftButton() gives null for a type without that button, so callers have to check before
    // they use it.
    EXPECT_EQ(editor->draftButton(), nullptr);
    EXPECT_EQ(editor->saveButton()->text(), "Save quotation");
}

TEST_F(DocumentEditorScreenTest, ABillOffersSuppliersAndTakesTheProductsCostPrice) {
    DocumentEditorScreen* editor = open({.type = QString("bill")});
    EXPECT_EQ(editor->titleLabel()->text(), "New Supplier bill");
    EXPECT_EQ(shownText(editor->saveButton()), "Save & record bill");
    // The address lies under /sales, but the menu entry to highlight for a bill is the purchases
    // one.
    EXPECT_EQ(menuPlace(editor, "/sales/new/bill"), "/purchases");
    const QStringList suppliers = optionLabels(editor->contactPicker());
    EXPECT_TRUE(suppliers.contains("Summit Steel & Roofing"));
    EXPECT_FALSE(suppliers.contains("Millbank Hardware"));
    DocumentLineRow* row = editor->lineRows()[0];
    ASSERT_NE(row->accountPicker(), nullptr);
    EXPECT_FALSE(row->accountPicker()->isHidden());
    EXPECT_TRUE(row->stockNote()->isHidden());
    // On a bill the picker does not show the stock count.
    EXPECT_TRUE(optionLabels(row->productPicker()).contains("Cement 50kg"));

    // An account is chosen first so that there is something for the product to clear further down.
    pick(row->accountPicker(), optionLabels(row->accountPicker()).first());
    ASSERT_TRUE(row->line().accountId.has_value());
    const Row cement = itemNamed("Cement 50kg");
    pick(row->productPicker(), "Cement 50kg");
    // The expected values are read from the stored item, so the test does not depend on a
    // particular cost price in the test data.
    EXPECT_EQ(row->line().itemId, JsonFields::text(cement, "id"));
    EXPECT_EQ(row->line().description, "Cement 50kg");
    EXPECT_EQ(row->line().price.toStdString(), JsonFields::textOrEmpty(cement, "cost_price"));
    // A line has either a product or an account of its own choosing: picking the product clears
    // the account and hides its picker, and the stock note takes the place.
    EXPECT_EQ(row->line().accountId, std::nullopt);
    EXPECT_TRUE(row->accountPicker()->isHidden());
    EXPECT_FALSE(row->stockNote()->isHidden());

    // Typing your own keeps what the product filled in.
    pick(row->productPicker(), "- Type your own -");
    EXPECT_EQ(row->line().itemId, std::nullopt);
    EXPECT_EQ(row->line().description, "Cement 50kg");
    EXPECT_EQ(row->line().price.toStdString(), JsonFields::textOrEmpty(cement, "cost_price"));
    EXPECT_FALSE(row->accountPicker()->isHidden());
}

TEST_F(DocumentEditorScreenTest, AProductOnASaleTakesItsPriceAndItsTaxOnlyWhenTaxable) {
    // Stored before the editor opens, so that the product picker lists it.
    store().save("items", {{"kind", "service"}, {"name", "Exempt advice"}, {"unit_price", "80.00"},
                           {"is_taxable", 0}, {"is_active", 1}, {"track_stock", 0}});
    DocumentEditorScreen* editor = open({.type = QString("invoice")});
    DocumentLineRow* row = editor->lineRows()[0];
    pick(row->productPicker(), "Exempt advice");
    EXPECT_EQ(row->line().price, "80.00");
    // The tax follows each pick: "0" for the exempt item, then back to "15" for the taxable one,
    // so nothing of the first choice lingers.
    EXPECT_EQ(row->line().tax, "0");
    pick(row->productPicker(), "Delivery within Riverside");
    EXPECT_EQ(row->line().price, "250.00");
    EXPECT_EQ(row->line().tax, "15");
    // 250.00 plus 15 percent, 37.50, is 287.50. With one line the document total is the same
    // figure.
    EXPECT_EQ(row->totalLabel()->text().toStdString(), context->currencyFormat().format(Money::parse("287.50")));
    EXPECT_EQ(editor->totalLabel()->text().toStdString(), context->currencyFormat().format(Money::parse("287.50")));
}

TEST_F(DocumentEditorScreenTest, TotalsFollowTypingAndSurviveATaxThatIsNoNumberYet) {
    DocumentEditorScreen* editor = open({.type = QString("invoice")});
    DocumentLineRow* row = editor->lineRows()[0];
    type(row->descriptionField(), "Labour");
    type(row->qtyField(), "2");
    type(row->priceField(), "100");
    // The "1" is how a tax of 15 looks after its first key: 2 x 100 plus 1 percent is 202.00.
    type(row->taxField(), "1");
    EXPECT_EQ(editor->totalLabel()->text().toStdString(), context->currencyFormat().format(Money::parse("202.00")));
    // A lone minus cannot be read as a number. It counts as no tax, so the total falls to 200.00
    // instead of going blank or keeping the former figure.
    type(row->taxField(), "-");
    EXPECT_EQ(editor->totalLabel()->text().toStdString(), context->currencyFormat().format(Money::parse("200.00")));
    EXPECT_EQ(row->totalLabel()->text().toStdString(), context->currencyFormat().format(Money::parse("200.00")));
}

TEST_F(DocumentEditorScreenTest, ChecksStopTheSaveAndShowInTheBanner) {
    // The customer is filled in beforehand, so the checks get as far as the lines.
    DocumentEditorScreen* editor = open({.type = QString("invoice"), .contact = QString::fromStdString(contactId("Greenvale Lodge"))});
    EXPECT_EQ(editor->contactPicker()->selected(), contactId("Greenvale Lodge"));
    const int before = documentCount();
    click(editor->saveButton());
    // The one blank line is passed over, which leaves the document without any.
    EXPECT_EQ(editor->errorText(), "Add at least one line.");
    editor->addLine();
    DocumentLineRow* second = editor->lineRows()[1];
    type(second->descriptionField(), "Gutter repair");
    type(second->qtyField(), "");
    click(editor->draftButton());
    EXPECT_EQ(editor->errorText(), "Line 1: enter a quantity above zero.");
    // Both buttons run the checks before anything is stored, so neither attempt leaves a draft
    // behind.
    EXPECT_EQ(documentCount(), before);
    EXPECT_TRUE(seams.visited.isEmpty());
}

TEST_F(DocumentEditorScreenTest, RemovingTheOnlyLineLeavesABlankOne) {
    DocumentEditorScreen* editor = open({.type = QString("invoice")});
    type(editor->lineRows()[0]->descriptionField(), "Labour");
    // The editor keeps at least one line: removing the last one puts a fresh blank line in its
    // place.
    click(editor->lineRows()[0]->removeButton());
    ASSERT_EQ(editor->lineRows().size(), 1u);
    EXPECT_TRUE(editor->lineRows()[0]->line().isBlank());
    editor->addLine();
    type(editor->lineRows()[1]->descriptionField(), "Kept");
    // With two lines the clicked one really goes and the other moves up to index 0 with its text.
    // Row pointers taken before a removal may therefore refer to a line that is gone.
    click(editor->lineRows()[0]->removeButton());
    ASSERT_EQ(editor->lineRows().size(), 1u);
    EXPECT_EQ(editor->lineRows()[0]->line().description, "Kept");
}

TEST_F(DocumentEditorScreenTest, ACreditNoteFromAnInvoiceCopiesItAndCreditsIt) {
    const Row invoice = documentOf("invoice", "sent");
    const std::string invoiceId = JsonFields::textOrEmpty(invoice, "id");
    DocumentEditorScreen* editor = open({.type = QString("credit_note"),
                                         .contact = QString::fromStdString(contactId("Summit Steel & Roofing")),
                                         .from = QString::fromStdString(invoiceId)});
    EXPECT_EQ(editor->titleLabel()->text(), "New Credit note");
    EXPECT_EQ(editor->dueField(), nullptr);
    // The Source named another contact, but the copied invoice decides: a credit note belongs to
    // the invoice's customer.
    EXPECT_EQ(editor->contactPicker()->selected(), JsonFields::text(invoice, "contact_id"));
    ASSERT_NE(editor->relatedPicker(), nullptr);
    EXPECT_EQ(editor->relatedPicker()->selected(), invoiceId);
    const Rows lines = documents().lines(invoiceId);
    // The assertion comes before the indexing below, since a copy without lines would make
    // lineRows()[0] invalid.
    ASSERT_EQ(editor->lineRows().size(), lines.size());
    EXPECT_EQ(editor->lineRows()[0]->line().description.toStdString(), JsonFields::textOrEmpty(lines[0], "description"));

    click(editor->draftButton());
    waitUntil([&] { return !seams.visited.isEmpty(); });
    // The visited address is "/sales/doc/" followed by the id, so cutting off the prefix leaves
    // the id of the new document.
    const std::string savedId = lastVisited().substr(std::string("/sales/doc/").size());
    const Row saved = stored(savedId);
    EXPECT_EQ(JsonFields::textOrEmpty(saved, "doc_type"), "credit_note");
    EXPECT_EQ(JsonFields::text(saved, "related_document_id"), invoiceId);
    // A credit note has no due date box, and the stored field stays null instead of taking a
    // default.
    EXPECT_EQ(JsonFields::text(saved, "due_date"), std::nullopt);
}

TEST_F(DocumentEditorScreenTest, ChangingTheCustomerOfACreditNoteClearsTheInvoice) {
    const Row invoice = documentOf("invoice", "sent");
    DocumentEditorScreen* editor =
        open({.type = QString("credit_note"), .from = QString::fromStdString(JsonFields::textOrEmpty(invoice, "id"))});
    // This customer has no invoice to credit, so the list becomes empty as well as the selection.
    pick(editor->contactPicker(), "Eastbrook Builders");
    EXPECT_EQ(editor->relatedPicker()->selected(), std::nullopt);
    EXPECT_TRUE(editor->relatedPicker()->options().empty());
    pick(editor->contactPicker(), "Millbank Hardware");
    // The new customer does have invoices, but none is selected for the user.
    EXPECT_EQ(editor->relatedPicker()->selected(), std::nullopt);
    EXPECT_FALSE(editor->relatedPicker()->options().empty());
    EXPECT_TRUE(editor->relatedPicker()->options().front().first.contains("  -  "));
}

TEST_F(DocumentEditorScreenTest, OnlyDraftsAndSentQuotationsOpenForEditing) {
    const std::string posted = JsonFields::textOrEmpty(documentOf("invoice", "sent"), "id");
    // An invoice with status "sent" is already posted, so opening it by id yields a page with the
    // refusal instead of the fields.
    DocumentEditorScreen* refused = open({.id = QString::fromStdString(posted)});
    EXPECT_EQ(refused->errorText(), "Only drafts can be edited. Void a posted document and create a new one.");
    EXPECT_TRUE(labelTexts(refused).contains(*refused->errorText()));
    QPushButton* back = nullptr;
    // The refusal page offers no accessor for its button, so it is found by its text.
    for (QPushButton* button : refused->findChildren<QPushButton*>())
        if (button->text() == "Back")
            back = button;
    ASSERT_NE(back, nullptr);
    click(back);
    EXPECT_EQ(lastVisited(), "/sales");

    const Row quotation = documentOf("quotation", "draft");
    const std::string quoteId = JsonFields::textOrEmpty(quotation, "id");
    // A quotation may still be edited after it was sent. Once accepted it is refused, as the
    // second status change shows.
    documents().setQuoteStatus(quoteId, "sent");
    DocumentEditorScreen* editor = open({.id = QString::fromStdString(quoteId)});
    EXPECT_EQ(editor->errorText(), std::nullopt);
    EXPECT_EQ(editor->titleLabel()->text().toStdString(), "Edit Quotation " + JsonFields::textOrEmpty(quotation, "number"));
    EXPECT_EQ(editor->lineRows().size(), documents().lines(quoteId).size());

    documents().setQuoteStatus(quoteId, "accepted");
    EXPECT_NE(open({.id = QString::fromStdString(quoteId)})->errorText(), std::nullopt);
    // An unknown id ends in a message on the page as well.
    EXPECT_EQ(open({.id = QString("no-such-id")})->errorText(), "Document not found.");
}

TEST_F(DocumentEditorScreenTest, AFailedFinaliseKeepsTheEditorWithTheServicesMessage) {
    DocumentEditorScreen* editor =
        open({.type = QString("invoice"), .contact = QString::fromStdString(contactId("Greenvale Lodge"))});
    DocumentLineRow* row = editor->lineRows()[0];
    // On a sale the label also carries the stock count, so the product is found by part of its
    // label and not by its exact name.
    pick(row->productPicker(), optionLabels(row->productPicker()).filter("Cement 50kg").first());
    // The quantity lies far above the stock, so the draft can be stored but finalising it is
    // refused.
    type(row->qtyField(), "100000");
    const int before = documentCount();
    click(editor->saveButton());
    waitUntil([&] { return !editor->isSaving(); });
    // The draft saved before the refusal stays, and the page is now that draft's.
    const Rows drafts = store().list("documents", {.where = "status = 'draft' AND doc_type = 'invoice'",
                                                   .orderBy = "created_at DESC", .limit = 1});
    // The query takes the newest draft invoice, which is the one this attempt left behind.
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_EQ(editor->titleLabel()->text().toStdString(),
              "Edit Invoice " + JsonFields::textOrEmpty(drafts[0], "number"));
    EXPECT_TRUE(editor->errorText().value_or("").startsWith("Not enough stock of \"Cement 50kg\""))
        << editor->errorText().value_or("").toStdString();
    // Trying again changes the one draft kept, and is refused the same way.
    click(editor->saveButton());
    waitUntil([&] { return !editor->isSaving(); });
    // Two attempts add one document in all: the second save updates the draft instead of creating
    // another.
    EXPECT_EQ(documentCount(), before + 1);
    ASSERT_TRUE(editor->errorText().has_value());
    EXPECT_FALSE(editor->errorText()->isEmpty());
    EXPECT_TRUE(seams.visited.isEmpty());
    EXPECT_EQ(shownText(editor->saveButton()), "Save & finalise");
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    // The row taken before the save is still the one on the page, so the typed quantity survives
    // the refusal.
    EXPECT_EQ(row->line().qty, "100000");
}

TEST_F(DocumentEditorScreenTest, ADoubleClickOnSaveAndFinalisePostsOnce) {
    DocumentEditorScreen* editor =
        open({.type = QString("invoice"), .contact = QString::fromStdString(contactId("Greenvale Lodge"))});
    DocumentLineRow* row = editor->lineRows()[0];
    type(row->descriptionField(), "Site visit");
    type(row->priceField(), "300");
    const int before = documentCount();
    // The double click and the extra click arrive one straight after the other, so the later ones
    // must be ignored while or after the first save runs.
    QTest::mouseDClick(editor->saveButton(), Qt::LeftButton);
    click(editor->saveButton());
    waitUntil([&] { return !seams.visited.isEmpty(); });
    // Gives a second save, if one had started, time to show itself before the counts are compared.
    settle();
    EXPECT_EQ(documentCount(), before + 1);
    EXPECT_EQ(seams.visited.size(), 1);
    EXPECT_EQ(editor->errorText(), std::nullopt);
    const Row saved = stored(lastVisited().substr(std::string("/sales/doc/").size()));
    EXPECT_EQ(JsonFields::textOrEmpty(saved, "status"), "sent");
}

TEST_F(DocumentEditorScreenTest, WithoutTaxTheTaxRowComesOnlyWithATaxedLine) {
    // Taken down from the outside in: the window first, then the screen context, then the
    // application context beneath them. After that another business can be opened.
    shown.reset();
    screenContext.reset();
    context.reset();
    openEmptyBusiness();
    store().save("contacts", {{"type", "customer"}, {"name", "Walk-in"}, {"is_active", 1}});
    DocumentEditorScreen* editor = open({.type = QString("invoice")});
    // In this business a new line starts with tax "0", and without a taxed line the totals have no
    // tax row.
    EXPECT_EQ(editor->lineRows()[0]->line().tax, "0");
    EXPECT_EQ(editor->taxLabel(), nullptr);
    DocumentLineRow* row = editor->lineRows()[0];
    type(row->priceField(), "100");
    type(row->taxField(), "10");
    // The label is fetched again because it comes into being only once a line carries tax.
    EXPECT_NE(editor->taxLabel(), nullptr);
}

TEST_F(DocumentEditorScreenTest, RowsStackBelowTwelveHundredPixels) {
    DocumentEditorScreen* wide = open({.type = QString("invoice")}, {1360, 840});
    DocumentLineRow* row = wide->lineRows()[0];
    // Equal bottom edges mean that picker and description stand side by side on one row.
    EXPECT_EQ(row->productPicker()->geometry().bottom(), row->descriptionField()->geometry().bottom());
    EXPECT_EQ(row->qtyField()->width(), 80);
    DocumentEditorScreen* narrow = open({.type = QString("invoice")}, {1100, 840});
    DocumentLineRow* stacked = narrow->lineRows()[0];
    // In the narrower window the order from top to bottom is product, description, figures, and
    // the figures share one row.
    EXPECT_LT(stacked->productPicker()->y(), stacked->descriptionField()->y());
    EXPECT_LT(stacked->descriptionField()->y(), stacked->qtyField()->y());
    EXPECT_EQ(stacked->qtyField()->y(), stacked->taxField()->y());
}

// However narrow the window, the picker, the remove button and the figures of a line
// each keep a box of their own within the line; the picker reaches up to the button.
TEST_F(DocumentEditorScreenTest, ALinesControlsDoNotOverlapOnAPhone) {
    for (const QSize size : {QSize(390, 844), QSize(360, 740)}) {
        DocumentLineRow* row = open({.type = QString("invoice")}, size)->lineRows()[0];
        const QRect picker = row->productPicker()->geometry();
        const QRect remove = row->removeButton()->geometry();
        EXPECT_FALSE(picker.intersects(remove)) << size.width();
        // QRect::right() is the last pixel inside the box, so one is subtracted to get the gap. A
        // picker ending at 99 and a button starting at 106 are 106 - 99 - 1 = 6 pixels apart.
        EXPECT_LE(remove.left() - picker.right() - 1, row->layout()->spacing()) << size.width();
        // The button keeps its natural width, so the room must come from the picker.
        EXPECT_EQ(remove.width(), row->removeButton()->sizeHint().width()) << size.width();
        EXPECT_LE(remove.right(), row->width() - 1) << size.width();
        const QRect qty = row->qtyField()->geometry();
        const QRect price = row->priceField()->geometry();
        const QRect tax = row->taxField()->geometry();
        EXPECT_FALSE(qty.intersects(price) || price.intersects(tax)) << size.width();
        EXPECT_LE(tax.right(), row->width() - 1) << size.width();
    }
}

// A line total wider than its usual column widens that column on every line alike, so
// the lines' boxes still stand one under the other.
TEST_F(DocumentEditorScreenTest, ALargeLineTotalIsShownWholeAndTheLinesStayInColumns) {
    // Created before the editor, so the widgets are measured with the application's theme from the
    // start.
    ThemedApplication theme;
    DocumentEditorScreen* editor = open({.type = QString("invoice")}, {1360, 840});
    editor->addLine();
    DocumentLineRow* small = editor->lineRows()[0];
    DocumentLineRow* large = editor->lineRows()[1];
    type(small->priceField(), "10");
    type(large->priceField(), "9900000.00");
    settle();
    const QLabel* total = large->totalLabel();
    // A label at least as wide as its size hint shows its text without cutting it.
    EXPECT_GE(total->width(), total->sizeHint().width()) << total->text().toStdString();
    // The short total gets the same width although it does not need it; otherwise the price boxes
    // compared below would start at different places.
    EXPECT_EQ(small->totalLabel()->width(), total->width());
    EXPECT_EQ(small->priceField()->x(), large->priceField()->x());
}

// On a phone (the page of a 390 wide window inside the shell's margins) the figures of a
// line are seen whole in their boxes.
TEST_F(DocumentEditorScreenTest, ALargePriceIsSeenWholeInItsBoxOnAPhone) {
    ThemedApplication theme;
    DocumentLineRow* row = open({.type = QString("invoice")}, {362, 844})->lineRows()[0];
    // 1200 x 9,900,000.00 is 11,880,000,000.00 before tax, still under the limit for amounts, so
    // the line shows a figure and not a problem text.
    type(row->qtyField(), "1200");
    type(row->priceField(), "9900000.00");
    settle();
    for (const AppField* field : {row->qtyField(), row->priceField(), row->taxField()}) {
        const QLineEdit* box = field->lineEdit();
        // The width of the text in the box's own font must fit inside the frame with four pixels
        // to spare.
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()) + 4, box->contentsRect().width())
            << box->text().toStdString();
    }
}

// The button that adds a customer sits beside the customer picker at every width, not
// on the next row beside the date.
TEST_F(DocumentEditorScreenTest, TheWayToAddACustomerStaysBesideItsPicker) {
    for (const QSize size : {QSize(1360, 840), QSize(800, 1000), QSize(390, 844)}) {
        DocumentEditorScreen* screen = open({.type = QString("invoice")}, size);
        QWidget* picker = screen->contactPicker();
        QPushButton* add = nullptr;
        // The button is recognised by its tooltip.
        for (auto* button : screen->findChildren<QPushButton*>())
            if (button->toolTip() == "Add a new customer")
                add = button;
        ASSERT_NE(add, nullptr);
        // Geometry is relative to a widget's parent, and the two may have different ones, so both
        // boxes are mapped to the screen before they are compared.
        const QRect box(picker->mapTo(screen, QPoint()), picker->size());
        const QRect button(add->mapTo(screen, QPoint()), add->size());
        // The button's top and bottom must lie within those of the picker, which rules out a place
        // on the next row.
        EXPECT_GE(button.top(), box.top()) << size.width();
        EXPECT_LE(button.bottom(), box.bottom()) << size.width();
        EXPECT_GT(button.left(), box.right()) << size.width();
        EXPECT_LE(button.right(), screen->width()) << size.width();
    }
}

} // namespace

namespace {

using namespace keyboard;

// Tab from the current focus until `target` has it; the number of presses it took.
int tabsTo(const QWidget* target, int limit = 30) {
    // Presses first and looks afterwards, so a target that already has the focus is found only
    // after a full round. It returns -1 when the limit is reached. The focus stays where it ends,
    // and the next call counts from there.
    for (int presses = 1; presses <= limit; ++presses) {
        tab();
        if (focused() == target)
            return presses;
    }
    return -1;
}

} // namespace

TEST_F(DocumentEditorScreenTest, TabRunsDownThePageAndANewLineTakesTheFocus) {
    DocumentEditorScreen* editor = open({.type = QString("invoice")});
    // Keyboard focus belongs to the active window, so the editor has to be activated before any
    // key is sent.
    activate(editor);
    DocumentLineRow* first = editor->lineRows()[0];
    EXPECT_EQ(focused(), editor->contactPicker()->lineEdit());
    std::vector<QWidget*> reached;
    for (int i = 0; i < 15; ++i) {
        tab();
        reached.push_back(focused());
    }
    // The first entry is copied from the result, as that button has no accessor here, and so it
    // matches by itself. Its class is checked separately below.
    const std::vector<QWidget*> expected = {
        reached[0], // the button that adds a customer
        editor->issueField()->lineEdit(), editor->dueField()->lineEdit(), first->productPicker()->lineEdit(),
        first->descriptionField()->lineEdit(), first->qtyField()->lineEdit(), first->priceField()->lineEdit(),
        first->taxField()->lineEdit(), first->removeButton(), editor->addLineButton(),
        editor->notesField()->textEdit(), editor->termsField()->textEdit(), editor->cancelButton(),
        editor->draftButton(), editor->saveButton()};
    EXPECT_EQ(reached, expected);
    EXPECT_NE(qobject_cast<QPushButton*>(reached[0]), nullptr);

    // A new line goes between the last one and "Add a line", and has the focus.
    editor->addLineButton()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    ASSERT_EQ(editor->lineRows().size(), 2u);
    DocumentLineRow* second = editor->lineRows()[1];
    EXPECT_EQ(focused(), second->productPicker()->lineEdit());
    first->removeButton()->setFocus(Qt::TabFocusReason);
    // The new line follows directly after the first line's remove button.
    EXPECT_EQ(tabsTo(second->productPicker()->lineEdit()), 1);
    // From the second product picker the stops are description, quantity, price, tax, remove and
    // then "Add a line", which makes six.
    EXPECT_EQ(tabsTo(editor->addLineButton()), 6);
}

// Tab selects the price; a stray Alt+F must not empty it (the invoice once fell from
// E 920.00 to E 345.00 this way), and the whole invoice is made without the mouse.
TEST_F(DocumentEditorScreenTest, AnInvoiceOfTwoLinesIsMadeFromTheKeyboardAlone) {
    DocumentEditorScreen* editor = open({.type = QString("invoice")});
    activate(editor);
    // Part of the name narrows the list, and Return takes the match.
    write("Greenv");
    press(Qt::Key_Return);
    EXPECT_EQ(editor->contactPicker()->selected(), contactId("Greenvale Lodge"));

    DocumentLineRow* first = editor->lineRows()[0];
    // The five stops are the add button, the two dates, the product and the description.
    ASSERT_EQ(tabsTo(first->descriptionField()->lineEdit()), 5);
    write("Labour");
    tab();
    // Tab has selected the preset "1", so typing replaces it instead of making "12".
    write("2");
    tab();
    write("460");
    tab();
    // Going back with Shift+Tab selects the price again, the state in which a stray key could
    // replace it.
    press(Qt::Key_Backtab);
    ASSERT_EQ(focused(), first->priceField()->lineEdit());
    press(Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(first->line().price, "460");
    tab();
    // Tax 0 makes the total plain: 2 x 460 = 920.00.
    write("0");
    EXPECT_EQ(first->totalLabel()->text().toStdString(), context->currencyFormat().format(Money::parse("920.00")));

    // From the tax box the next stop is the remove button, then "Add a line".
    ASSERT_EQ(tabsTo(editor->addLineButton()), 2);
    press(Qt::Key_Return);
    ASSERT_EQ(editor->lineRows().size(), 2u);
    // The new line's product picker has the focus already, so the product name can be typed at
    // once.
    write("Delivery");
    press(Qt::Key_Return);
    DocumentLineRow* second = editor->lineRows()[1];
    EXPECT_EQ(second->line().description, "Delivery within Riverside");
    // The first line's 920.00 and the taxed delivery's 287.50 make 1,207.50.
    EXPECT_EQ(editor->totalLabel()->text().toStdString(), context->currencyFormat().format(Money::parse("1207.50")));

    ASSERT_GT(tabsTo(editor->saveButton()), 0);
    const int before = documentCount();
    press(Qt::Key_Return);
    waitUntil([&] { return !seams.visited.isEmpty(); });
    EXPECT_EQ(documentCount(), before + 1);
    const Row saved = stored(lastVisited().substr(std::string("/sales/doc/").size()));
    EXPECT_EQ(JsonFields::textOrEmpty(saved, "status"), "sent");
    // Compared as Money, so the way the store writes the amount does not matter.
    EXPECT_EQ(Money::parse(saved["total"]), Money::parse("1207.50"));
}

// The line's own figures say what is wrong with them where its total would stand.
TEST_F(DocumentEditorScreenTest, ALineThatCannotBeWorkedOutShowsItsProblemNotZero) {
    DocumentEditorScreen* editor = open({.type = QString("invoice")});
    DocumentLineRow* row = editor->lineRows()[0];
    // The cases run on the same line one after another. The last one is valid, which shows that
    // the figure comes back once the problem is gone: 2 x 10 plus 15 percent is 23.00.
    const struct {
        const char* qty;
        const char* price;
        QString shown;
    } cases[] = {
        {"1", "9x0y0.00", "enter a price."},
        {"1", "123456789012345678901", "Amounts above 999,999,999,999.99 are not accepted."},
        {"123456789012345", "10", "Quantities above 999,999,999 are not accepted."},
        {"0", "10", "enter a quantity above zero."},
        {"2", "10", QString::fromStdString(context->currencyFormat().format(Money::parse("23.00")))},
    };
    for (const auto& c : cases) {
        type(row->qtyField(), c.qty);
        type(row->priceField(), c.price);
        EXPECT_EQ(row->totalLabel()->text(), c.shown) << c.qty << " x " << c.price;
        // What was typed stays in the box as it is, even when it cannot be used.
        EXPECT_EQ(row->priceField()->text(), c.price);
    }
}

// The date box reads "31 Feb 2026" in red: no document is saved under the date it held.
TEST_F(DocumentEditorScreenTest, ADateInRedStopsTheSaveAndTheBannerNamesIt) {
    DocumentEditorScreen* editor = open({.type = QString("invoice")});
    activate(editor);
    write("Greenv");
    press(Qt::Key_Return);
    // Two stops lead past the add button into the date box.
    tab(2);
    ASSERT_EQ(focused(), editor->issueField()->lineEdit());
    press(Qt::Key_A, Qt::ControlModifier);
    write("31 Feb 2026");
    // Leaving the box with Tab ends the typing there. The three stops are the due date, the
    // product and the description.
    ASSERT_EQ(tabsTo(editor->lineRows()[0]->descriptionField()->lineEdit()), 3);
    write("Labour");
    tab(2);
    write("460");
    const int before = documentCount();
    ASSERT_GT(tabsTo(editor->saveButton()), 0);
    press(Qt::Key_Return);
    // There is no event to wait for when a save is refused, so the screen is left to settle and
    // then checked for changes.
    settle();
    EXPECT_EQ(documentCount(), before);
    EXPECT_TRUE(seams.visited.isEmpty());
    // The banner puts the name of the box before the box's own message, so the user knows which
    // date is meant.
    EXPECT_EQ(editor->errorText(), "Date: Enter a date like 18 Dec 2026 or 2026-12-18.");
    EXPECT_EQ(editor->issueField()->lineEdit()->text(), "31 Feb 2026");

    // Put right, the date takes the banner with it before any save.
    editor->issueField()->lineEdit()->setFocus(Qt::TabFocusReason);
    // Everything in the box is selected first, so the new date replaces the wrong one instead of
    // being added to it.
    press(Qt::Key_A, Qt::ControlModifier);
    write("28 Feb 2026");
    // Return in the date box takes over the date without saving the document, as the unchanged
    // count confirms.
    press(Qt::Key_Return);
    EXPECT_EQ(editor->errorText(), std::nullopt);
    EXPECT_EQ(documentCount(), before);
}

// Where buttons take no focus on a click (as on macOS), Save comes while the focus is
// still in the date box: the document gets the date typed there.
TEST_F(DocumentEditorScreenTest, SaveWithTheFocusStillInTheDateBoxStoresTheTypedDate) {
    DocumentEditorScreen* editor =
        open({.type = QString("invoice"), .contact = QString::fromStdString(contactId("Greenvale Lodge"))});
    DocumentLineRow* row = editor->lineRows()[0];
    // The product fills in description and price, so the line is complete and the date is the one
    // thing left to settle.
    pick(row->productPicker(), optionLabels(row->productPicker()).filter("Cement 50kg").first());
    // This policy keeps a click from taking the focus, so the case is the same on every platform.
    editor->saveButton()->setFocusPolicy(Qt::TabFocus);
    activate(editor);
    editor->issueField()->lineEdit()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_A, Qt::ControlModifier);
    write("2026-12-10");
    click(editor->saveButton());
    waitUntil([&] { return !editor->isSaving(); });
    // The newest invoice is the one just saved, whether or not finalising it succeeded.
    const Rows saved = store().list("documents", {.where = "doc_type = 'invoice'", .orderBy = "created_at DESC",
                                                  .limit = 1});
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(JsonFields::textOrEmpty(saved[0], "issue_date"), "2026-12-10");
    // Once stored, the document no longer counts as changed work.
    EXPECT_FALSE(editor->hasUnsavedChanges());
}

// Escape is the back arrow; over typed work it asks first, and Return there keeps the work.
TEST_F(DocumentEditorScreenTest, EscapeAsksBeforeItDropsTypedWork) {
    DoubleClickInterval settled(0);
    DocumentEditorScreen* editor = open({.type = QString("invoice")});
    activate(editor);
    press(Qt::Key_Escape);
    EXPECT_EQ(lastVisited(), "/sales"); // nothing typed: back at once
    // Cleared so that the checks below see only visits made after the text was typed.
    seams.visited.clear();

    editor->notesField()->textEdit()->setFocus(Qt::TabFocusReason);
    write("Deliver before Friday");
    // The first round keeps the work and stays on the page; the second discards it and leaves.
    for (const bool discard : {false, true}) {
        press(Qt::Key_Escape);
        waitUntil([] { return openDialog() != nullptr; });
        AppDialog* asking = openDialog();
        ASSERT_NE(asking, nullptr);
        EXPECT_EQ(asking->windowTitle(), "Leave without saving?");
        EXPECT_TRUE(seams.visited.isEmpty());
        // The dialog is a window of its own and must be active to receive the keys.
        activate(asking);
        // Return alone takes the choice that keeps the work; one Tab first moves to the one that
        // discards it.
        if (discard)
            tab();
        press(Qt::Key_Return);
        waitUntil([] { return openDialog() == nullptr; });
        settle();
        EXPECT_EQ(seams.visited.isEmpty(), !discard);
        // The closed dialog had the focus, so the editor is made active again for the next Escape.
        activate(editor);
    }
    EXPECT_EQ(lastVisited(), "/sales");
    // The visit is merely recorded in this test and the editor stays open, so its notes can still
    // be read.
    EXPECT_EQ(editor->notesField()->text(), "Deliver before Friday");
}
