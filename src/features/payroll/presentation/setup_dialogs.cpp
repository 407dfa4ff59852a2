/*
 * Builds and runs the dialogs that add or edit payroll set-up rows. Each entry point fills its
 * fields from an optional existing row, wraps the write in a save action and hands both to a
 * common runner, which calls the app's after-write step once the dialog reports a save. The rate
 * dialog brings its own form and checks it inside the save action. The others share a column that
 * opens with a name field, and a save action that writes the id, the name and their own columns.
 * Switch states live in shared flags that the widget changes and the save action reads.
 */
#include "features/payroll/presentation/setup_dialogs.h"

#include "core/money/money.h"
#include "core/payroll/real_text.h"
#include "core/providers/app_context.h"
#include "core/utils/validators.h"
#include "features/payroll/domain/payroll_text.h"
#include "features/payroll/domain/qt_dates.h"
#include "features/payroll/domain/rate_input.h"
#include "features/payroll/domain/row_text.h"
#include "features/payroll/presentation/rate_form.h"
#include "core/utils/clock.h"
#include "shared/screen_context.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/form.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/money_field_options.h"
#include "shared/widgets/switch_row.h"

#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

using payroll_text::plainDecimal;

// Every set-up dialog: the form at width 540, then the after-write step once saved.
QCoro::Task<bool> runSetupDialog(QWidget* context, ScreenContext& screens, QString title, QWidget* content,
                                 Form* form, SaveAction save) {
    // Used again after the dialog closes, so `screens` and the app behind it must outlive the open
    // dialog.
    AppContext& app = screens.app;
    // `form` may be null: the rate dialog passes none and does its checking in the save action.
    FormDialogOptions options{.form = form, .width = 540};
    const bool saved = co_await showFormDialog(context, std::move(title), content, std::move(save), std::move(options));
    if (saved)
        app.afterWrite();
    co_return saved;
}

// Starts the row to save with just the id when editing, and with no id when adding. Other stored
// columns are not copied, so a dialog has to fill in each column it means to write.
Row withId(const std::optional<Row>& existing) {
    Row row = Row::object();
    if (existing)
        row["id"] = row_text::id(*existing);
    return row;
}

AppField* nameField(Form* form, const std::optional<Row>& existing) {
    return appField("Name", {.text = existing ? row_text::of(*existing, "name") : QString(),
                             .autofocus = true,
                             .validator = validatorOf([](const auto& v) { return Validators::required(v, "Name"); }),
                             .form = form});
}

QString editTitle(const std::optional<Row>& existing, const QString& adding) {
    return existing ? "Edit " + row_text::of(*existing, "name") : adding;
}

// Blank when adding or when the stored amount is exactly "0".
AppField* usualAmountField(AppContext& app, const std::optional<Row>& existing) {
    // Just the exact text "0" is blanked: "150" fills the field, and "0.00" would be passed on
    // too.
    const QString stored = existing ? row_text::of(*existing, "default_amount") : QString();
    return appField("Usual amount (optional)",
                    moneyFieldOptions(app.currencyFormat(), stored == "0" ? QString() : stored));
}

// Text that does not parse as money becomes a zero amount instead of an error, so the optional
// field can be left blank.
std::string amountText(const AppField* field) {
    return Money::tryParse(field->text().toStdString()).value_or(Money()).toDecimalString();
}

// What every dialog of a named set-up row saves: the id when editing, the trimmed
// name, then the dialog's own columns.
SaveAction savingNamedRow(AppContext& app, const char* table, std::optional<Row> existing, AppField* name,
                          std::function<void(Row&)> fillIn) {
    // The action runs later, while the dialog is open, so it owns `existing` and `fillIn`. It
    // merely refers to `app` and `name`, which must still be alive when it runs.
    return [&app, table, existing = std::move(existing), name, fillIn = std::move(fillIn)]() -> QCoro::Task<void> {
        Row row = withId(existing);
        row["name"] = name->text().trimmed().toStdString();
        // Runs after the id and name are set, so `fillIn` could overwrite them. An exception from
        // it leaves the store untouched.
        fillIn(row);
        app.localStore().save(table, row);
        co_return;
    };
}

// The column of a named set-up row's dialog, its name field first.
struct Layout {
    // The order of these members matters: the form and the column are built on `content`, and the
    // name field needs `form`, so moving a declaration up would use a pointer before it is set.
    // The struct does not own the widgets; when it goes out of scope nothing is deleted.
    QWidget* content = new QWidget;
    Form* form = new Form(content);
    QVBoxLayout* column = new QVBoxLayout(content);
    AppField* name;

    explicit Layout(const std::optional<Row>& existing) : name(nameField(form, existing)) {
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);
        column->addWidget(name);
    }
};

RateInput inputOf(const std::optional<Row>& existing, const QDate& today) {
    RateInput input;
    // A new rate starts on 1 April of the current year, whether that day is past or still ahead:
    // on 10 February 2025 the form opens with 1 April 2025.
    input.effectiveFrom = QDate(today.year(), 4, 1);
    if (!existing)
        return input;
    input.kind = row_text::of(*existing, "kind");
    input.bandFrom = row_text::of(*existing, "band_from");
    input.bandTo = row_text::of(*existing, "band_to");
    input.rate = row_text::of(*existing, "rate");
    input.fixedAmount = row_text::of(*existing, "fixed_amount");
    // A stored date that is not valid ISO text falls back to today, not to the 1 April of a new
    // rate.
    const QDate from = QDate::fromString(row_text::of(*existing, "effective_from"), Qt::ISODate);
    input.effectiveFrom = from.isValid() ? from : today;
    return input;
}

} // namespace

QCoro::Task<bool> showRateDialog(QWidget* context, ScreenContext& screens, std::optional<Row> existing) {
    AppContext& app = screens.app;
    auto* rates = new RateForm(screens.clock, inputOf(existing, qt_dates::toQDate(screens.clock.today())),
                               !existing);
    SaveAction save = [&app, rates, existing]() -> QCoro::Task<void> {
        // Read when the save runs, not when the dialog opens, so it holds what the user has
        // entered by then.
        const RateInput& input = rates->input();
        // With no `Form` given to the runner, this is where a bad rate is stopped: the exception
        // leaves before the store is touched.
        if (const std::optional<QString> problem = input.problem())
            throw std::runtime_error(problem->toStdString());
        Row row = withId(existing);
        row.update(input.columns());
        app.localStore().save("statutory_rates", row);
        co_return;
    };
    co_return co_await runSetupDialog(context, screens, existing ? "Edit rate" : "Add a rate", rates, nullptr,
                                      std::move(save));
}

QCoro::Task<bool> showEarningDialog(QWidget* context, ScreenContext& screens, std::optional<Row> existing) {
    AppContext& app = screens.app;
    Layout layout(existing);
    AppField* amount = usualAmountField(app, existing);
    // A new earning starts as taxable and not pensionable, hence `!existing ||` here and `existing
    // &&` below. Both tests also keep an empty optional from being read. The flags are shared
    // pointers because the switch and the save action each hold them and outlast this scope's
    // locals in no fixed order.
    auto taxable = std::make_shared<bool>(!existing || row_text::flag(*existing, "is_taxable"));
    auto pensionable = std::make_shared<bool>(existing && row_text::flag(*existing, "is_pensionable"));
    layout.column->addWidget(amount);
    layout.column->addWidget(
        new SwitchRow("PAYE tax is charged on this", *taxable, [taxable](bool on) { *taxable = on; }));
    layout.column->addWidget(
        new SwitchRow("Counts towards ENPF pension", *pensionable, [pensionable](bool on) { *pensionable = on; }));
    SaveAction save =
        savingNamedRow(app, "earning_types", existing, layout.name, [amount, taxable, pensionable](Row& row) {
            row["is_taxable"] = *taxable ? 1 : 0;
            row["is_pensionable"] = *pensionable ? 1 : 0;
            // Written on every save, so an edited row ends up with this value whatever it held
            // before.
            row["calc_type"] = "fixed";
            row["default_amount"] = amountText(amount);
        });
    co_return co_await runSetupDialog(context, screens, editTitle(existing, "Add an allowance or extra pay"),
                                      layout.content, layout.form, std::move(save));
}

QCoro::Task<bool> showDeductionDialog(QWidget* context, ScreenContext& screens, std::optional<Row> existing) {
    AppContext& app = screens.app;
    Layout layout(existing);
    AppField* amount = usualAmountField(app, existing);
    // Off for a new deduction, so it counts as pre-tax only once the user turns the switch on.
    auto preTax = std::make_shared<bool>(existing && row_text::flag(*existing, "is_pre_tax"));
    layout.column->addWidget(amount);
    layout.column->addWidget(new SwitchRow("Taken off before tax is worked out", *preTax,
                                           [preTax](bool on) { *preTax = on; },
                                           "Leave off for loans, advances and union fees."));
    SaveAction save = savingNamedRow(app, "deduction_types", existing, layout.name, [amount, preTax](Row& row) {
        row["is_pre_tax"] = *preTax ? 1 : 0;
        row["calc_type"] = "fixed";
        row["default_amount"] = amountText(amount);
    });
    co_return co_await runSetupDialog(context, screens, editTitle(existing, "Add a deduction"), layout.content,
                                      layout.form, std::move(save));
}

QCoro::Task<bool> showLeaveTypeDialog(QWidget* context, ScreenContext& screens, std::optional<Row> existing) {
    AppContext& app = screens.app;
    Layout layout(existing);
    const QString days = existing ? payroll_text::withoutTrailingZeros(row_text::of(*existing, "days_per_year")) : "";
    AppField* perYear = appField("Days allowed per year",
                                 {.text = days,
                                  .formatters = moneyFormatters(),
                                  .keyboard = Keyboard::decimal,
                                  .validator = [](const QString& text) -> std::optional<QString> {
                                      // The number itself is not kept here; the save action parses
                                      // the text again.
                                      if (!plainDecimal(text))
                                          return "Enter a number of days.";
                                      return std::nullopt;
                                  },
                                  .form = layout.form});
    // A new leave type starts as paid; an existing one keeps its stored flag.
    auto paid = std::make_shared<bool>(!existing || row_text::flag(*existing, "is_paid"));
    layout.column->addWidget(perYear);
    layout.column->addWidget(new SwitchRow("Paid leave", *paid, [paid](bool on) { *paid = on; }));
    SaveAction save = savingNamedRow(app, "leave_types", existing, layout.name, [perYear, paid](Row& row) {
        // Uses the same parser as the validator, so text accepted there has a value here. The 0.0
        // applies only to text the validator would refuse.
        row["days_per_year"] = real_text::format(plainDecimal(perYear->text()).value_or(0.0));
        row["is_paid"] = *paid ? 1 : 0;
    });
    co_return co_await runSetupDialog(context, screens, editTitle(existing, "Add a leave type"), layout.content,
                                      layout.form, std::move(save));
}

QCoro::Task<bool> showDepartmentDialog(QWidget* context, ScreenContext& screens, std::optional<Row> existing) {
    AppContext& app = screens.app;
    Layout layout(existing);
    // A department has no columns beyond the id and name, so there is nothing to fill in.
    SaveAction save = savingNamedRow(app, "departments", existing, layout.name, [](Row&) {});
    co_return co_await runSetupDialog(context, screens, existing ? "Edit department" : "Add a department",
                                      layout.content, layout.form, std::move(save));
}
