/*
 * Lists leave requests and lets the user add one or decide on those still pending. A new request
 * loads employees and leave types first, then opens a form whose callbacks write to one shared
 * choice and refresh a hint with the working days and, once known, the days remaining. Saving and
 * deciding both go through the leave service, and the app is told after each success. The click
 * handlers start these coroutines without waiting for them.
 */
#include "features/payroll/presentation/leave_tab.h"

#include "core/data_providers/app_lists.h"
#include "core/data_providers/loaded_list.h"
#include "core/payroll/leave_service.h"
#include "core/providers/app_context.h"
#include "core/utils/clock.h"
#include "features/payroll/domain/payroll_lists.h"
#include "features/payroll/domain/payroll_text.h"
#include "features/payroll/domain/qt_dates.h"
#include "features/payroll/domain/row_text.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/app_dropdown.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/button_accent.h"
#include "shared/widgets/column_of.h"
#include "shared/widgets/date_field.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/provided_table.h"
#include "shared/widgets/search_picker.h"
#include "shared/widgets/side_by_side.h"
#include "shared/widgets/toast.h"
#include "shared/widgets/toast_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

// The state of an open request form, shared by its callbacks and its save action.
struct LeaveChoice {
    std::optional<std::string> employee;
    std::optional<std::string> type;
    QDate from;
    QDate to;
    // Empty until the service has been asked, which takes an employee and a kind of leave; the
    // hint leaves that part out until then.
    std::optional<double> remaining;
};

// The day count is rounded to a whole number, so 4.0 shows as "4 working days". Both dates must be
// set, as they are converted without a check.
QString hintText(const LeaveChoice& choice) {
    const double days = LeaveService::workingDays(qt_dates::toDate(choice.from), qt_dates::toDate(choice.to));
    QString text = QString::number(static_cast<long long>(std::llround(days))) + " working days";
    if (choice.remaining)
        text += "   |   " + payroll_text::daysLeft(*choice.remaining) + " days left this year";
    return text;
}

// Pairs a name to show with the id to save. The result can be empty even when there are employees,
// if none of them is active.
std::vector<std::pair<QString, std::string>> activeEmployees(const Rows& employees) {
    std::vector<std::pair<QString, std::string>> options;
    for (const Row& employee : employees)
        if (row_text::flag(employee, "is_active"))
            options.emplace_back(row_text::employeeName(employee), row_text::id(employee));
    return options;
}

// Real numbers arrive written out, so "5.0" becomes "5" while "2.5" stays as it is.
QString daysCell(QString days) {
    if (days.endsWith(".0"))
        days.chop(2);
    return days;
}

} // namespace

LeaveTab::LeaveTab(ScreenContext& screens, PayrollLists& lists, QWidget* parent)
    : QWidget(parent), _screens(screens), _lists(lists) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    QPushButton* add = actionButton("New leave request", "add");
    connect(add, &QPushButton::clicked, this, [this] { request(); });
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(add);
    layout->addLayout(top);
    std::vector<Col<Row>> columns{
        {"Employee", [](const Row& r) { return cellText(row_text::of(r, "employee_name"), {.bold = true}); }, 3},
        {"Leave", [](const Row& r) { return cellText(row_text::of(r, "type_name")); }, 2},
        {"From", [](const Row& r) { return cellText(fmtDate(row_text::of(r, "start_date"))); }, 2},
        {"To", [](const Row& r) { return cellText(fmtDate(row_text::of(r, "end_date"))); }, 2},
        {"Days", [](const Row& r) { return cellText(daysCell(row_text::of(r, "days")), {.right = true}); }, 1, true},
        {"Status", [](const Row& r) { return cellChip(StatusChip::of(row_text::of(r, "status"))); }, 2},
        {"",
         [this](const Row& r) {
             // Only a pending request can be decided here, so others get an empty cell in place of
             // the buttons.
             if (row_text::of(r, "status") != "pending")
                 return cellText({});
             // Copied out because the buttons are built and clicked later, when the row reference
             // may no longer be valid.
             const std::string id = row_text::id(r);
             return cellWidget(
                 [this, id] {
                     auto* buttons = new QWidget;
                     auto* row = new QHBoxLayout(buttons);
                     row->setContentsMargins(0, 0, 0, 0);
                     QPushButton* approve = actionButton("Approve", {}, "text");
                     QPushButton* decline = accentButton("Decline", {}, "text", AppColors::red);
                     connect(approve, &QPushButton::clicked, this, [this, id] { decide(id, true); });
                     connect(decline, &QPushButton::clicked, this, [this, id] { decide(id, false); });
                     row->addStretch(1);
                     row->addWidget(approve);
                     row->addWidget(decline);
                     return buttons;
                 },
                 true);
         },
         3, true},
    };
    _table = new ProvidedTable(lists.leaveRequests(), std::move(columns), {},
                               new EmptyState("beach_access", "No leave requests", "Record annual, sick and other leave here."));
    layout->addWidget(_table);
}

// Catches errors itself, since the click handler that starts it does not look at the task. A
// failure shows a message and returns before the app is told of a write.
QCoro::Task<> LeaveTab::decide(std::string requestId, bool approve) {
    try {
        _screens.app.leaveService().decide(requestId, approve);
    } catch (const std::exception& error) {
        toast(this, cleanError(error), true);
        co_return;
    }
    _screens.app.afterWrite();
}

QCoro::Task<> LeaveTab::request() {
    // The tab may be destroyed during either wait below. The pointer is therefore checked after
    // each one, before a member is used again.
    QPointer<LeaveTab> self(this);
    const Rows employees = co_await loadedList(_screens.app.lists().employees());
    if (!self)
        co_return;
    const Rows types = co_await loadedList(_lists.leaveTypes());
    if (!self)
        co_return;
    // The test is on active employees, so a business whose staff have all left is also told to add
    // one.
    const auto options = activeEmployees(employees);
    if (options.empty()) {
        toast(this, "Add an employee first.", true);
        co_return;
    }
    if (types.empty()) {
        toast(this, "Add a leave type first under Setup & rates.", true);
        co_return;
    }
    // A local reference, so the step after the dialog closes reaches the app without reading a
    // member of the tab.
    AppContext& app = _screens.app;
    const QDate today = qt_dates::toQDate(_screens.clock.today());
    // Starts with no employee, the first leave type and today as both dates. Taking the first type
    // relies on the check for an empty list above.
    auto choice = std::make_shared<LeaveChoice>(LeaveChoice{{}, row_text::id(types.front()), today, today, {}});
    QLabel* hint = styledLabel(hintText(*choice), TextStyle::bodySmall);
    // Asks nothing until both employee and kind are known. The year is that of the start date, so
    // leave running from December into January is measured against the earlier year.
    auto askRemaining = [&app, choice, hint] {
        if (!choice->employee || !choice->type)
            return;
        choice->remaining = app.leaveService().remaining(*choice->employee, *choice->type, choice->from.year());
        hint->setText(hintText(*choice));
    };
    std::vector<std::pair<QString, std::string>> typeItems;
    for (const Row& type : types)
        typeItems.emplace_back(row_text::of(type, "name"), row_text::id(type));
    auto* picker = new SearchPicker<std::string>("Employee", options, std::nullopt,
                                                 [choice, askRemaining](std::optional<std::string> id) {
                                                     // The picker can hand over no value, which the check
                                                     // in askRemaining and the one in the save action
                                                     // allow for.
                                                     choice->employee = id;
                                                     askRemaining();
                                                 },
                                                 492);
    AppDropdown* kind = appDropdown<std::string>("Kind of leave", choice->type, std::move(typeItems),
                                                 [choice, askRemaining](const std::string& id) {
                                                     choice->type = id;
                                                     askRemaining();
                                                 });
    // Created before the "From" field, whose callback needs it to move the end date.
    auto* to = new DateField("To", today, [choice, hint](std::optional<QDate> d) {
        // A cleared date is ignored and the last one stays in force, so the choice holds a date
        // throughout.
        if (d)
            choice->to = *d;
        hint->setText(hintText(*choice));
    }, false, _screens.clock);
    auto* from = new DateField("From", today, [choice, hint, to](std::optional<QDate> d) {
        if (!d)
            return;
        choice->from = *d;
        // A start after the end pulls the end along: with the 10th to the 12th chosen, a start on
        // the 15th gives the 15th to the 15th. The choice and the field are both updated, so what
        // is shown matches what will be saved.
        if (choice->from > choice->to) {
            choice->to = choice->from;
            to->setValue(choice->to);
        }
        hint->setText(hintText(*choice));
    }, false, _screens.clock);
    AppField* reason = appField("Reason (optional)");
    QWidget* content = columnOf({picker, kind, sideBySide({from, to}), hint, reason});
    SaveAction save = [&app, choice, reason]() -> QCoro::Task<void> {
        // No employee is preselected, so this can happen. Throwing here ends the save before the
        // service is called.
        if (!choice->employee || !choice->type)
            throw std::runtime_error("Choose the employee and the kind of leave.");
        // A reason of blanks only is passed on as no value.
        const QString why = reason->text().trimmed();
        app.leaveService().request(*choice->employee, *choice->type, qt_dates::toDate(choice->from),
                                   qt_dates::toDate(choice->to),
                                   why.isEmpty() ? std::nullopt : std::optional(why.toStdString()));
        co_return;
    };
    FormDialogOptions dialogOptions;
    // Runs only when the dialog reports a save; closing it otherwise leaves the lists alone.
    if (co_await showFormDialog(this, "New leave request", content, std::move(save), std::move(dialogOptions)))
        app.afterWrite();
}
