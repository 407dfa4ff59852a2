/*
 * Builds the payroll set-up page: tax and pension rates, pay items, leave types and departments,
 * each as a heading with an Add button over a table. Every table reads its own list, opens the
 * matching dialog on a tap and has a remove button in its last column. Removals and the suggested
 * items are written to the local store and announced with afterWrite(). The suggestion button
 * follows the earning, deduction and leave lists and is offered only while all three are empty.
 */
#include "features/payroll/presentation/payroll_setup.h"

#include "core/providers/app_context.h"
#include "core/utils/json_fields.h"
#include "features/payroll/domain/payroll_lists.h"
#include "features/payroll/domain/payroll_text.h"
#include "features/payroll/domain/rate_kinds.h"
#include "features/payroll/domain/row_text.h"
#include "features/payroll/domain/usual_pay_items.h"
#include "features/payroll/presentation/setup_dialogs.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/provided_table.h"
#include "shared/widgets/toast.h"
#include "shared/widgets/toast_area.h"
#include "shared/widgets/wrapping_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString yesNo(const Row& row, const char* key) {
    return row_text::flag(row, key) ? "Yes" : "No";
}

Cell nameCell(const Row& row) {
    return cellText(row_text::of(row, "name"), {.bold = true});
}

// A band's detail is longer than a phone's row leaves beside its caption, so there it
// wraps rather than being cut.
Cell detailCell(const QWidget* context, const QString& text) {
    if (!Breakpoints::isPhone(context))
        return cellText(text);
    // The label is made inside a function, so each cell that is built gets a widget of its own.
    return cellWidget([text] { return new WrappingLabel(text); });
}

} // namespace

PayrollSetup::PayrollSetup(ScreenContext& screens, PayrollLists& lists, QWidget* parent)
    : QWidget(parent), _screens(screens), _lists(lists) {
    AppContext& app = screens.app;
    // Gives back plain text and not a cell, so that the rate detail can join two amounts into one
    // phrase. The second argument decides whether the currency symbol is shown; band limits go
    // without it.
    auto money = [&app](const char* column, bool symbol) {
        return [&app, column, symbol](const Row& row) {
            const std::string amount = row_text::of(row, column).toStdString();
            return QString::fromStdString(app.currencyFormat().formatString(amount, symbol));
        };
    };
    const auto moneyPlain = money("band_from", false);
    const auto bandTo = money("band_to", false);
    const auto fixed = money("fixed_amount", true);
    const auto usual = money("default_amount", true);
    // Puts a rate into words according to its kind. A tax band from 1000 to 2000 at 20 reads as
    // the two formatted limits joined by "to", then "at 20%"; a rebate or ceiling is a single
    // amount, and any other kind a bare percentage. It captures by value because the table calls
    // it after the constructor has ended.
    auto detail = [=](const Row& rate) {
        const QString kind = row_text::of(rate, "kind");
        if (kind == "paye_bracket") {
            // A null upper limit marks the open top band, so it is tested before any formatting
            // and shown as "no limit".
            const QString to = JsonFields::field(rate, "band_to").is_null() ? QString("no limit") : bandTo(rate);
            return moneyPlain(rate) + " to " + to + " at " + row_text::of(rate, "rate") + "%";
        }
        if (kind == "paye_rebate" || kind == "enpf_ceiling")
            return fixed(rate);
        return row_text::of(rate, "rate") + "%";
    };
    // Turns a dialog function into a tap handler that passes the tapped row for editing. The Add
    // buttons call the same functions without a row. The generic parameter lets one helper take
    // all of the dialogs, whatever their exact signatures.
    auto open = [this](auto show) {
        return [this, show](const Row& row) { show(this, _screens, row); };
    };

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new InfoBanner(
        "The PAYE bands, rebate and ENPF rates below were pre-filled as a starting point. Please check each one "
        "against the current Eswatini Revenue Service and ENPF notices before running real payroll.",
        AppColors::amber, "warning"));
    column->addWidget(header("Tax and pension rates", [this] { showRateDialog(this, _screens); }));
    _rates = new ProvidedTable(
        lists.statutoryRates(),
        {{"What", [](const Row& r) { return cellText(rateKindLabel(row_text::of(r, "kind")), {.bold = true}); }, 3},
         {"Detail", [this, detail](const Row& r) { return detailCell(this, detail(r)); }, 5},
         {"From", [](const Row& r) { return cellText(fmtDate(row_text::of(r, "effective_from"))); }, 2},
         removeColumn("statutory_rates")},
        open(&showRateDialog),
        new EmptyState("percent", "No rates set", "Payroll cannot calculate PAYE until tax bands are added."), {},
        true);
    column->addWidget(_rates);

    auto* itemsRow = new QHBoxLayout;
    itemsRow->addWidget(styledLabel("Pay items", TextStyle::titleMedium), 1);
    // Kept in a member because offerSuggestion() shows and hides it as the lists change.
    _suggest = actionButton("Add the usual ones", "auto_awesome", "outlined");
    connect(_suggest, &QPushButton::clicked, this, [this] { suggest(); });
    itemsRow->addWidget(_suggest);
    column->addSpacing(12);
    column->addLayout(itemsRow);

    // Allowances, deductions and leave types repeat one pattern, and these are the three tables
    // whose lists decide on the suggestion button above.
    column->addWidget(header("Allowances and extra pay", [this] { showEarningDialog(this, _screens); }));
    _earnings = new ProvidedTable(
        lists.earningTypes(),
        {{"Name", nameCell, 4},
         {"Taxed", [](const Row& r) { return cellText(yesNo(r, "is_taxable")); }, 1},
         {"Counts for ENPF", [](const Row& r) { return cellText(yesNo(r, "is_pensionable")); }, 2},
         {"Usual amount", [usual](const Row& r) { return cellText(usual(r), {.right = true}); }, 2, true},
         removeColumn("earning_types")},
        open(&showEarningDialog),
        new EmptyState("add_card", "None yet", "For example overtime, transport allowance or a bonus."), {}, true);
    column->addWidget(_earnings);

    column->addWidget(header("Deductions", [this] { showDeductionDialog(this, _screens); }));
    _deductions = new ProvidedTable(
        lists.deductionTypes(),
        {{"Name", nameCell, 4},
         {"Taken", [](const Row& r) { return cellText(row_text::flag(r, "is_pre_tax") ? "Before tax" : "After tax"); },
          2},
         {"Usual amount", [usual](const Row& r) { return cellText(usual(r), {.right = true}); }, 2, true},
         removeColumn("deduction_types")},
        open(&showDeductionDialog),
        new EmptyState("remove_circle_outline", "None yet", "For example a loan repayment or union fees."), {}, true);
    column->addWidget(_deductions);

    column->addWidget(header("Leave types", [this] { showLeaveTypeDialog(this, _screens); }));
    _leaveTypes = new ProvidedTable(
        lists.leaveTypes(),
        {{"Name", nameCell, 4},
         {"Days a year",
          [](const Row& r) {
              return cellText(payroll_text::withoutTrailingZeros(row_text::of(r, "days_per_year")), {.right = true});
          },
          2, true},
         {"Paid", [](const Row& r) { return cellText(yesNo(r, "is_paid")); }, 1},
         removeColumn("leave_types")},
        open(&showLeaveTypeDialog),
        new EmptyState("beach_access", "None yet", "For example annual leave and sick leave."), {}, true);
    column->addWidget(_leaveTypes);

    column->addWidget(header("Departments", [this] { showDepartmentDialog(this, _screens); }));
    // Departments have a name and nothing else to show, and they play no part in the suggestion.
    _departments = new ProvidedTable(lists.departments(), {{"Name", nameCell, 6}, removeColumn("departments")},
                                     open(&showDepartmentDialog),
                                     new EmptyState("domain", "None yet", "Optional. Group your staff by department."),
                                     {}, true);
    column->addWidget(_departments);

    // A change in any of the three lists can start or end the state in which all are empty, so
    // each one is followed. The subscriptions are stored, as a local one would end with its turn
    // of the loop.
    for (ListProvider<Rows>* provider : {&lists.earningTypes(), &lists.deductionTypes(), &lists.leaveTypes()})
        _subscriptions.push_back(provider->subscribe([this](const AsyncValue<Rows>&) { offerSuggestion(); }));
    // Sets the button's first state without waiting for a list to change.
    offerSuggestion();
}

// The title takes all the spare width, which pushes the Add button to the right edge.
QWidget* PayrollSetup::header(const QString& title, std::function<void()> add) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->addWidget(styledLabel(title, TextStyle::titleMedium), 1);
    QPushButton* button = actionButton("Add", "add", "text");
    connect(button, &QPushButton::clicked, this, std::move(add));
    layout->addWidget(button);
    return row;
}

// The column has no caption. Its table name is later passed to the store as the place to delete
// from, so it must be the name of the table whose rows are listed, and a string literal, since the
// cells keep only the pointer.
Col<Row> PayrollSetup::removeColumn(const char* table) {
    return {"",
            [this, table](const Row& row) {
                // Copied out of the row, because the button is made and clicked later, when the
                // row reference may no longer be valid.
                const std::string id = row_text::id(row);
                return cellWidget(
                    [this, table, id] {
                        QPushButton* button = iconButton("delete", "Remove", 20);
                        button->setProperty("danger", true); // not pressed by Return on the row
                        connect(button, &QPushButton::clicked, this, [this, table, id] { remove(table, id); });
                        return button;
                    },
                    true);
            },
            1, true};
}

// A list that has no data, for instance because it is still loading, counts as empty. A single
// allowance is enough to hide the button, even with no deductions or leave types, so the usual
// items are not offered on top of the user's own.
void PayrollSetup::offerSuggestion() {
    auto empty = [](ListProvider<Rows>& provider) { return provider.value().data.value_or(Rows()).empty(); };
    _suggest->setVisible(empty(_lists.earningTypes()) && empty(_lists.deductionTypes()) && empty(_lists.leaveTypes()));
}

// Takes its strings by value, as the coroutine waits for the user's answer and must not depend on
// what the click handler held.
QCoro::Task<> PayrollSetup::remove(std::string table, std::string id) {
    QPointer<PayrollSetup> self(this);
    const bool yes = co_await confirmDialog(this, "Remove", "It will no longer be offered. Past payslips are not changed.",
                                            "Remove this?", true);
    // Refusing the question and closing the page meanwhile both end here, before anything is
    // written.
    if (!yes || !self)
        co_return;
    try {
        // A soft delete, in keeping with the promise in the question that past payslips stay as
        // they are. If it throws, the user sees the error and no write is announced.
        _screens.app.localStore().softDelete(table, id);
    } catch (const std::exception& error) {
        toast(this, cleanError(error), true);
        co_return;
    }
    _screens.app.afterWrite();
}

// Runs from start to end within the click, as it awaits nothing. The button is not hidden here;
// offerSuggestion() does that once one of the lists reports the new entries.
QCoro::Task<> PayrollSetup::suggest() {
    try {
        addUsualPayItems(_screens.app.localStore());
    } catch (const std::exception& error) {
        toast(this, cleanError(error), true);
        co_return;
    }
    _screens.app.afterWrite();
    toast(this, "Added. Please check the leave days against the Employment Act and your contracts.");
}
