/*
 * Draws one table per kind of account, with balances looked up in the trial balance. Both list
 * subscriptions lead to refresh, which ignores the value handed to it and reads what the lists
 * hold now, so either may arrive first. refresh rebuilds the whole chart through buildChart and
 * buildGroup instead of patching rows, and _tables is filled again on the way.
 */
#include "features/accounting/presentation/chart_section.h"

#include "core/data_providers/app_lists.h"
#include "core/providers/app_context.h"
#include "features/accounting/domain/account_kinds.h"
#include "features/accounting/domain/signed_balances.h"
#include "features/accounting/presentation/account_dialog.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/has_data.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A column that is missing, null or not text reads as an empty string.
QString text(const Row& row, const char* column) {
    const auto found = row.find(column);
    return found != row.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

// An account without the flag counts as inactive, and its name is marked "(hidden)" in the table.
bool isActive(const Row& account) { return account.value("is_active", 0) == 1; }

} // namespace

ChartSection::ChartSection(ScreenContext& screens, OpenLedger openLedger, QWidget* parent)
    : QWidget(parent), _screens(screens), _openLedger(std::move(openLedger)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _slot = new AsyncSlot;
    column->addWidget(_slot);
    column->addStretch(1);
    AppLists& lists = _screens.app.lists();
    _accounts = lists.accounts().subscribe([this](const auto&) { refresh(); });
    _trialBalance = lists.trialBalance().subscribe([this](const auto&) { refresh(); });
    // Lists that are already loaded need not call a new subscriber, so the first drawing is asked
    // for here.
    refresh();
}

AppTable<Row>* ChartSection::table(const std::string& kind) const {
    const auto found = _tables.find(kind);
    return found != _tables.end() ? found->second : nullptr;
}

void ChartSection::refresh() {
    const AsyncValue<Rows>& accounts = _screens.app.lists().accounts().value();
    // The pointers belong to the chart about to be replaced. Clearing them first also makes
    // table() return null when there is no data to draw.
    _tables.clear();
    if (hasData(_slot, accounts))
        _slot->showContent(buildChart(*accounts.data));
}

QWidget* ChartSection::buildChart(const Rows& accounts) {
    // Until the trial balance is there every balance reads zero.
    const AsyncValue<TrialBalance>& trial = _screens.app.lists().trialBalance().value();
    const std::map<std::string, Money> balances = trial.data ? signedBalances(*trial.data) : std::map<std::string, Money>{};

    auto* chart = new QWidget;
    auto* column = new QVBoxLayout(chart);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* add = actionButton("Add an account", "add", "filled");
    connect(add, &QPushButton::clicked, this, [this] { edit(std::nullopt); });
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(add);
    column->addLayout(top);
    // A kind without accounts still gets its heading and an empty table, while an account whose
    // type matches no kind is left out of the chart.
    for (const AccountKinds::Kind& kind : AccountKinds::all()) {
        std::vector<Row> ofKind;
        for (const Row& account : accounts)
            if (account.value("type", "") == kind.key)
                ofKind.push_back(account);
        column->addWidget(buildGroup(kind.key, std::move(ofKind), balances));
    }
    return chart;
}

QWidget* ChartSection::buildGroup(const std::string& kind, std::vector<Row> accounts,
                                  const std::map<std::string, Money>& balances) {
    const CurrencyFormat format = _screens.app.currencyFormat();
    // The map is captured by copy because the column functions outlive this call, and the
    // reference points to a local of buildChart. An account missing from the trial balance reads
    // zero.
    auto balanceOf = [balances](const Row& account) {
        const auto found = balances.find(account.value("id", ""));
        return found != balances.end() ? found->second : Money::zero();
    };
    std::vector<Col<Row>> columns = {
        {"Code", [](const Row& a) { return cellText(text(a, "code"), {.bold = true}); }, 1},
        {"Name",
         [](const Row& a) {
             if (isActive(a))
                 return cellText(text(a, "name"));
             return cellText(text(a, "name") + "  (hidden)", {.color = AppColors::slate});
         },
         5},
        {"Balance",
         [format, balanceOf](const Row& a) {
             return cellText(QString::fromStdString(format.format(balanceOf(a))), {.bold = true, .right = true});
         },
         2, true},
        {"",
         [this](const Row& a) {
             // Copy the id out of the row, since the button can be clicked long after the
             // reference to the row has ended.
             const std::string id = a.value("id", "");
             return cellWidget(
                 [this, id] {
                     auto* ledger = actionButton("Ledger", {}, "text");
                     connect(ledger, &QPushButton::clicked, this, [this, id] { _openLedger(id); });
                     return static_cast<QWidget*>(ledger);
                 },
                 true);
         },
         1, true},
    };
    auto* group = new QWidget;
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(8);
    column->addWidget(styledLabel(AccountKinds::heading(kind), TextStyle::label));
    auto* table = new AppTable<Row>(std::move(columns), std::move(accounts),
                                    [this](const Row& account) { edit(account); });
    table->setFitToRows(true);
    column->addWidget(table);
    // Kept only for lookup by table(); the widget tree owns the table.
    _tables[kind] = table;
    return group;
}

// The account is taken by value because the coroutine suspends while the dialog is open, and a
// refresh in that time can replace the table that the row came from. No account means a new one is
// being added.
QCoro::Task<> ChartSection::edit(std::optional<Row> account) {
    co_await showAccountDialog(this, _screens, std::move(account));
}
