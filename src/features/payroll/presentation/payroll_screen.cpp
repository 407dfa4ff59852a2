/*
 * Hosts the payroll page and switches between its sections. The current section id decides both
 * which button the header offers and which widget fills the content, so a switch builds both anew
 * while the tabs stay. All sections share one set of payroll lists owned by the page. Creating a
 * run is also driven from here: it checks for employees, asks for the dates, stores the run and
 * then goes to the run's own page.
 */
#include "features/payroll/presentation/payroll_screen.h"

#include "core/data_providers/app_lists.h"
#include "core/data_providers/loaded_list.h"
#include "core/providers/app_context.h"
#include "features/payroll/domain/proposed_period.h"
#include "features/payroll/domain/qt_dates.h"
#include "features/payroll/domain/row_text.h"
#include "features/payroll/presentation/employee_dialog.h"
#include "features/payroll/presentation/employees_tab.h"
#include "features/payroll/presentation/leave_tab.h"
#include "features/payroll/presentation/remittances_tab.h"
#include "features/payroll/presentation/timesheets_tab.h"
#include "features/payroll/presentation/pay_runs_tab.h"
#include "features/payroll/presentation/payroll_setup.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/button_accent.h"
#include "shared/widgets/column_of.h"
#include "shared/widgets/date_field.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/scrolling_page.h"
#include "shared/widgets/section_tabs.h"
#include "shared/widgets/side_by_side.h"
#include "shared/widgets/tab_order.h"
#include "shared/widgets/toast.h"
#include "shared/widgets/toast_area.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// The middle value of each entry is the id that buildHeader() and buildSection() compare with. An
// id added here without a branch in buildSection() would show the pay runs.
std::vector<SectionTab> sections() {
    return {{"payments", "runs", "Pay runs"},
            {"groups", "employees", "Employees"},
            {"beach_access", "leave", "Leave"},
            {"schedule", "time", "Timesheets"},
            {"account_balance", "remit", "PAYE & ENPF payments"},
            {"tune", "setup", "Setup & rates"}};
}

// False for an empty list as well as for one in which nobody is active.
bool anyActive(const Rows& employees) {
    return std::any_of(employees.begin(), employees.end(),
                       [](const Row& e) { return row_text::flag(e, "is_active"); });
}

} // namespace

PayrollScreen::PayrollScreen(ScreenContext& screens, QWidget* parent)
    : QWidget(parent), _screens(screens), _lists(screens.app) {
    _column = scrollingColumn(this);
    // The header and the section are both built from _section, whose initial value "runs" makes
    // the pay runs the opening page.
    _header = buildHeader();
    _column->addWidget(_header);
    _tabs = new SectionTabs(sections(), _section, [this](const QString& id) { selectSection(id); });
    _column->addWidget(_tabs);
    _column->addSpacing(18);
    _content = buildSection();
    _column->addWidget(_content);
    _column->addStretch(1);
    keepTabOrderOf(this, {_header, _tabs, _content});
}

void PayrollScreen::selectSection(const QString& id) {
    // Has to come first, since buildHeader() and buildSection() read it.
    _section = id;
    _tabs->setSelected(id);
    QWidget* header = buildHeader();
    // The layout hands back the old widgets' items, and with them the duty to delete them.
    delete _column->replaceWidget(_header, header);
    // The call may have come from a button in this very header, as when newRun() sends the user to
    // the employees, so it is deleted only once control is back in the event loop.
    _header->deleteLater();
    _header = header;
    QWidget* content = buildSection();
    delete _column->replaceWidget(_content, content);
    _content->deleteLater();
    _content = content;
    // Tab follows the page as drawn: the header built anew still comes first.
    keepTabOrderOf(this, {_header, _tabs, _content});
}

QWidget* PayrollScreen::buildHeader() {
    QList<QWidget*> actions;
    if (_section == "employees") {
        QPushButton* add = actionButton("Add an employee", "person_add");
        connect(add, &QPushButton::clicked, this, [this] { openEmployee(std::nullopt); });
        actions.append(add);
    } else if (_section == "runs") {
        QPushButton* add = accentButton("New pay run", "add", "filled", AppColors::pink);
        // The returned task is dropped, yet the coroutine carries on after its first await. That
        // is why newRun() watches for the end of the screen itself.
        connect(add, &QPushButton::clicked, this, [this] { newRun(); });
        actions.append(add);
    }
    return new PageHeader("Payroll", "Pay your team and keep PAYE and ENPF in order.", actions);
}

// Gives a new widget on each call, so whatever a section held only in its widgets is lost on a
// switch. The id "runs" has no branch of its own and falls through to the last line, as would an
// unknown id.
QWidget* PayrollScreen::buildSection() {
    if (_section == "employees")
        return new EmployeesTab(_screens, _lists, [this](std::optional<Row> e) { openEmployee(std::move(e)); });
    if (_section == "setup")
        return new PayrollSetup(_screens, _lists);
    if (_section == "leave")
        return new LeaveTab(_screens, _lists);
    if (_section == "time")
        return new TimesheetsTab(_screens, _lists);
    if (_section == "remit")
        return new RemittancesTab(_screens, _lists);
    return new PayRunsTab(_screens, _lists);
}

QCoro::Task<> PayrollScreen::openEmployee(std::optional<Row> existing) {
    co_await showEmployeeDialog(this, _screens, _lists, std::move(existing));
}

QCoro::Task<> PayrollScreen::newRun() {
    QPointer<PayrollScreen> self(this);
    const Rows employees = co_await loadedList(_screens.app.lists().employees());
    if (!self)
        co_return;
    // Inactive employees do not count: with two on file and both inactive, the user still gets the
    // message and lands on the Employees tab, where the header has the button to add one.
    if (!anyActive(employees)) {
        toast(this, "Add at least one employee first.", true);
        selectSection("employees");
        co_return;
    }
    // The date fields write into this object and the save step reads it, so they share ownership.
    // It opens with the period proposed for today's month.
    auto period = std::make_shared<ProposedPeriod>(ProposedPeriod::monthOf(qt_dates::toQDate(_screens.clock.today())));
    // The pointer to member tells a field which of the three dates it sets, so one helper serves
    // them all. Emptying a field leaves the earlier date in place.
    auto dateField = [this](const QString& label, QDate value, QDate ProposedPeriod::*member,
                            std::shared_ptr<ProposedPeriod> target) {
        return new DateField(label, value, [target, member](std::optional<QDate> d) {
            if (d)
                (*target).*member = *d;
        }, false, _screens.clock);
    };
    QWidget* content = columnOf(
        {sideBySide({dateField("Period starts", period->start, &ProposedPeriod::start, period),
                                 dateField("Period ends", period->end, &ProposedPeriod::end, period)}),
         dateField("Pay date", period->payDate, &ProposedPeriod::payDate, period)});
    // The save step returns no value, so the new run's id leaves it through this string. It is
    // filled only after createRun() has succeeded and is read only after the dialog reports a
    // save.
    auto runId = std::make_shared<std::string>();
    AppContext& app = _screens.app;
    SaveAction save = [&app, period, runId]() -> QCoro::Task<void> {
        const Row run = app.payrollService().createRun(qt_dates::toDate(period->start), qt_dates::toDate(period->end),
                                                       qt_dates::toDate(period->payDate));
        *runId = row_text::id(run);
        co_return;
    };
    FormDialogOptions options{.accent = AppColors::pink, .saveLabel = "Create pay run"};
    const bool saved = co_await showFormDialog(this, "New pay run", content, std::move(save), std::move(options));
    if (!saved)
        co_return;
    // The run exists now whether or not the page is still open, so the write is announced through
    // the app first; only the move to the run's page depends on self.
    app.afterWrite();
    if (self)
        _screens.go("/payroll/run/" + QString::fromStdString(*runId));
}
