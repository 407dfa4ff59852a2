/*
 * Registers the pictures of tables, form dialogs, confirmations and toasts. One page of sample
 * invoices serves as the table view and also as the background behind the dialogs. A dialog view
 * is a stage that opens something over that page, and the form dialog's different states come from
 * the save coroutine it is given: one fails with a refusal, one with a full disk and one keeps
 * waiting. Nothing here touches a real database or file.
 */
#include "tour/gallery_dialogs.h"


#include "core/database/database_exception.h"
#include "core/export/message_area.h"
#include "core/platform/file_exception.h"
#include "core/utils/app_exception.h"
#include "core/utils/timed_wait.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/app_table.h"
#include "shared/widgets/cell.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/form.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/scrolling_page.h"
#include "shared/widgets/toast.h"
#include "shared/widgets/toast_area.h"
#include "tour/gallery_page.h"

#include <QCoroTimer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <sqlite3.h>

#include <cerrno>

namespace {

struct Invoice {
    QString number;
    QString customer;
    QString date;
    QString status;
    bool overdue;
    QString total;
};

// The rows cover different statuses, and INV-0040 is "sent" like INV-0042 but overdue, so the two
// chips can be compared.
std::vector<Invoice> invoices() {
    return {
        {"INV-0042", "Dlamini Builders", "14 Dec 2026", "sent", false, "E 12,650.00"},
        {"INV-0041", "Mbabane Motors", "2 Dec 2026", "partial", false, "E 4,312.50"},
        {"INV-0040", "Ngwenya Glass", "18 Nov 2026", "sent", true, "E 980.00"},
        {"INV-0039", "Simelane Farms", "11 Nov 2026", "paid", false, "E 23,115.75"},
        {"INV-0038", "Manzini Hardware Co-op", "30 Oct 2026", "void", false, "E 0.00"},
        {"INV-0037", "Dlamini Builders", "22 Oct 2026", "draft", false, "E 1,150.00"},
    };
}

// By isFigureText, "INV-0042" and "14 Dec 2026" are figures to be shown whole, while a customer
// such as "Manzini Hardware Co-op" has no digit and may be cut. The total is marked as
// right-aligned both in its cell and in the column's last value; the two belong together.
std::vector<Col<Invoice>> invoiceColumns() {
    return {
        {"Number", [](const Invoice& i) { return cellText(i.number, {.bold = true}); }, 2, false},
        {"Customer", [](const Invoice& i) { return cellText(i.customer); }, 4, false},
        {"Date", [](const Invoice& i) { return cellText(i.date, {.color = AppColors::slate}); }, 2, false},
        {"Status", [](const Invoice& i) { return cellChip(StatusChip::of(i.status, i.overdue)); }, 2, false},
        {"Total", [](const Invoice& i) { return cellText(i.total, {.bold = true, .right = true}); }, 2, true},
    };
}

QPushButton* filled(const QString& text) {
    auto* button = new QPushButton(text);
    button->setProperty("kind", "filled");
    return button;
}

QWidget* tablePage() {
    auto* page = new QWidget;
    page->setProperty("page", true);
    // A plain QWidget does not paint a style sheet's background unless this attribute is set.
    page->setAttribute(Qt::WA_StyledBackground);
    QVBoxLayout* layout = scrollingColumn(page, 16);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->addWidget(new PageHeader("Sales", "Quotations, invoices and payments", {filled("New invoice")}));
    // The handler takes the invoice of a row and does nothing with it, as there is no page to open
    // from the gallery.
    auto* table = new AppTable<Invoice>(invoiceColumns(), invoices(), [](const Invoice&) {});
    table->setFitToRows(true);
    layout->addWidget(table);
    auto* emptyRow = new QHBoxLayout;
    emptyRow->setSpacing(16);
    // Two empty tables stand side by side: this one is given an EmptyState with a button to show
    // in place of rows, the next one gets nothing but its columns.
    auto* none = new AppTable<Invoice>(invoiceColumns(), {}, {},
                                       new EmptyState("receipt_long", "No invoices yet",
                                                      "Invoices you make appear here, newest first.",
                                                      filled("New invoice")));
    none->setFitToRows(true);
    auto* bare = new AppTable<Invoice>(invoiceColumns(), {});
    bare->setFitToRows(true);
    emptyRow->addWidget(none, 1);
    // Aligned to the top, the bare table keeps its own height instead of being stretched to that
    // of its taller neighbour. The equal factors share the width evenly.
    emptyRow->addWidget(bare, 1, Qt::AlignTop);
    layout->addLayout(emptyRow);
    // Takes up the height left over, so the tables stay together at the top of a tall window.
    layout->addStretch(1);
    return page;
}

// A page behind the dialogs, as a screen would be.
QWidget* host() { return tablePage(); }

// Each field is given the same form, which openForm also hands to the dialog.
QWidget* customerForm(Form* form) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(appField("Name", {.text = "Dlamini Builders", .icon = "person", .form = form}));
    layout->addWidget(appField("Email", {.text = "orders@dlamini.co.sz", .icon = "mail", .form = form}));
    layout->addWidget(appField("Opening balance", {.text = "2,500.00", .prefix = "E", .form = form}));
    return content;
}

// Opens a form dialog over the page; `save` decides what saving does.
void openForm(QWidget* page, std::function<QCoro::Task<void>()> save, bool pressSave) {
    // The form is made first because both the fields and the dialog need it.
    auto* form = new Form(page);
    showFormDialog(page, "New customer", customerForm(form), std::move(save), {.form = form});
    // Without a press the save does not run, so the plain dialog's picture can pass any of the
    // coroutines.
    if (!pressSave)
        return;
    // The dialog needs a moment to appear before its button can be looked up. The search starts
    // from the window, as the dialog need not be a child of the page.
    settle();
    for (auto* dialog : page->window()->findChildren<FormDialog*>())
        dialog->saveButton()->click();
}

QCoro::Task<void> refused() {
    // The short wait suspends the coroutine, so the error comes later from the event loop and not
    // inside the click itself, as it would with a save that takes time.
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    throw StateError("Exception: A contact named Dlamini Builders already exists.");
}

// A save the drive refuses: told in plain words, SQLite's text smaller below.
QCoro::Task<void> diskFull() {
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    // The text is the one SQLite itself gives for SQLITE_FULL, so the dialog shows what a real
    // failure would bring.
    throw DatabaseException(SQLITE_FULL, "database or disk is full");
}

// A save still going while the picture is taken; it ends with the run at the latest.
QCoro::Task<void> neverDone() { co_await TimedWait(std::chrono::hours(1)); }

// Goes to the toast area directly, because these messages set a width, an action or persistence,
// which the plain toast() calls below do not pass.
void message(QWidget* page, FloatingMessage floating, bool error) {
    ToastArea::of(page).show(std::move(floating), error);
}

} // namespace

void addTableViews(ScreenshotTour& tour) {
    tour.add("gallery-table", tablePage);
    // The same page at a phone's width, where the five columns and the two empty tables have much
    // less room.
    tour.add("gallery-table-phone", tablePage, QSize(390, 840));
}

void addDialogViews(ScreenshotTour& tour) {
    // Three of these four views press Save and differ in how it ends; this one leaves the dialog
    // as it opens.
    tour.addStaged("gallery-form-dialog", host, [](QWidget* page) { openForm(page, neverDone, false); });
    tour.addStaged("gallery-form-dialog-error", host, [](QWidget* page) { openForm(page, refused, true); });
    tour.addStaged("gallery-form-dialog-disk-full", host, [](QWidget* page) { openForm(page, diskFull, true); });
    // The same coroutine as in the first view, but now started: it is still waiting when the
    // picture is taken, so the dialog is caught while saving.
    tour.addStaged("gallery-form-dialog-busy", host, [](QWidget* page) { openForm(page, neverDone, true); });
    tour.addStaged("gallery-confirm", host, [](QWidget* page) {
        confirmDialog(page, "Post", "Post INV-0042 to the ledger? It cannot be edited afterwards.", "Post invoice");
    });
    tour.addStaged("gallery-confirm-danger", host, [](QWidget* page) {
        confirmDialog(page, "Void", "Void INV-0041? Its payments are cancelled and its entry reversed.",
                      "Void invoice", true);
    });
    tour.addStaged("gallery-toast", host, [](QWidget* page) { toast(page, "Invoice INV-0042 posted"); });
    tour.addStaged("gallery-toast-error", host,
                   [](QWidget* page) { toast(page, "The closing date is before the opening date.", true); });
    tour.addStaged("gallery-toast-details", host, [](QWidget* page) {
        // make_exception_ptr wraps the error without throwing it, in the form partlyDone takes.
        // ENOSPC in the generic category is the error code for the "No space left on device" in
        // the text.
        const auto full = std::make_exception_ptr(FileException(
            "Could not write /home/ann/.local/share/Fernhollow/businesses.json.tmp: No space left on device.",
            {ENOSPC, std::generic_category()}));
        const QString text = partlyDone("Business settings saved", "the list of businesses could not be updated", full);
        message(page, {.text = text.toStdString(), .width = 560, .persistent = true}, true);
    });
    tour.addStaged("gallery-toast-persistent", host, [](QWidget* page) {
        // The empty action is there so that the message can show its "Open" button; pressing it
        // opens nothing.
        message(page, {.text = "Saved to /home/ann/Documents/INV-0042.pdf", .width = 560, .actionLabel = "Open",
                       .action = [] {}, .persistent = true},
                false);
    });
}
