/*
 * Shows one pay run and moves it through its states. Data comes in through load(), and display()
 * then swaps the whole body for a spinner, an error or the built run, whose buttons depend on the
 * run's status. Working out, approving and cancelling go through runAction(), while markPaid()
 * writes from its dialog's save step; both paths end in afterWrite() when the write succeeds. The
 * actions do not alter the built widgets themselves: a change of data version or business reloads
 * _detail, and its subscription draws the run anew.
 */
#include "features/payroll/presentation/pay_run_screen.h"

#include "core/data_providers/app_lists.h"
#include "core/data_providers/loaded_list.h"
#include "core/providers/app_context.h"
#include "features/payroll/domain/payroll_text.h"
#include "features/payroll/domain/qt_dates.h"
#include "features/payroll/domain/row_text.h"
#include "features/payroll/presentation/pay_run_figures.h"
#include "features/payroll/presentation/payslip_dialog.h"
#include "core/export/file_export.h"
#include "core/utils/clock.h"
#include "shared/screen_context.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/async_state.h"
#include <QLabel>
#include "shared/theme/app_colors.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/app_dropdown.h"
#include "shared/widgets/app_table.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/button_accent.h"
#include "shared/widgets/button_text.h"
#include "shared/widgets/column_of.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/date_field.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/flow_layout.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/scrolling_page.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/status_heading.h"
#include "shared/widgets/toast.h"
#include "shared/widgets/toast_area.h"
#include "shared/widgets/window_resize_watcher.h"

#include <QHBoxLayout>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Equal stretches on both sides hold the widget in the middle, and the holder's layout makes the
// holder its parent.
QWidget* centred(QWidget* widget) {
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->addStretch(1);
    layout->addWidget(widget);
    layout->addStretch(1);
    return holder;
}

// Picks the account the dialog proposes: the first with the subtype "bank", else the first of the
// list, or nothing when the list is empty. Given a cash account followed by two bank accounts, it
// is the first of the two bank accounts.
std::optional<std::string> proposedAccount(const Rows& accounts) {
    for (const Row& account : accounts)
        if (row_text::of(account, "subtype") == "bank")
            return row_text::id(account);
    if (accounts.empty())
        return std::nullopt;
    return row_text::id(accounts.front());
}

} // namespace

// The loader given to _detail reads _screens and _runId, so both must stay declared ahead of it in
// the class. The signal connections hang on the member _watcher, not on the screen, so they end
// while the members are torn down and before the QWidget base goes.
PayRunScreen::PayRunScreen(ScreenContext& screens, QString runId, QWidget* parent)
    : QWidget(parent), _screens(screens), _runId(runId.toStdString()), _lists(screens.app),
      _detail([this] { return load(); }) {
    _column = scrollingColumn(this);
    // This stretch stays last and keeps the body at the top; display() puts the first body in at
    // index 0, ahead of it.
    _column->addStretch(1);
    QObject::connect(&_screens.app.dataVersion(), &DataVersion::changed, &_watcher, [this] { _detail.reload(); });
    QObject::connect(&_screens.app, &AppContext::businessChanged, &_watcher, [this] { _detail.reload(); });
    _subscription = _detail.subscribe([this](const AsyncValue<PayRunDetail>& value) { display(value); });
    // Draws the value held right now, so that there is a body before the next change arrives.
    display(_detail.value());
}

PayRunDetail PayRunScreen::load() {
    PayRunDetail detail;
    // Payslips are read only for a run that was found. Without one the detail still counts as
    // loaded, and display() tells the user that the run no longer exists.
    detail.run = _screens.app.localStore().find("pay_runs", _runId);
    if (detail.run)
        detail.payslips = _screens.app.payrollService().payslips(_runId);
    return detail;
}

void PayRunScreen::display(const AsyncValue<PayRunDetail>& value) {
    // The old pointer leads into the body about to be replaced. Only buildActions() sets it again,
    // so it stays null for a spinner or an error, and the focus step below relies on that.
    _actions = nullptr;
    QWidget* body;
    // The order of the tests matters: loading wins over any data still held, then a value without
    // data shows its error text, and only then may the run inside the data be looked at.
    if (value.isLoading())
        body = centred(new Spinner);
    else if (!value.data)
        body = errorStateBanner(QString::fromStdString(value.errorText));
    else if (!value.data->run)
        body = new ErrorBanner("This pay run no longer exists.");
    else
        body = buildRun(*value.data);
    // This has to be read while the old body is still in place. The focus may be moved only when
    // no widget has it or when it sits inside the old body; if the user has gone elsewhere in the
    // window, it is left there.
    const QWidget* focused = QApplication::focusWidget();
    const bool focusGoes = !focused || (_body && _body->isAncestorOf(focused));
    if (_body) {
        // The layout hands back the old widget's item, and with it the duty to delete it.
        delete _column->replaceWidget(_body, body);
        // Deletion waits for the event loop, because this redraw may have been set off by a click
        // on a button inside the old body whose handler has not returned yet.
        _body->deleteLater();
    } else {
        _column->insertWidget(0, body);
    }
    _body = body;
    // A wish for the focus outlasts spinner and error bodies, which have no actions. The first
    // body with actions uses it up, even when the focus was left where it was, so that a later
    // redraw cannot pull the focus away.
    if (_actions && !_nextFocus.isEmpty()) {
        if (focusGoes)
            focusNextStep();
        _nextFocus.clear();
    }
}

// After an action the focus goes to the step that follows it, else to the first action
// the run now offers, rather than nowhere with the buttons the action took away.
void PayRunScreen::focusNextStep() {
    const QList<QPushButton*> buttons = _actions ? _actions->findChildren<QPushButton*>() : QList<QPushButton*>();
    if (buttons.isEmpty())
        return;
    // The first button is the fallback. A match goes by the text shown, so the name handed to
    // runAction() must be the same as the label in buildActions(); after a change of label on one
    // side only, the focus would land on the first button instead.
    QPushButton* next = buttons.front();
    for (QPushButton* button : buttons)
        if (shownText(button) == _nextFocus)
            next = button;
    next->setFocus(Qt::OtherFocusReason);
}

QWidget* PayRunScreen::buildRun(const PayRunDetail& detail) {
    const Row& run = *detail.run;
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(0);
    column->addWidget(buildHeader(run));
    column->addSpacing(16);
    column->addWidget(buildActions(detail));
    column->addSpacing(18);
    column->addWidget(new PayRunFigures(run, _screens.app.currencyFormat()));
    column->addSpacing(18);
    // A draft has no pay worked out yet and gets a hint in place of the table. Every other status
    // gets the table, whose empty state covers a run without payslips.
    if (row_text::of(run, "status") == "draft")
        column->addWidget(new InfoBanner("Click \"Work out the pay\" to create a payslip for every working employee.",
                                         AppColors::sky, "info"));
    else
        column->addWidget(buildPayslips(detail));
    return page;
}

// On a phone the period moves under the title, which then fits beside the chip.
QWidget* PayRunScreen::buildHeader(const Row& run) {
    const QString period = payroll_text::period(run);
    auto* heading = new StatusHeading("Pay run: " + period, TextStyle::headlineMedium,
                                      StatusChip::of(row_text::of(run, "status")), [this] { _screens.go("/payroll"); });
    // Carries the period only on a phone; on wider windows it is hidden, as the title then names
    // the period itself.
    auto* periodLine = new ElidedLabel(period);
    setTextStyle(periodLine, TextStyle::titleMedium);
    QWidget* header = columnOf({heading, periodLine}, 4);
    auto adapt = [header, heading, periodLine, period] {
        const bool phone = Breakpoints::isPhone(header);
        heading->titleLabel()->setFullText(phone ? "Pay run" : "Pay run: " + period);
        periodLine->setVisible(phone);
    };
    // Called once by hand so that the header is right before any resize, then handed to the
    // watcher for the later ones.
    adapt();
    new WindowResizeWatcher(header, adapt);
    return header;
}

// Offers what the status allows. A calculated run with payslips gets Recalculate, Approve & lock,
// the two schedules and Cancel pay run, in that order; a paid run with payslips keeps only the
// schedules. The labels double as focus targets for runAction().
QWidget* PayRunScreen::buildActions(const PayRunDetail& detail) {
    const QString status = row_text::of(*detail.run, "status");
    auto* actions = new QWidget;
    _actions = actions;
    auto* flow = new FlowLayout(actions, 10, 10);
    flow->setContentsMargins(0, 0, 0, 0);
    auto add = [&](QPushButton* button, std::function<void()> onClick) {
        connect(button, &QPushButton::clicked, this, std::move(onClick));
        flow->addWidget(button);
    };
    if (status == "draft" || status == "calculated")
        add(accentButton(status == "draft" ? "Work out the pay" : "Recalculate", "calculate", "filled",
                         AppColors::pink),
            [this] { workOut(); });
    if (status == "calculated")
        add(accentButton("Approve & lock", "check_circle", "filled", AppColors::green), [this] { approve(); });
    if (status == "approved")
        add(accentButton("Mark salaries as paid", "payments", "filled", AppColors::green), [this] { markPaid(); });
    // The schedules depend on there being payslips and not on the status, so they can still be
    // saved after the run is paid.
    if (!detail.payslips.empty()) {
        add(actionButton("PAYE schedule (CSV)", "table_chart", "outlined"), [this] { saveSchedule(true); });
        add(actionButton("ENPF schedule (CSV)", "table_chart", "outlined"), [this] { saveSchedule(false); });
    }
    if (status != "paid" && status != "void")
        add(accentButton("Cancel pay run", "block", "text", AppColors::red), [this] { cancelRun(); });
    return actions;
}

QWidget* PayRunScreen::buildPayslips(const PayRunDetail& detail) {
    AppContext& app = _screens.app;
    // Makes the cell builder for one amount column. The builder runs after this method has
    // returned, so it holds the app itself by reference and the column name as a bare pointer,
    // which suits string literals but not a temporary string's buffer.
    auto money = [&app](const char* column, bool bold = false) {
        return [&app, column, bold](const Row& slip) {
            const std::string amount = row_text::of(slip, column).toStdString();
            return cellText(QString::fromStdString(app.currencyFormat().formatString(amount)),
                            {.bold = bold, .right = true});
        };
    };
    std::vector<Col<Row>> columns{
        {"Employee",
         [](const Row& slip) {
             return cellText(row_text::of(slip, "employee_no") + "  " + row_text::employeeName(slip), {.bold = true});
         },
         4},
        {"Gross", money("gross"), 2, true},
        {"PAYE", money("paye"), 2, true},
        {"ENPF", money("enpf_employee"), 2, true},
        {"Other", money("other_deductions"), 2, true},
        {"Net pay", money("net_pay", true), 2, true},
    };
    auto* empty = new EmptyState("receipt", "No payslips", "No employees were working in this period.");
    auto* table = new AppTable<Row>(std::move(columns), detail.payslips,
                                    [this](const Row& slip) { openPayslip(row_text::id(slip)); }, empty);
    table->setFitToRows(true);
    return table;
}

QCoro::Task<> PayRunScreen::runAction(std::function<void()> action, QString done, QString next) {
    QPointer<PayRunScreen> self(this);
    // Set before the action, since the redraw that uses it may come while the action or
    // afterWrite() is still running.
    _nextFocus = next;
    try {
        action();
    } catch (const std::exception& error) {
        // A failed action leads to no next step, so the wish is dropped before some unrelated
        // redraw can act on it.
        _nextFocus.clear();
        if (self)
            toast(this, cleanError(error), true);
        co_return;
    }
    // Reached only when the action did not throw. Listeners may close the screen during this call,
    // hence the check of self before the toast. An empty done text means no toast.
    _screens.app.afterWrite();
    if (self && !done.isEmpty())
        toast(this, done);
}

// Serves both "Work out the pay" and "Recalculate". The callable holds the app and a copy of the
// id rather than the screen.
QCoro::Task<> PayRunScreen::workOut() {
    AppContext& app = _screens.app;
    const std::string id = _runId;
    std::function<void()> calculate = [&app, id] { app.payrollService().calculate(id); };
    const QString done = "Pay worked out.";
    co_await runAction(std::move(calculate), done, "Approve & lock");
}

QCoro::Task<> PayRunScreen::approve() {
    QPointer<PayRunScreen> self(this);
    const bool yes = co_await confirmDialog(
        this, "Approve",
        "This posts the salaries, PAYE and ENPF to your books and locks the payslips. PAYE and ENPF amounts will "
        "then show under \"PAYE & ENPF payments\".",
        "Approve this pay run?");
    // The screen can be destroyed while the question is open, so self is tested before any member
    // is used again.
    if (!yes || !self)
        co_return;
    AppContext& app = _screens.app;
    const std::string id = _runId;
    std::function<void()> approving = [&app, id] { app.payrollService().approve(id); };
    const QString done = "Approved and posted to your books.";
    // The last argument repeats the label that buildActions() gives the button of an approved run.
    co_await runAction(std::move(approving), done, "Mark salaries as paid");
}

QCoro::Task<> PayRunScreen::cancelRun() {
    QPointer<PayRunScreen> self(this);
    // Taken from the run on screen before the dialog opens, as it shapes the question. For a draft
    // or calculated run the message is just "The payslips are removed."; an approved one adds that
    // the book entries are reversed.
    const bool approved = detail().data && detail().data->run &&
                          row_text::of(*detail().data->run, "status") == "approved";
    const QString message = QString("The payslips are removed") +
                            (approved ? " and the entries in your books are reversed" : "") + ".";
    const bool yes = co_await confirmDialog(this, "Cancel pay run", message, "Cancel this pay run?", true);
    if (!yes || !self)
        co_return;
    AppContext& app = _screens.app;
    const std::string id = _runId;
    std::function<void()> cancelling = [&app, id] { app.payrollService().voidRun(id); };
    // An empty text makes runAction() skip its success toast, and without a third argument no
    // button is named for the focus.
    const QString noText;
    co_await runAction(std::move(cancelling), noText);
    if (self)
        _screens.go("/payroll");
}

QCoro::Task<> PayRunScreen::markPaid() {
    QPointer<PayRunScreen> self(this);
    // The list may still have to load, and the user may leave the page meanwhile, so self is
    // tested before the dialog is built.
    const Rows accounts = co_await loadedList(_screens.app.lists().cashAccounts());
    if (!self)
        co_return;
    struct Choice {
        QDate paidOn;
        std::optional<std::string> account;
    };
    // Shared between the form fields, which write to it, and the save step, which reads it. It
    // starts with today's date and the proposed account, so the form can be saved as it opens when
    // there is an account.
    auto choice = std::make_shared<Choice>(Choice{qt_dates::toQDate(_screens.clock.today()), proposedAccount(accounts)});
    std::vector<std::pair<QString, std::string>> items;
    for (const Row& account : accounts)
        items.emplace_back(row_text::of(account, "code") + "  " + row_text::of(account, "name"), row_text::id(account));
    // An emptied date field is ignored, so paidOn keeps the last date that was entered.
    QWidget* content = columnOf(
        {new DateField("Date paid", choice->paidOn, [choice](std::optional<QDate> d) { if (d) choice->paidOn = *d; },
                       false, _screens.clock),
         appDropdown<std::string>("Paid from", choice->account, std::move(items),
                                  [choice](const std::string& id) { choice->account = id; })});
    AppContext& app = _screens.app;
    const std::string id = _runId;
    SaveAction save = [&app, id, choice]() -> QCoro::Task<void> {
        // With no accounts at all the choice stays empty; throwing here stops the save before the
        // service is called.
        if (!choice->account)
            throw std::runtime_error("Choose where the salaries were paid from.");
        app.payrollService().markPaid(id, qt_dates::toDate(choice->paidOn), *choice->account);
        // Nothing is awaited in this step, but SaveAction has to return a task, and co_return is
        // what makes the lambda a coroutine.
        co_return;
    };
    FormDialogOptions options;
    // Uses the reference taken before the dialog and no member of the screen, so the write is
    // announced even if the screen was closed meanwhile.
    if (co_await showFormDialog(this, "Mark salaries as paid", content, std::move(save), std::move(options)))
        app.afterWrite();
}

QCoro::Task<> PayRunScreen::saveSchedule(bool paye) {
    QPointer<PayRunScreen> self(this);
    // The file is named after the run's period, so without a loaded run there is nothing to save.
    if (!detail().data || !detail().data->run)
        co_return;
    const QString period = payroll_text::period(*detail().data->run);
    std::string text;
    // The text is built before the first await, so the screen still exists here and the toast
    // needs no check. The later try block spans an await, and its toast does.
    try {
        text = paye ? _screens.app.payrollService().payeScheduleCsv(_runId)
                    : _screens.app.payrollService().enpfScheduleCsv(_runId);
    } catch (const std::exception& error) {
        toast(this, cleanError(error), true);
        co_return;
    }
    const std::string name =
        payroll_text::safeFileName(((paye ? "PAYE schedule " : "ENPF schedule ") + period + ".csv").toStdString());
    try {
        const QPointer<QObject> context(self.data());
        co_await _screens.files.saveText(context, name, std::move(text));
    } catch (const std::exception& error) {
        if (self)
            toast(this, cleanError(error), true);
    }
}

// The id is taken by value because the coroutine may outlive the table row whose tap supplied it.
QCoro::Task<> PayRunScreen::openPayslip(std::string payslipId) {
    co_await showPayslipDialog(this, _screens, _lists, _runId, std::move(payslipId));
}
