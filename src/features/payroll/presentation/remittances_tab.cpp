#include "features/payroll/presentation/remittances_tab.h"

#include "core/data_providers/loaded_list.h"
#include "core/money/money.h"
#include "core/data_providers/app_lists.h"
#include "core/providers/app_context.h"
#include "core/utils/clock.h"
#include "core/utils/json_fields.h"
#include "features/payroll/domain/payroll_lists.h"
#include "features/payroll/domain/payroll_text.h"
#include "features/payroll/domain/qt_dates.h"
#include "features/payroll/domain/row_text.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/tab_order.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/app_dropdown.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/column_of.h"
#include "shared/widgets/date_field.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/provided_table.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace {

bool isPaid(const Row& remittance) {
    return row_text::of(remittance, "status") == "paid";
}

Money due(const Row& remittance) {
    return Money::tryParse(row_text::of(remittance, "amount_due").toStdString()).value_or(Money());
}

std::optional<std::string> firstBankOrAny(const Rows& accounts) {
    for (const Row& account : accounts)
        if (row_text::of(account, "subtype") == "bank")
            return row_text::id(account);
    return accounts.empty() ? std::nullopt : std::optional(row_text::id(accounts.front()));
}

} // namespace

RemittancesTab::RemittancesTab(ScreenContext& screens, PayrollLists& lists, QWidget* parent)
    : QWidget(parent), _screens(screens) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    AppContext& app = screens.app;
    const Clock& clock = screens.clock;
    std::vector<Col<Row>> columns{
        {"For",
         [](const Row& r) {
             return cellText(row_text::of(r, "kind") == "paye" ? "PAYE (tax) to ERS" : "ENPF (pension)", {.bold = true});
         },
         3},
        {"Period",
         [](const Row& r) {
             const bool cancelled = JsonFields::field(r, "of_cancelled_run") == 1;
             return cellText(payroll_text::period(r) + (cancelled ? " (cancelled run)" : ""));
         },
         4},
        {"Due by",
         [&clock](const Row& r) {
             const QString dueDate = row_text::of(r, "due_date");
             const bool overdue = !isPaid(r) && !dueDate.isEmpty() &&
                                  dueDate < isoDate(qt_dates::toQDate(clock.today()));
             return overdue ? cellText(fmtDate(dueDate), {.bold = true, .color = AppColors::red})
                            : cellText(fmtDate(dueDate));
         },
         2},
        {"Amount",
         [&app](const Row& r) {
             return cellText(QString::fromStdString(app.currencyFormat().format(due(r))), {.bold = true, .right = true});
         },
         2, true},
        {"Status",
         [](const Row& r) {
             return isPaid(r) ? cellChip({"Paid " + fmtDate(row_text::of(r, "paid_date")), AppColors::green})
                              : cellChip({"To pay", AppColors::amber});
         },
         3},
        {"",
         [this](const Row& r) {
             if (isPaid(r))
                 return cellText({});
             return cellWidget(
                 [this, r] {
                     QPushButton* button = actionButton("Mark as paid");
                     // Row height leaves room only for a compact button.
                     button->setStyleSheet("QPushButton { padding: 4px 12px; min-height: 0; }");
                     connect(button, &QPushButton::clicked, this, [this, r] { pay(r); });
                     return button;
                 },
                 true);
         },
         2, true},
    };
    auto* holder = new QWidget;
    auto* bannerSlot = new QVBoxLayout(holder);
    bannerSlot->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(holder);
    _table = new ProvidedTable(lists.remittances(), std::move(columns), {},
                               new EmptyState("account_balance", "No payments to ERS or ENPF yet"));
    layout->addWidget(_table);
    _subscription = lists.remittances().subscribe([this](const AsyncValue<Rows>& value) {
        if (value.data)
            showOutstanding(*value.data);
    });
    if (lists.remittances().value().data)
        showOutstanding(*lists.remittances().value().data);
}

void RemittancesTab::showOutstanding(const Rows& remittances) {
    Money outstanding;
    for (const Row& remittance : remittances)
        if (!isPaid(remittance))
            outstanding += due(remittance);
    Banner* banner =
        outstanding < Money(1)
            ? static_cast<Banner*>(new InfoBanner(
                  "Nothing is waiting to be paid over. These appear when you approve a pay run.", AppColors::green, "info"))
            : new InfoBanner("You still need to pay over " +
                                 QString::fromStdString(_screens.app.currencyFormat().format(outstanding)) +
                                 " to the Eswatini Revenue Service and the ENPF.",
                             AppColors::amber, "warning");
    QLayout* slot = layout()->itemAt(0)->widget()->layout();
    if (_banner) {
        slot->removeWidget(_banner);
        _banner->deleteLater();
    }
    slot->addWidget(banner);
    _banner = banner;
}

QCoro::Task<> RemittancesTab::pay(Row remittance) {
    QPointer<RemittancesTab> self(this);
    const Rows accounts = co_await loadedList(_screens.app.lists().cashAccounts());
    if (!self)
        co_return;
    struct Payment {
        QDate paidOn;
        std::optional<std::string> account;
    };
    auto payment = std::make_shared<Payment>(Payment{qt_dates::toQDate(_screens.clock.today()), firstBankOrAny(accounts)});
    std::vector<std::pair<QString, std::string>> items;
    for (const Row& account : accounts)
        items.emplace_back(row_text::of(account, "code") + "  " + row_text::of(account, "name"), row_text::id(account));
    AppField* reference = appField("Reference (optional)", {.hint = "Receipt or transfer reference"});
    QWidget* content = columnOf(
        {new DateField("Date paid", payment->paidOn, [payment](std::optional<QDate> d) { if (d) payment->paidOn = *d; },
                       false, _screens.clock),
         appDropdown<std::string>("Paid from", payment->account, std::move(items),
                                  [payment](const std::string& id) { payment->account = id; }),
         reference});
    AppContext& app = _screens.app;
    const std::string id = row_text::id(remittance);
    SaveAction save = [&app, id, payment, reference]() -> QCoro::Task<void> {
        if (!payment->account)
            throw std::runtime_error("Choose where the money came from.");
        const QString ref = reference->text().trimmed();
        app.payrollService().remit(id, qt_dates::toDate(payment->paidOn), *payment->account,
                                   ref.isEmpty() ? std::nullopt : std::optional(ref.toStdString()));
        co_return;
    };
    const QString title = QString("Pay ") + (row_text::of(remittance, "kind") == "paye" ? "PAYE" : "ENPF");
    FormDialogOptions options{.saveLabel = "Save payment"};
    if (!co_await showFormDialog(this, title, content, std::move(save), std::move(options)))
        co_return;
    app.afterWrite();
    // The row's button goes once it is paid: the list, where the next one is, takes the focus.
    if (self)
        focusFirstStop(_table);
}
