/*
 * Shows the employees in a table and passes what the user picks to the given callback: a tapped
 * row hands over its employee, the button of the empty table hands over nothing. Rows come from
 * the app's employee list, while department names come from a second list, of which the tab keeps
 * a copy. A change in that second list redraws the table.
 */
#include "features/payroll/presentation/employees_tab.h"

#include "core/data_providers/app_lists.h"
#include "core/providers/app_context.h"
#include "features/payroll/domain/payroll_lists.h"
#include "features/payroll/domain/row_text.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/provided_table.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An unknown key is shown as it stands, so an unexpected value stays visible.
QString frequencyLabel(const QString& key) {
    if (key == "weekly")
        return "Weekly";
    if (key == "fortnightly")
        return "Every 2 weeks";
    if (key == "monthly")
        return "Monthly";
    return key;
}

} // namespace

EmployeesTab::EmployeesTab(ScreenContext& screens, PayrollLists& lists, OpenEmployee open, QWidget* parent)
    : QWidget(parent) {
    AppContext& app = screens.app;
    // The department cell looks its name up in _departments when it is made, so a redraw is enough
    // to show new names.
    std::vector<Col<Row>> columns{
        {"No.", [](const Row& e) { return cellText(row_text::of(e, "employee_no")); }, 1},
        {"Name", [](const Row& e) { return cellText(row_text::employeeName(e), {.bold = true}); }, 3},
        {"Job", [](const Row& e) { return cellText(row_text::of(e, "job_title")); }, 3},
        {"Department", [this](const Row& e) { return cellText(departmentName(e)); }, 2},
        {"Basic salary",
         [&app](const Row& e) {
             const std::string salary = row_text::of(e, "basic_salary").toStdString();
             return cellText(QString::fromStdString(app.currencyFormat().formatString(salary)),
                             {.bold = true, .right = true});
         },
         2, true},
        {"Paid", [](const Row& e) { return cellText(frequencyLabel(row_text::of(e, "pay_frequency"))); }, 2},
        {"Status",
         [](const Row& e) {
             return row_text::flag(e, "is_active") ? cellChip({"Working", AppColors::green})
                                                   : cellChip({"Left", AppColors::slate});
         },
         1},
    };
    QPushButton* first = actionButton("Add the first employee", "person_add");
    connect(first, &QPushButton::clicked, this, [open] { open(std::nullopt); });
    auto* empty = new EmptyState("people", "No employees yet", "Add your staff with their salary, TIN and ENPF number.",
                                 first);
    _table = new ProvidedTable(app.lists().employees(), std::move(columns),
                               [open](const Row& employee) { open(employee); }, empty);
    // Subscribed after the table is created, because the callback redraws it.
    _departmentsSubscription = lists.departments().subscribe([this](const AsyncValue<Rows>& value) {
        // A state that carries no data empties the copy, and the department cells go blank.
        _departments = value.data.value_or(Rows());
        _table->redraw();
    });
    // Takes over what the list already holds, so the names need not wait for its next change.
    _departments = lists.departments().value().data.value_or(Rows());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_table);
}

// Gives empty text for an employee without a department and for an id that is not in the list.
QString EmployeesTab::departmentName(const Row& employee) const {
    const QString id = row_text::of(employee, "department_id");
    for (const Row& department : _departments)
        if (!id.isEmpty() && row_text::of(department, "id") == id)
            return row_text::of(department, "name");
    return {};
}
