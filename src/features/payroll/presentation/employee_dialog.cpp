/*
 * Builds and runs the form for an employee's details. It waits for the departments, settles the
 * employee number, then fills one shared set of choices that the dropdowns, date fields and switch
 * write to as the user changes them; typed text stays in the fields themselves. On saving, both
 * sources are merged into a single row for the employees table. The app is told of the write only
 * after the dialog reports that it was saved.
 */
#include "features/payroll/presentation/employee_dialog.h"

#include "core/data_providers/loaded_list.h"
#include "core/money/money.h"
#include "core/providers/app_context.h"
#include "core/utils/json_fields.h"
#include "core/utils/validators.h"
#include "features/payroll/domain/payroll_lists.h"
#include "features/payroll/domain/row_text.h"
#include "shared/screen_context.h"
#include "shared/widgets/app_dropdown.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/date_field.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/form.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/money_field_options.h"
#include "shared/widgets/side_by_side.h"
#include "shared/widgets/switch_row.h"

#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace {

// What the dialog holds while it is open, beside its text fields.
struct EmployeeChoices {
    // The department's id; with no value the column is written as null.
    std::optional<std::string> department;
    std::string frequency;
    std::optional<QDate> hired;
    std::optional<QDate> left;
    bool active = true;
};

// Plain pointers that own nothing. The save action copies this struct, so the fields must still
// exist when it runs.
struct EmployeeFields {
    AppField* firstName;
    AppField* lastName;
    AppField* jobTitle;
    AppField* salary;
    AppField* tin;
    AppField* enpf;
    AppField* nationalId;
    AppField* email;
    AppField* phone;
    AppField* bank;
};

// The label is copied into the lambda, because the validator is kept after this call has returned.
FieldValidator required(const QString& label) {
    return validatorOf([label = label.toStdString()](const auto& value) { return Validators::required(value, label); });
}

// A missing, null or malformed date parses as invalid and becomes no value, so its date field
// starts empty.
std::optional<QDate> storedDate(const Row& row, const char* key) {
    const QDate date = QDate::fromString(row_text::of(row, key), Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// Keeps blank optional text out of the table: two spaces give null, and " 12 " gives "12".
SqlValue trimmedOrNull(const AppField* field) {
    const QString text = field->text().trimmed();
    return text.isEmpty() ? SqlValue() : SqlValue(text.toStdString());
}

SqlValue dateOrNull(const std::optional<QDate>& date) {
    return date ? SqlValue(isoDate(*date).toStdString()) : SqlValue();
}

AppDropdown* departmentChoice(const Rows& departments, std::shared_ptr<EmployeeChoices> choices) {
    // The empty id stands for no department; the callback below turns it back into no value, so
    // that choosing None saves null and not an empty id.
    std::vector<std::pair<QString, std::string>> items{{"None", ""}};
    for (const Row& department : departments)
        items.emplace_back(row_text::of(department, "name"), row_text::id(department));
    const std::string current = choices->department.value_or("");
    // The employee's department may be absent from the list. Then nothing is preselected, but the
    // choices keep the old id, and saving without touching the dropdown writes it back. An
    // employee with no department matches the "None" item.
    const bool listed = std::any_of(items.begin(), items.end(), [&](const auto& item) { return item.second == current; });
    return appDropdown<std::string>("Department", listed ? std::optional(current) : std::nullopt, std::move(items),
                                    [choices](const std::string& id) {
                                        choices->department = id.empty() ? std::nullopt : std::optional(id);
                                    });
}

AppDropdown* frequencyChoice(std::shared_ptr<EmployeeChoices> choices) {
    return appDropdown<std::string>("Paid", choices->frequency,
                                    {{"Weekly", "weekly"}, {"Every 2 weeks", "fortnightly"}, {"Monthly", "monthly"}},
                                    [choices](const std::string& key) { choices->frequency = key; });
}

// Merges the text fields with the choices. It reads the fields at the moment of the call, so it
// belongs in the save action and not in the setup of the dialog.
Row employeeRow(const std::optional<Row>& existing, const std::string& number, const EmployeeFields& f,
                const EmployeeChoices& c) {
    Row row;
    // Only an edit carries an id, which is what sets it apart from a new employee.
    if (existing)
        row["id"] = row_text::id(*existing);
    row["employee_no"] = number;
    row["first_name"] = f.firstName->text().trimmed().toStdString();
    row["last_name"] = f.lastName->text().trimmed().toStdString();
    row["job_title"] = trimmedOrNull(f.jobTitle);
    row["national_id"] = trimmedOrNull(f.nationalId);
    row["tin"] = trimmedOrNull(f.tin);
    row["enpf_number"] = trimmedOrNull(f.enpf);
    row["email"] = trimmedOrNull(f.email);
    row["phone"] = trimmedOrNull(f.phone);
    row["bank_details"] = trimmedOrNull(f.bank);
    row["department_id"] = JsonFields::orNull(c.department);
    row["pay_frequency"] = c.frequency;
    row["hire_date"] = dateOrNull(c.hired);
    row["termination_date"] = dateOrNull(c.left);
    // The typed amount goes through Money, so the column gets its decimal form and not the raw
    // text of the field.
    row["basic_salary"] = Money::parse(f.salary->text().toStdString()).toDecimalString();
    // Written as the integer 1 or 0, the form that row_text::flag reads back.
    row["is_active"] = c.active ? 1 : 0;
    return row;
}

} // namespace

// The two references are used after the coroutine has been suspended, so what they refer to must
// outlive the task. The existing row is taken by value and lives in the coroutine itself.
QCoro::Task<bool> showEmployeeDialog(QWidget* context, ScreenContext& screens, PayrollLists& lists,
                                     std::optional<Row> existing) {
    // The calling widget may be destroyed while the departments load. The guarded pointer then
    // turns null, and the check below ends the task before a dialog is opened on it.
    QPointer<QWidget> self(context);
    const Rows departments = co_await loadedList(lists.departments());
    if (!self)
        co_return false;
    AppContext& app = screens.app;
    // Settled once, before the form opens, so repeated attempts to save use the same number. An
    // edit keeps the number it has.
    const std::string number = existing ? row_text::of(*existing, "employee_no").toStdString()
                                        : app.payrollService().nextEmployeeNo();

    // Shared because the callbacks and the save action each hold it; it lives as long as one of
    // them can still use it.
    auto choices = std::make_shared<EmployeeChoices>();
    if (existing) {
        choices->department = JsonFields::text(*existing, "department_id");
        choices->frequency = row_text::of(*existing, "pay_frequency").toStdString();
        choices->hired = storedDate(*existing, "hire_date");
        choices->left = storedDate(*existing, "termination_date");
        choices->active = row_text::flag(*existing, "is_active");
    } else {
        choices->frequency = "monthly";
    }
    // A new employee gets an empty object here, so the lookups below give empty texts without a
    // branch for each field.
    const Row stored = existing.value_or(Row::object());
    auto text = [&](const char* key) { return row_text::of(stored, key); };

    auto* content = new QWidget;
    auto* form = new Form(content);
    // Only the two names and the salary are given the form, as they alone carry a validator; the
    // other fields may stay blank.
    EmployeeFields f{};
    f.firstName = appField("First name", {.text = text("first_name"), .autofocus = true,
                                          .validator = required("First name"), .form = form});
    f.lastName = appField("Last name", {.text = text("last_name"), .validator = required("Last name"), .form = form});
    f.jobTitle = appField("Job title", {.text = text("job_title")});
    AppFieldOptions salary = moneyFieldOptions(app.currencyFormat(), text("basic_salary"));
    salary.validator = validatorOf([](const auto& value) { return Validators::money(value); });
    salary.form = form;
    f.salary = appField("Basic salary (per pay period)", salary);
    f.tin = appField("TIN (tax number)", {.text = text("tin")});
    f.enpf = appField("ENPF number", {.text = text("enpf_number")});
    f.nationalId = appField("National ID", {.text = text("national_id")});
    f.email = appField("Email", {.text = text("email"), .keyboard = Keyboard::email});
    f.phone = appField("Phone", {.text = text("phone"), .keyboard = Keyboard::phone});
    f.bank = appField("Bank details (for your reference)", {.text = text("bank_details"),
                                                            .hint = "Bank, branch, account number"});
    auto* hired = new DateField("Start date", choices->hired, [choices](std::optional<QDate> d) { choices->hired = d; },
                                true, screens.clock);
    auto* left = new DateField("Last day (if they left)", choices->left,
                               [choices](std::optional<QDate> d) { choices->left = d; }, true, screens.clock);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(sideBySide({f.firstName, f.lastName}));
    layout->addWidget(sideBySide({f.jobTitle, departmentChoice(departments, choices)}));
    layout->addWidget(sideBySide({f.salary, frequencyChoice(choices)}));
    layout->addWidget(sideBySide({f.tin, f.enpf, f.nationalId}));
    layout->addWidget(sideBySide({f.email, f.phone}));
    layout->addWidget(f.bank);
    layout->addWidget(sideBySide({hired, left}));
    layout->addWidget(
        new SwitchRow("Currently working here", choices->active, [choices](bool on) { choices->active = on; }));

    // Row, number and field pointers are copied, since the action is moved into the dialog; the
    // app is held by reference. The choices are read when the action runs, so the latest change
    // counts.
    SaveAction save = [&app, existing, number, f, choices]() -> QCoro::Task<void> {
        app.localStore().save("employees", employeeRow(existing, number, f, *choices));
        // Makes the lambda a coroutine; without it the body would return no task.
        co_return;
    };
    const QString title = existing ? "Edit " + row_text::employeeName(*existing) : QString("Add an employee");
    FormDialogOptions options{.form = form, .width = 680};
    const bool saved = co_await showFormDialog(context, title, content, std::move(save), std::move(options));
    // Skipped when the dialog ends without a save, as there is no new write to announce.
    if (saved)
        app.afterWrite();
    co_return saved;
}
