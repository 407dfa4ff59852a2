/*
 * Drives a table of roads, one parameterised test for each, through the application's own route
 * table and a test company's books. The fixture looks up an id where one is needed, prepares the
 * books, then builds and shows the page; the road's step presses buttons or rows until a dialog
 * with the expected title is up. Steps and fills are closures that receive the widget to act on,
 * so small ones combine into longer ones. Dialogs come and go through the event loop, so lookups
 * poll while it runs, and the test follows a dialog through a guarded pointer that turns null on
 * deletion.
 */
#include "core/accounting/journal_entry_draft.h"
#include "core/accounting/journal_service.h"
#include "core/database/local_store.h"
#include "core/providers/app_context.h"
#include "features/accounting/presentation/journal_entry_form.h"
#include "routing/app_routes.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/search_picker_base.h"
#include "shared/widgets/table_rows_view.h"
#include "support/screen_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Every form and confirmation dialog of the screens, opened over its page and cancelled
// twice in a row, then opened once more and saved where saving does no harm. Run
// under the sanitizers, this catches what a dialog leaves behind when it closes (a
// temporary freed twice, a deleted widget still in use) on the second and third opening.
namespace {

using Step = std::function<void(QWidget* page)>;
using Fill = std::function<void(QWidget* dialog)>;

// Applies to the two trial openings; the saving one ends with the confirm button instead.
enum class Dismiss { cancelButton, escape };

// The roads fill this with designated initialisers, which must follow the order of declaration, so
// moving a field here means moving it in the table as well. A field left out stays null or empty,
// and the test then skips that part.
struct DialogRoad {
    const char* name;
    // The page's location in the route table; "{id}" is replaced by the first id that
    // `idQuery` finds in the test company.
    QString location;
    // Null leaves the location as written and the id empty. A query that finds no row yields no
    // page, which fails the test before any dialog is tried.
    const char* idQuery = nullptr;
    // The opened dialog's title starts with this.
    QString title;
    // Runs up to three times on the same page within one test, so it has to work from whatever the
    // previous closing left on screen.
    Step open;
    Dismiss dismiss = Dismiss::cancelButton;
    // What is filled in before saving; none when the road does not save.
    std::optional<Fill> save;
    // Finds a row once the save has landed, where the save leaves one to find.
    const char* keptQuery = nullptr;
    // Brings the books to where the dialog is offered, given the page's id.
    std::function<void(ScreenContext&, const std::string& id)> prepare;
    // True once the work a save leaves running after its dialog has closed is over.
    std::function<bool(ScreenContext&)> finished;
};

// A failing road is named by its name, not by its bytes.
void PrintTo(const DialogRoad& road, std::ostream* out) {
    *out << road.name;
}

// A widget hidden by a parent inside its window does not count, and neither does one whose window
// is not showing. This keeps lookups off the parts of a page that exist but cannot be clicked.
bool shown(const QWidget* widget) {
    return widget->isVisibleTo(widget->window()) && widget->window()->isVisible();
}

// Qt writes a literal ampersand in a button's text as "&&", so a button holding "Approve && lock"
// is found as "Approve & lock".
QString plain(QString text) {
    return text.replace("&&", "&");
}

// The visible button under `root` whose text or tool tip reads `text`.
QAbstractButton* buttonOn(const QWidget* root, const QString& text) {
    // The first match wins, so "Remove" on a page with several such buttons means the first one
    // found. A disabled button is passed over, which makes a waiting caller keep polling until it
    // is enabled.
    for (auto* button : root->findChildren<QAbstractButton*>())
        if (shown(button) && button->isEnabled() &&
            (plain(button->text()) == text || button->toolTip() == text))
            return button;
    return nullptr;
}

// How long a step waits for the screen, in milliseconds: long enough for a build
// under the sanitizers on a busy machine.
constexpr int patience = 20000;

// What `find` finds once it finds something, running the event loop meanwhile; none
// when it has found nothing in time.
template <typename Find> auto waitFor(Find find) {
    // The null start value means `find` must return a pointer. A lambda with several returns has
    // to spell out its type, since nullptr and a typed pointer would deduce differently. The last
    // result is kept by reference across polls, so the lookup is not repeated after it succeeds.
    decltype(find()) found = nullptr;
    return QTest::qWaitFor([&] { return (found = find()) != nullptr; }, patience) ? found : nullptr;
}

void press(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    // Lets the work queued by the click run before the caller looks at the screen again.
    QApplication::processEvents();
}

// The open dialog whose title starts with `title`.
AppDialog* dialogTitled(const QString& title) {
    // The visibility test skips a dialog that has closed but is not yet deleted. An empty `title`
    // is a prefix of every title, so it finds whichever dialog is open; TearDown and the stock
    // history road use this.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<AppDialog*>(top);
            dialog && dialog->isVisible() && dialog->windowTitle().startsWith(title))
            return dialog;
    return nullptr;
}

// Gives null once the patience has run out, so callers check the result before using it.
AppDialog* waitForDialog(const QString& title) {
    return waitFor([&] { return dialogTitled(title); });
}

// Presses the button that reads `text` once the page shows it.
Step click(QString text) {
    // Captured by value, because the closure is stored in the table and runs long after this
    // function has returned. The ASSERT leaves just the closure, and the test itself stops later,
    // when no dialog turns up.
    return [text](QWidget* page) {
        QAbstractButton* button = waitFor([&] { return buttonOn(page, text); });
        ASSERT_NE(button, nullptr) << "no button " << text.toStdString();
        press(button);
    };
}

// Presses `text` in the row that shows `rowText`.
Step clickInRow(QString rowText, QString text) {
    return [rowText, text](QWidget* page) {
        // The row is taken to be the label's direct parent, and the button is searched for
        // anywhere beneath it. When the same text appears twice, a label whose parent has no such
        // button is passed over.
        QAbstractButton* button = waitFor([&]() -> QAbstractButton* {
            for (auto* label : page->findChildren<QLabel*>())
                if (shown(label) && label->text() == rowText)
                    if (QAbstractButton* found = buttonOn(label->parentWidget(), text))
                        return found;
            return nullptr;
        });
        ASSERT_NE(button, nullptr) << "no button " << text.toStdString() << " by " << rowText.toStdString();
        press(button);
    };
}

// Taps the first row of the first list on the page that has rows.
Step tapFirstRow() {
    return [](QWidget* page) {
        // A list counts only once its model has rows, so a page that fills its lists after it is
        // shown is waited for and not clicked too early.
        TableRowsView* rows = waitFor([&]() -> TableRowsView* {
            for (auto* view : page->findChildren<TableRowsView*>())
                if (shown(view) && view->model()->rowCount() > 0)
                    return view;
            return nullptr;
        });
        ASSERT_NE(rows, nullptr) << "no list with rows";
        // visualRect answers in the coordinates of the viewport, so the click has to go to the
        // viewport and not to the view around it. The middle of the first cell is hit.
        const QRect cell = rows->visualRect(rows->model()->index(0, 0));
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
    };
}

// Chooses the page's tab that reads `text`, unless it is already chosen: choosing it
// again builds its content afresh.
Step chooseTab(QString text) {
    return [text](QWidget* page) {
        QAbstractButton* tab = waitFor([&] { return buttonOn(page, text); });
        ASSERT_NE(tab, nullptr) << "no tab " << text.toStdString();
        // On the second and third openings the tab is usually still chosen from the first, so the
        // step ends here and the dialog opens over the same widgets as before.
        if (tab->isChecked())
            return;
        // The events processed by a press do not carry out deletions requested through
        // deleteLater, so the old tab's widgets could still be found by text afterwards; those
        // deletions are sent separately.
        press(tab);
        // The content of the tab left behind goes at once, so that no step finds it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    };
}

// Runs the steps in order on the same page. None needs to know how long the one before takes,
// because the lookups wait for what they need.
Step steps(std::vector<Step> all) {
    return [all](QWidget* page) {
        for (const Step& step : all)
            step(page);
    };
}

// A step inside the dialog titled `outer`, opened by `opening` when it is not open yet.
Step inDialog(QString outer, Step opening, Step inside) {
    // The outer dialog can outlive the inner one: after a payslip's deduction dialog is cancelled,
    // the payslip is still up, and tapping its row again would act on a page beneath an open
    // dialog. The inner step gets the outer dialog as its root, so a button of the same name on
    // the page is not pressed.
    return [outer, opening, inside](QWidget* page) {
        if (!dialogTitled(outer))
            opening(page);
        AppDialog* dialog = waitForDialog(outer);
        ASSERT_NE(dialog, nullptr) << "no dialog " << outer.toStdString();
        inside(dialog);
    };
}

// Compares the whole caption and does not wait, so the field must already be there when the dialog
// opens. Null when no caption matches.
AppField* fieldLabelled(const QWidget* root, const QString& label) {
    for (auto* field : root->findChildren<AppField*>())
        for (auto* caption : field->findChildren<QLabel*>())
            if (caption->text() == label)
                return field;
    return nullptr;
}

// Types into the labelled fields as the user would.
Fill typing(std::vector<std::pair<QString, QString>> values) {
    return [values](QWidget* dialog) {
        for (const auto& [label, text] : values) {
            AppField* field = fieldLabelled(dialog, label);
            ASSERT_NE(field, nullptr) << "no field " << label.toStdString();
            // A field is edited through its line edit or, where it has none, its text edit. Both
            // are handled as plain widgets, since key events are all that is sent.
            QWidget* editor =
                field->lineEdit() ? static_cast<QWidget*>(field->lineEdit()) : field->textEdit();
            editor->setFocus();
            // Selects and deletes what the field already holds. Without this, typing "10.00" into
            // a field that opened with "450.00" would leave both numbers in it.
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_Delete);
            QTest::keyClicks(editor, text);
        }
    };
}

// Chooses the first option of every search picker in the dialog, then types.
Fill picking(std::vector<std::pair<QString, QString>> values = {}) {
    return [values](QWidget* dialog) {
        // Emits the signal a choice would cause, so no list has to be opened and searched. Index 0
        // stands for the first option.
        for (auto* picker : dialog->findChildren<SearchPickerBase*>())
            emit picker->chosen(0);
        // The form reacts to the choices before anything is typed, so the typed values have the
        // last word over what a choice fills in.
        QApplication::processEvents();
        typing(values)(dialog);
    };
}

// Different from having no fill: a road with this one presses confirm on the untouched dialog,
// while a road without `save` stops after the second cancel.
const Fill asItStands = [](QWidget*) {};

// An unknown code gives an empty id, and so does an account row without one.
std::string idOfCode(const Rows& accounts, const std::string& code) {
    for (const Row& account : accounts)
        if (account.value("code", "") == code)
            return account.value("id", "");
    return {};
}

// Rent paid from the bank, balanced, on two lines.
void fillRentEntry(QWidget* dialog) {
    auto* form = dialog->findChild<JournalEntryForm*>();
    ASSERT_NE(form, nullptr);
    form->chooseAccount(0, idOfCode(form->accounts(), "6100"));
    form->chooseAccount(1, idOfCode(form->accounts(), "1010"));
    typing({{"Description", "Walked rent"}})(dialog);
    QTest::keyClicks(form->debitField(0)->lineEdit(), "300.00");
    QTest::keyClicks(form->creditField(1)->lineEdit(), "300.00");
}

// Only a sent or partly paid invoice fits the roads that use it, and ordering by number picks the
// same one on each run over the same books.
constexpr const char* openInvoice = "SELECT id FROM documents WHERE doc_type = 'invoice' AND status IN "
                                    "('sent', 'partial') ORDER BY number LIMIT 1";
constexpr const char* openBill = "SELECT id FROM documents WHERE doc_type = 'bill' AND status IN ('sent', "
                                 "'partial') ORDER BY number LIMIT 1";
// Void receipts are left out, since the road that uses this goes on to cancel the one it finds.
constexpr const char* liveReceipt =
    "SELECT id FROM documents WHERE doc_type = 'receipt' AND status <> 'void' LIMIT 1";
constexpr const char* draftDocument = "SELECT id FROM documents WHERE status = 'draft' LIMIT 1";
constexpr const char* customer = "SELECT id FROM contacts WHERE type = 'customer' ORDER BY name LIMIT 1";
constexpr const char* supplier = "SELECT id FROM contacts WHERE type = 'supplier' ORDER BY name LIMIT 1";
// Shared by the roads that need a run not yet approved and by those whose preparation changes its
// status first. The id is read before that change, so the query still finds the run.
constexpr const char* calculatedRun = "SELECT id FROM pay_runs WHERE status = 'calculated' LIMIT 1";

// The tab is checked before each opening, not just the first, so the road still works if closing a
// dialog or saving has rebuilt the page.
Step inTab(const QString& tab, Step then) {
    return steps({chooseTab(tab), std::move(then)});
}

// Several headings of this tab have a button reading "Add", so the heading tells which one to
// press.
Step setupAdd(const QString& heading) {
    return inTab("Setup & rates", clickInRow(heading, "Add"));
}

// Taps the first employee row only when no payslip is open, then presses the button inside the
// payslip.
Step inPayslip(const QString& button) {
    return inDialog("Payslip", tapFirstRow(), click(button));
}

// A financial year that has ended and is still open, so that it can be closed.
void addEndedYear(ScreenContext& screens, const std::string&) {
    // The road has no id query, so the id arrives empty and the parameter stays unnamed.
    screens.app.localStore().save("fiscal_years", {{"name", "FY 2025/26"},
                                                   {"start_date", "2025-04-01"},
                                                   {"end_date", "2026-03-31"},
                                                   {"status", "open"}});
}

// The month's pay run cancelled, so that a new one can take its dates.
void cancelRun(ScreenContext& screens, const std::string& runId) {
    // The id comes from the road's query even though its location has no "{id}"; the query is
    // there to serve this step.
    screens.app.payrollService().voidRun(runId);
}

// Runs before the page is built, so the run's page opens on an approved run, where salaries can be
// marked as paid.
void approveRun(ScreenContext& screens, const std::string& runId) {
    screens.app.payrollService().approve(runId);
}

// Rent paid today by hand: the newest entry of the journal, and one that can be reversed.
void postRent(ScreenContext& screens, const std::string&) {
    AccountService& accounts = screens.app.accountService();
    const Money rent = Money::parse("450.00");
    JournalEntryDraft draft;
    // Dated by the clock that the fixture hands to the screens and not by the computer's, so the
    // entry falls on the same day the screens call today.
    draft.date = screens.clock.today();
    draft.memo = "Walked rent";
    // Debit and credit carry the same 450.00, so the entry balances. The road then taps the
    // journal's first row, which has to be this entry.
    draft.lines = {{.accountId = accounts.idByCode("6100"), .debit = rent},
                   {.accountId = accounts.idByCode("1010"), .credit = rent}};
    screens.app.journalService().post(draft);
    screens.app.afterWrite();
}

// A second business, with a file on disk: its removal is over once the file is gone.
void addOtherBusiness(ScreenContext& screens, const std::string&) {
    const BusinessEntry other =
        BusinessEntry::blank("other").copyWith({.name = "Other books", .mode = "offline"});
    screens.app.registry().add(other);
    // Opening for writing creates the file, empty, at the path the registry gives for the entry.
    // The handle closes when the function returns, before the page is built.
    QFile file(QString::fromStdString(screens.app.registry().state().pathOf(other)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

bool otherBusinessGone(ScreenContext& screens) {
    // The path is worked out from a rebuilt entry with the same id and mode, so it can still be
    // asked for after the registry has dropped the business. The name is left out, so this relies
    // on the path not depending on it; otherwise the check would look at a file that was never
    // there and pass at once.
    return !QFile::exists(QString::fromStdString(
        screens.app.registry().state().pathOf(BusinessEntry::blank("other").copyWith({.mode = "offline"}))));
}

// One entry for each dialog, grouped by area. A title is a prefix, so "Edit " with its space
// accepts any name after it. Values typed for saving begin with "Walked" or use an unused code, so
// that the kept query finds the new row and not one the company already had.
std::vector<DialogRoad> roads() {
    using D = Dismiss;
    // Roads that leave `save` out, such as the backup restore, only open and cancel. A kept query
    // on a road that changes or removes records would have nothing new to find, so those rely on
    // the dialog closing.
    return {
        // Accounting.
        {.name = "NewBudget",
         .location = "/accounting?tab=budget",
         .title = "New budget",
         .open = click("New budget"),
         .save = typing({{"Name", "Walked budget"}}),
         .keptQuery = "SELECT id FROM budgets WHERE name = 'Walked budget'"},
        {.name = "NewBudgetByEscape",
         .location = "/accounting?tab=budget",
         .title = "New budget",
         .open = click("New budget"),
         .dismiss = D::escape},
        {.name = "AddAccount",
         .location = "/accounting",
         .title = "Add an account",
         .open = click("Add an account"),
         .save = typing({{"Code", "6990"}, {"Name", "Walked costs"}}),
         .keptQuery = "SELECT id FROM accounts WHERE code = '6990'"},
        {.name = "EditAccount",
         .location = "/accounting",
         .title = "Edit ",
         .open = tapFirstRow(),
         .dismiss = D::escape,
         .save = asItStands},
        {.name = "RecordExpense",
         .location = "/accounting",
         .title = "Record an expense",
         .open = click("Record an expense"),
         .save = picking({{"Amount", "25.00"}})},
        {.name = "RecordIncome",
         .location = "/accounting",
         .title = "Record other income",
         .open = click("Other income"),
         .dismiss = D::escape,
         .save = picking({{"Amount", "25.00"}})},
        {.name = "NewJournalEntry",
         .location = "/accounting?tab=journal",
         .title = "New journal entry",
         .open = click("New journal entry"),
         .save = fillRentEntry,
         .keptQuery = "SELECT id FROM journal_entries WHERE memo = 'Walked rent'"},
        {.name = "JournalEntryDetail",
         .location = "/accounting?tab=journal",
         .title = "JE",
         .open = tapFirstRow(),
         .dismiss = D::escape,
         .save = asItStands},
        {.name = "ReverseJournalEntry",
         .location = "/accounting?tab=journal",
         .title = "Reverse this entry?",
         .open = inDialog("JE", tapFirstRow(), click("Reverse entry")),
         .save = asItStands,
         .prepare = postRent},
        {.name = "AddBankAccount",
         .location = "/accounting?tab=bank",
         .title = "Add a bank account",
         .open = click("Add a bank account"),
         .save = typing({{"Name", "Walked savings"}, {"Balance today", "100.00"}}),
         .keptQuery = "SELECT id FROM bank_accounts WHERE name = 'Walked savings'"},
        {.name = "CloseTheYear",
         .location = "/accounting?tab=year",
         .title = "Close ",
         .open = click("Close this year"),
         .save = asItStands,
         .prepare = addEndedYear},
        // Products and contacts.
        {.name = "AddProduct",
         .location = "/products",
         .title = "Add a product or service",
         .open = click("Add product or service"),
         .save = typing({{"Name", "Walked widget"}, {"Selling price", "12.50"}}),
         .keptQuery = "SELECT id FROM items WHERE name = 'Walked widget'"},
        {.name = "EditProduct",
         .location = "/products",
         .title = "Edit ",
         .open = tapFirstRow(),
         .dismiss = D::escape,
         .save = asItStands},
        {.name = "CountStock",
         .location = "/products",
         .title = "Stock count: ",
         .open = inTab("Stock levels", click("Count")),
         .save = typing({{"How many did you count?", "3"}})},
        {.name = "StockHistory",
         .location = "/products",
         .title = "",
         .open = inTab("Stock levels", click("History")),
         .dismiss = D::escape,
         .save = asItStands},
        {.name = "AddContact",
         .location = "/contacts",
         .title = "Add a contact",
         .open = click("Add contact"),
         .save = typing({{"Name", "Walked customer"}}),
         .keptQuery = "SELECT id FROM contacts WHERE name = 'Walked customer'"},
        {.name = "EditContact",
         .location = "/contacts/{id}",
         .idQuery = customer,
         .title = "Edit contact",
         .open = click("Edit"),
         .dismiss = D::escape,
         .save = asItStands},
        {.name = "ContactReceivesPayment",
         .location = "/contacts/{id}",
         .idQuery = customer,
         .title = "Receive a payment",
         .open = click("Receive payment"),
         .save = typing({{"Amount", "10.00"}})},
        {.name = "ContactIsPaid",
         .location = "/contacts/{id}",
         .idQuery = supplier,
         .title = "Pay a supplier",
         .open = click("Pay supplier"),
         .dismiss = D::escape,
         .save = typing({{"Amount", "10.00"}})},
        // Sales and purchases.
        {.name = "ReceiveAPayment",
         .location = "/sales?tab=receipt",
         .title = "Receive a payment",
         .open = click("Receive payment"),
         .save = picking({{"Amount", "10.00"}})},
        {.name = "PayASupplier",
         .location = "/purchases?tab=payment_out",
         .title = "Pay a supplier",
         .open = click("Pay a supplier"),
         .dismiss = D::escape,
         .save = picking({{"Amount", "10.00"}})},
        {.name = "CancelSupplierPayment",
         .location = "/purchases?tab=payment_out",
         .title = "Cancel this payment?",
         .open = click("Cancel"),
         .save = asItStands},
        {.name = "InvoicePayment",
         .location = "/sales/doc/{id}",
         .idQuery = openInvoice,
         .title = "Receive a payment",
         .open = click("Receive payment"),
         .save = asItStands},
        {.name = "BillPayment",
         .location = "/sales/doc/{id}",
         .idQuery = openBill,
         .title = "Pay a supplier",
         .open = click("Pay this bill"),
         .save = asItStands},
        {.name = "VoidInvoice",
         .location = "/sales/doc/{id}",
         .idQuery = openInvoice,
         .title = "Void ",
         .open = click("Void"),
         .save = asItStands},
        {.name = "CancelReceipt",
         .location = "/sales/doc/{id}",
         .idQuery = liveReceipt,
         .title = "Cancel receipt ",
         .open = click("Cancel receipt"),
         .save = asItStands},
        {.name = "DeleteDraft",
         .location = "/sales/doc/{id}",
         .idQuery = draftDocument,
         .title = "Delete this draft?",
         .open = click("Delete"),
         .save = asItStands},
        // Payroll.
        {.name = "NewPayRun",
         .location = "/payroll",
         .idQuery = calculatedRun,
         .title = "New pay run",
         .open = click("New pay run"),
         .save = asItStands,
         .prepare = cancelRun},
        {.name = "AddEmployee",
         .location = "/payroll",
         .title = "Add an employee",
         .open = inTab("Employees", click("Add an employee")),
         .save = typing(
             {{"First name", "Walked"}, {"Last name", "Worker"}, {"Basic salary (per pay period)", "5000"}}),
         .keptQuery = "SELECT id FROM employees WHERE last_name = 'Worker'"},
        {.name = "EditEmployee",
         .location = "/payroll",
         .title = "Edit ",
         .open = inTab("Employees", tapFirstRow()),
         .dismiss = D::escape,
         .save = asItStands},
        {.name = "NewLeaveRequest",
         .location = "/payroll",
         .title = "New leave request",
         .open = inTab("Leave", click("New leave request")),
         .save = picking()},
        {.name = "AddHours",
         .location = "/payroll",
         .title = "Add hours",
         .open = inTab("Timesheets", click("Add hours")),
         .save = picking()},
        {.name = "PayRemittance",
         .location = "/payroll",
         .title = "Pay ",
         .open = inTab("PAYE & ENPF payments", click("Mark as paid")),
         .save = asItStands},
        {.name = "AddRate",
         .location = "/payroll",
         .title = "Add a rate",
         .open = setupAdd("Tax and pension rates")},
        {.name = "AddEarning",
         .location = "/payroll",
         .title = "Add an allowance or extra pay",
         .open = setupAdd("Allowances and extra pay"),
         .save = typing({{"Name", "Walked allowance"}}),
         .keptQuery = "SELECT id FROM earning_types WHERE name = 'Walked allowance'"},
        {.name = "AddDeduction",
         .location = "/payroll",
         .title = "Add a deduction",
         .open = setupAdd("Deductions"),
         .dismiss = D::escape,
         .save = typing({{"Name", "Walked deduction"}}),
         .keptQuery = "SELECT id FROM deduction_types WHERE name = 'Walked deduction'"},
        {.name = "AddLeaveType",
         .location = "/payroll",
         .title = "Add a leave type",
         .open = setupAdd("Leave types"),
         .save = typing({{"Name", "Walked leave"}, {"Days allowed per year", "5"}}),
         .keptQuery = "SELECT id FROM leave_types WHERE name = 'Walked leave'"},
        {.name = "AddDepartment",
         .location = "/payroll",
         .title = "Add a department",
         .open = setupAdd("Departments"),
         .save = typing({{"Name", "Walked department"}}),
         .keptQuery = "SELECT id FROM departments WHERE name = 'Walked department'"},
        {.name = "RemoveSetupItem",
         .location = "/payroll",
         .title = "Remove this?",
         .open = inTab("Setup & rates", click("Remove")),
         .save = asItStands},
        {.name = "ApprovePayRun",
         .location = "/payroll/run/{id}",
         .idQuery = calculatedRun,
         .title = "Approve this pay run?",
         .open = click("Approve & lock"),
         .save = asItStands},
        {.name = "CancelPayRun",
         .location = "/payroll/run/{id}",
         .idQuery = calculatedRun,
         .title = "Cancel this pay run?",
         .open = click("Cancel pay run"),
         .save = asItStands},
        {.name = "MarkSalariesPaid",
         .location = "/payroll/run/{id}",
         .idQuery = calculatedRun,
         .title = "Mark salaries as paid",
         .open = click("Mark salaries as paid"),
         .save = asItStands,
         .prepare = approveRun},
        {.name = "Payslip",
         .location = "/payroll/run/{id}",
         .idQuery = calculatedRun,
         .title = "Payslip",
         .open = tapFirstRow(),
         .dismiss = D::escape,
         .save = asItStands},
        {.name = "PayslipAllowance",
         .location = "/payroll/run/{id}",
         .idQuery = calculatedRun,
         .title = "Add an allowance or extra pay",
         .open = inPayslip("Add allowance / extra pay"),
         .save = typing({{"Amount", "100.00"}})},
        {.name = "PayslipDeduction",
         .location = "/payroll/run/{id}",
         .idQuery = calculatedRun,
         .title = "Add a deduction",
         .open = inPayslip("Add deduction"),
         .dismiss = D::escape,
         .save = typing({{"Amount", "50.00"}})},
        // Settings.
        {.name = "RestoreBackup",
         .location = "/settings/backup",
         .title = "Replace all current data?",
         .open = steps({click("Choose backup file"), click("Restore")})},
        {.name = "RemoveBusiness",
         .location = "/settings/businesses",
         .title = "Remove",
         .open = click("Remove"),
         .save = asItStands,
         .prepare = addOtherBusiness,
         .finished = otherBusinessGone},
    };
}

// Supplies the page for a road and the open, dismiss and wait steps that the test strings
// together. It adds no state of its own beyond the route table.
class DialogWalkTest : public ScreenFixture, public ::testing::WithParamInterface<DialogRoad> {
protected:
    DialogWalkTest() {
        // The books are open before the test body runs, because `page` queries them for ids
        // straight away.
        openTestCompany();
        // Asked for a file to open, the file dialog answers with one.
        dialogs.openAnswer = {at("books.fhbackup")};
    }

    // The road's page, shown, with the books prepared for it.
    QWidget* page(const DialogRoad& road) {
        // A copy, since the road belongs to the shared parameter list and the id is filled into
        // the text below.
        QString location = road.location;
        std::string id;
        if (road.idQuery) {
            const Rows found = context->localStore().query(road.idQuery);
            // Null reaches the test as "no page at" with the location, where "{id}" is still
            // unreplaced and so points to the query.
            if (found.empty())
                return nullptr;
            id = found.front().value("id", "");
            location.replace("{id}", QString::fromStdString(id));
        }
        // Comes after the id lookup, which it needs, and before the page is built, so that the
        // page reads the books already prepared.
        if (road.prepare)
            road.prepare(screens(), id);
        const RouteLocation at = RouteLocation::parse(location);
        // Kept in the fixture and not in a local, so the routes outlive this call while the page
        // they built is in use.
        routes = appRoutes(screens());
        // The first route whose pattern matches wins, so the order of the table counts. Matching
        // looks at the path alone, while the full location goes to the builder, which is how
        // "?tab=budget" gets to the page.
        for (const Route& route : routes)
            if (const auto params = route.match(at.path))
                return show(route.build(RouteMatch{route.pattern, at, *params}));
        return nullptr;
    }

    // The guarded pointer is taken as soon as the dialog is found. It is null when none appeared
    // in time, and turns null later when the dialog is deleted.
    static QPointer<AppDialog> opened(const DialogRoad& road, QWidget* on) {
        road.open(on);
        return waitForDialog(road.title);
    }

    // Does not wait for the outcome; the caller follows it with `closed`.
    static void dismiss(AppDialog* dialog, Dismiss how) {
        if (how == Dismiss::escape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            press(dialog->cancelButton());
    }

    // Closed and gone: a dialog is deleted once it has closed.
    static bool closed(const QPointer<AppDialog>& dialog) {
        // The parameter refers to the caller's own guarded pointer, so the lambda sees it turn
        // null. The result of the wait is not used, as the pointer itself gives the answer on the
        // next line.
        waitUntil([&] { return !dialog; }, patience);
        return !dialog;
    }

    // Turns a dialog that refused to close into a message: the text of its visible error banner,
    // or "still open" when it shows none. Empty when the dialog has gone after all.
    static std::string failureShown(const QPointer<AppDialog>& dialog) {
        if (!dialog)
            return {};
        for (auto* banner : dialog->findChildren<ErrorBanner*>())
            if (banner->isVisible())
                return banner->text().toStdString();
        return "still open";
    }

    // A road ends with no dialog open (a payslip stays open under the item added to it),
    // so that nothing awaits a dialog that goes with the window.
    void TearDown() override {
        while (AppDialog* left = dialogTitled("")) {
            // Copied first, because the dialog may be deleted by the time the message is needed.
            // The ASSERT also ends the loop when a dialog will not close, which would otherwise be
            // found again for ever.
            const std::string title = left->windowTitle().toStdString();
            QPointer<AppDialog> open(left);
            left->reject();
            ASSERT_TRUE(closed(open)) << title;
        }
        ScreenFixture::TearDown();
    }

    std::vector<Route> routes;
};

TEST_P(DialogWalkTest, OpensAndCancelsTwiceThenSaves) {
    const DialogRoad& road = GetParam();
    // Built once and used for all three openings, so anything a closed dialog leaves behind in the
    // page is still there when the next one opens.
    QWidget* on = page(road);
    ASSERT_NE(on, nullptr) << "no page at " << road.location.toStdString();
    for (int round = 1; round <= 2; ++round) {
        // A fresh pointer for each round, so the second round cannot pass on the first round's
        // dialog.
        QPointer<AppDialog> dialog = opened(road, on);
        ASSERT_TRUE(dialog) << "not opened in round " << round;
        dismiss(dialog, road.dismiss);
        ASSERT_TRUE(closed(dialog)) << "not closed in round " << round;
        settle();
    }
    if (!road.save)
        return;
    QPointer<AppDialog> dialog = opened(road, on);
    ASSERT_TRUE(dialog) << "not opened to save";
    (*road.save)(dialog);
    // Closing is the sign that the save was accepted. A dialog that stays open fails on the next
    // line with whatever its banner says.
    press(dialog->confirmButton());
    ASSERT_TRUE(closed(dialog)) << failureShown(dialog);
    settle();
    // Exactly one row is expected. None means the save did not land, and two would mean it landed
    // twice or that a cancelled opening had written a row as well.
    if (road.keptQuery)
        EXPECT_EQ(context->localStore().query(road.keptQuery).size(), 1u) << road.keptQuery;
    // Polled after the dialog has gone, since the work it checks may still be running then;
    // removing a business counts as over once its file no longer exists.
    if (road.finished)
        EXPECT_TRUE(waitUntil([&] { return road.finished(screens()); }, patience));
}

// The table is built while tests are being registered, before a fixture or company exists. That is
// why roads hold queries and closures instead of ids and widgets. The road's name becomes the last
// part of the test's name, so it has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Screens, DialogWalkTest, ::testing::ValuesIn(roads()),
                         [](const ::testing::TestParamInfo<DialogRoad>& info) { return info.param.name; });

} // namespace
