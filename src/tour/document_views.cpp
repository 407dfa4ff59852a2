/*
 * Registers pictures of the document editor and of single documents in various states. Documents
 * are picked by a condition on their type and status, not by number, so the pictures depend on the
 * test company holding one of each kind. The new invoice is filled in through the editor's own
 * fields, with the signals that choosing and typing would send.
 */
#include "tour/document_views.h"

#include "app/quillmere_app.h"
#include "core/database/local_store.h"
#include "core/utils/json_fields.h"
#include "routing/router.h"
#include "features/sales/presentation/document_editor_screen.h"
#include "features/sales/presentation/document_line_row.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/search_picker.h"
#include "tour/screenshot_tour.h"
#include "tour/tour_world.h"

#include <QLineEdit>
#include <QString>

namespace {

using Books = TourWorld::Books;

// The page of the test company's first document that matches `where`.
ScreenshotTour::Build documentPage(std::string where) {
    // The condition is kept by value, because the page is built when the tour calls the returned
    // function.
    return [where] {
        QuillmereApp* app = nullptr;
        // The prepare function hands out the app, which is used as soon as open() returns.
        QWidget* window = TourWorld::open(Books::testCompany, "/sales", [&app](QuillmereApp& opened) { app = &opened; });
        // Ordered by issue date, so the first row is the earliest match. When nothing matches, the
        // window stays on the sales list.
        const Rows found = app->context().localStore().list("documents", {.where = where, .orderBy = "issue_date"});
        if (!found.empty())
            app->router().go("/sales/doc/" + QString::fromStdString(JsonFields::textOrEmpty(found.front(), "id")));
        settle();
        return window;
    };
}

// Picks the first option whose label begins with the given text; without a match the picker is
// left untouched.
void choose(SearchPicker<std::string>* picker, const QString& startsWith) {
    const auto& options = picker->options();
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].first.startsWith(startsWith)) {
            picker->lineEdit()->setText(options[i].first);
            // setText() leaves the cursor at the end, which would scroll a long label so that its
            // beginning is hidden.
            picker->lineEdit()->setCursorPosition(0);
            // Setting the text does not choose anything by itself; this signal tells the listeners
            // which option was taken, by its index.
            emit picker->chosen(static_cast<int>(i));
            return;
        }
}

// As typed by the user, so that the totals follow.
void typeInto(AppField* field, const QString& text) {
    field->lineEdit()->setText(text);
    // setText() does not emit textEdited, so it is emitted by hand for whoever listens to typing.
    emit field->lineEdit()->textEdited(text);
}

// A new invoice half written: a customer, a product and a line of one's own.
void fillInvoice(QWidget* window) {
    auto* editor = window->findChild<DocumentEditorScreen*>();
    // The first line is used without a further check below, so an editor without lines is left
    // alone.
    if (!editor || editor->lineRows().empty())
        return;
    choose(editor->contactPicker(), "Greenvale Lodge");
    DocumentLineRow* first = editor->lineRows()[0];
    choose(first->productPicker(), "IBR roofing sheet");
    typeInto(first->qtyField(), "1200");
    // The line is added before index 1 is read, so that a second row is there to fill.
    editor->addLine();
    DocumentLineRow* second = editor->lineRows()[1];
    typeInto(second->descriptionField(), "Fitting on site");
    // A large price, beside a quantity of 1200 above, shows how the editor holds long amounts.
    typeInto(second->priceField(), "9900000.00");
    editor->notesField()->textEdit()->setPlainText("Roof of the east cottage.");
    settle();
}

} // namespace

void addDocumentViews(ScreenshotTour& tour) {
    tour.addStaged("document-new-invoice", TourWorld::at(Books::testCompany, "/sales/new/invoice"), fillInvoice);
    // The editor reads its lists once shown; on a busy machine that takes a moment.
    tour.addStaged("document-new-bill", TourWorld::at(Books::testCompany, "/sales/new/bill"),
                   [](QWidget*) { settle(800); });
    tour.add("document-invoice-payments", documentPage("doc_type = 'invoice' AND status = 'partial'"));
    tour.addStaged("document-invoice-payment-dialog",
                   documentPage("doc_type = 'invoice' AND status = 'partial'"), pressing("Receive payment"));
    // A bill can be paid while nothing or just a part of it is paid, so both states match.
    tour.addStaged("document-bill-payment-dialog",
                   documentPage("doc_type = 'bill' AND status IN ('sent', 'partial')"), pressing("Pay this bill"));
    tour.addStaged("document-void-dialog", documentPage("doc_type = 'invoice' AND status = 'partial'"),
                   pressing("Void"));
    tour.addStaged("document-delete-draft", documentPage("status = 'draft'"), pressing("Delete"));
    // A void receipt is already cancelled, so it is passed over.
    tour.addStaged("document-cancel-receipt", documentPage("doc_type = 'receipt' AND status <> 'void'"),
                   pressing("Cancel receipt"));
    tour.add("document-invoice-paid", documentPage("doc_type = 'invoice' AND status = 'paid'"));
    tour.add("document-quotation", documentPage("doc_type = 'quotation'"));
    tour.add("document-credit-note", documentPage("doc_type = 'credit_note'"));
    tour.add("document-receipt", documentPage("doc_type = 'receipt'"));
}
