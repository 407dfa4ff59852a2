/*
 * Shows the recorded hours in a table and lets the user add, approve and delete entries. The table
 * draws on the shared timesheet list, and its last column holds the buttons that start `approve`
 * and `remove` with the row's id. `add` waits for the employee list, opens a dialog and checks the
 * input in the save action; a new entry starts as a draft. Each successful write is followed by
 * the app's after-write step, while a failed approval or deletion ends in a toast.
 */
#include "features/payroll/presentation/timesheets_tab.h"

#include "core/data_providers/app_lists.h"
#include "core/data_providers/loaded_list.h"
#include "core/payroll/real_text.h"
#include "core/providers/app_context.h"
#include "core/utils/clock.h"
#include "features/payroll/domain/payroll_lists.h"
#include "features/payroll/domain/payroll_text.h"
#include "features/payroll/domain/qt_dates.h"
#include "features/payroll/domain/row_text.h"
#include "features/payroll/domain/timesheet_day.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/column_of.h"
#include "shared/widgets/date_field.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/provided_table.h"
#include "shared/widgets/search_picker.h"
#include "shared/widgets/side_by_side.h"
#include "shared/widgets/toast.h"
#include "shared/widgets/toast_area.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace {

// Hours from 0 to 24 inclusive, else none.
std::optional<double> hoursIn(const QString& text) {
    // Both ends pass: 0 and 24 are accepted, while 24.5 or text that is not a plain number gives
    // none. The test for a value comes first because an empty optional must not be dereferenced.
    const std::optional<double> hours = payroll_text::plainDecimal(text);
    return hours && *hours >= 0 && *hours <= 24 ? hours : std::nullopt;
}

} // namespace

TimesheetsTab::TimesheetsTab(ScreenContext& screens, PayrollLists& lists, QWidget* parent)
    : QWidget(parent), _screens(screens) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    // The stretch of 1 gives the banner the spare width, so the button beside it keeps its own
    // size.
    top->addWidget(new InfoBanner(
                       "Hours are kept here for your records. To pay overtime, add it as an allowance on the pay run.",
                       AppColors::sky, "info"),
                   1);
    QPushButton* addHours = actionButton("Add hours", "add");
    // With `this` as context, the connection ends with the tab. The task is not awaited here; the
    // coroutine carries on by itself.
    connect(addHours, &QPushButton::clicked, this, [this] { add(); });
    top->addWidget(addHours);
    layout->addLayout(top);
    std::vector<Col<Row>> columns{
        {"Date", [](const Row& r) { return cellText(fmtDate(row_text::of(r, "work_date")), {.bold = true}); }, 2},
        {"Employee", [](const Row& r) { return cellText(row_text::of(r, "employee_name")); }, 3},
        {"Hours", [](const Row& r) { return cellText(row_text::of(r, "hours"), {.right = true}); }, 1, true},
        {"Overtime", [](const Row& r) { return cellText(row_text::of(r, "overtime_hours"), {.right = true}); }, 1, true},
        {"Notes", [](const Row& r) { return cellText(row_text::of(r, "notes")); }, 3},
        {"Status",
         [](const Row& r) {
             // Any status other than "approved" is shown as a draft, an empty one included.
             return cellChip(StatusChip::of(row_text::of(r, "status") == "approved" ? "approved" : "draft"));
         },
         2},
        {"",
         [this](const Row& r) {
             // Copied out of the row, because the builder and the click handlers below run later
             // and must not depend on the reference `r`.
             const std::string id = row_text::id(r);
             const bool approved = row_text::of(r, "status") == "approved";
             return cellWidget(
                 [this, id, approved] {
                     auto* buttons = new QWidget;
                     auto* row = new QHBoxLayout(buttons);
                     row->setContentsMargins(0, 0, 0, 0);
                     row->addStretch(1);
                     // An approved entry loses this button but can still be deleted.
                     if (!approved) {
                         QPushButton* approve = actionButton("Approve", {}, "text");
                         // `this->` is needed: the local button `approve` hides the method of the
                         // same name, as `remove` does below.
                         connect(approve, &QPushButton::clicked, this, [this, id] { this->approve(id); });
                         row->addWidget(approve);
                     }
                     QPushButton* remove = iconButton("delete", "Delete");
                     remove->setProperty("danger", true); // not pressed by Return on the row
                     connect(remove, &QPushButton::clicked, this, [this, id] { this->remove(id); });
                     row->addWidget(remove);
                     return buttons;
                 },
                 true);
         },
         3, true},
    };
    // The cell callbacks hold `this`, so the table must not outlive the tab. Adding it to the
    // tab's layout makes it a child that is deleted with the tab.
    _table = new ProvidedTable(lists.timesheets(), std::move(columns), {},
                               new EmptyState("schedule", "No hours recorded"));
    layout->addWidget(_table);
}

// Passes just the id and the new status to the store, so the hours and notes are not restated. On
// an exception it returns before the after-write step.
QCoro::Task<> TimesheetsTab::approve(std::string id) {
    try {
        _screens.app.localStore().save("timesheets", {{"id", id}, {"status", "approved"}}, {.audit = false});
    } catch (const std::exception& error) {
        toast(this, cleanError(error), true);
        co_return;
    }
    _screens.app.afterWrite();
}

// Works like `approve`, but marks the entry as deleted through the store's soft delete. There is
// no question to the user at this point.
QCoro::Task<> TimesheetsTab::remove(std::string id) {
    try {
        _screens.app.localStore().softDelete("timesheets", id);
    } catch (const std::exception& error) {
        toast(this, cleanError(error), true);
        co_return;
    }
    _screens.app.afterWrite();
}

QCoro::Task<> TimesheetsTab::add() {
    // The tab can be destroyed while the employee list loads. The pointer then turns null, and the
    // check after the wait returns before a member is touched.
    QPointer<TimesheetsTab> self(this);
    const Rows employees = co_await loadedList(_screens.app.lists().employees());
    if (!self)
        co_return;
    std::vector<std::pair<QString, std::string>> options;
    // Inactive employees are left out, so new hours cannot be recorded for them here.
    for (const Row& employee : employees)
        if (row_text::flag(employee, "is_active"))
            options.emplace_back(row_text::employeeName(employee), row_text::id(employee));
    // Besides telling the user, this guards `options.front()` below, which needs at least one
    // entry.
    if (options.empty()) {
        toast(this, "Add an employee first.", true);
        co_return;
    }
    struct Hours {
        std::optional<std::string> employee;
        QDate day;
    };
    // Starts with the first active employee and today. It is shared because the picker, the date
    // field and the save action all use it after this statement.
    auto chosen = std::make_shared<Hours>(Hours{options.front().second, qt_dates::toQDate(_screens.clock.today())});
    auto* picker = new SearchPicker<std::string>("Employee", options, chosen->employee,
                                                 [chosen](std::optional<std::string> id) { chosen->employee = id; }, 492);
    // Clearing the date keeps the last chosen day, so `day` always has a value to save. The picker
    // differs: it can hand over none, which the save action refuses.
    auto* day = new DateField("Day", chosen->day, [chosen](std::optional<QDate> d) { if (d) chosen->day = *d; }, false,
                              _screens.clock);
    AppField* hours = appField("Hours worked", {.text = "8", .keyboard = Keyboard::decimal});
    AppField* overtime = appField("Overtime hours", {.hint = "0", .keyboard = Keyboard::decimal});
    AppField* notes = appField("Notes (optional)");
    QWidget* content = columnOf({picker, sideBySideStackedOnPhone({day, hours, overtime}), notes});
    AppContext& app = _screens.app;
    // The fields are read when the save runs. Each failed check throws before the write, so an
    // entry is stored complete or not at all.
    SaveAction save = [&app, chosen, hours, overtime, notes]() -> QCoro::Task<void> {
        if (!chosen->employee)
            throw std::runtime_error("Choose an employee.");
        const std::optional<double> worked = hoursIn(hours->text());
        if (!worked)
            throw std::runtime_error("Hours must be between 0 and 24.");
        const QString extraText = overtime->text().trimmed();
        // Blank overtime counts as 0, whereas the hours worked get no such default.
        const std::optional<double> extra = hoursIn(extraText.isEmpty() ? "0" : extraText);
        if (!extra)
            throw std::runtime_error("Overtime must be between 0 and 24.");
        // The same ISO text serves the lookup and the saved row, so the lookup finds earlier
        // entries for that day.
        const std::string workDate = isoDate(chosen->day).toStdString();
        const Rows sameDay = app.localStore().list(
            "timesheets", {.where = "employee_id = ? AND work_date = ?", .args = {*chosen->employee, workDate}});
        // Gets the entries already stored for this employee and day along with the new hours, so
        // the day can be judged as a whole.
        if (const std::optional<QString> problem = timesheet_day::problem(*worked, *extra, sameDay, chosen->day))
            throw std::runtime_error(problem->toStdString());
        const QString note = notes->text().trimmed();
        // No id is given, since this is a new entry. A blank note is saved as a default
        // `SqlValue`, not as empty text.
        app.localStore().save("timesheets", {{"employee_id", *chosen->employee},
                                             {"work_date", workDate},
                                             {"hours", real_text::format(*worked)},
                                             {"overtime_hours", real_text::format(*extra)},
                                             {"notes", note.isEmpty() ? SqlValue() : SqlValue(note.toStdString())},
                                             {"status", "draft"}});
        co_return;
    };
    // No form is set, as the checks are the exceptions in the save action. After the wait only
    // `app` is used, not a member, because the tab may be gone by then.
    FormDialogOptions dialogOptions;
    if (co_await showFormDialog(this, "Add hours", content, std::move(save), std::move(dialogOptions)))
        app.afterWrite();
}
