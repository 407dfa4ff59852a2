/*
 * Joins an account picker and a date range to a ledger loaded by a list provider. Choosing an
 * account, changing the period or a new account list all lead to showLedger(), which reloads the
 * provider or, without an account, asks for one. The loader takes the account and period from the
 * members, so these must be set before the reload. When a summary arrives, ledgerLoaded() puts a
 * new LedgerTable into the slot. A change of the data version reloads the ledger directly.
 */
#include "features/accounting/presentation/ledger_section.h"

#include "core/data_providers/app_lists.h"
#include "core/providers/app_context.h"
#include "core/utils/clock.h"
#include "core/session/session_controller.h"
#include "features/accounting/domain/fiscal_year_start.h"
#include "features/accounting/presentation/ledger_table.h"
#include "features/payroll/domain/qt_dates.h"
#include "shared/screen_context.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/flow_layout.h"
#include "shared/widgets/has_data.h"
#include "shared/widgets/range_bar.h"

#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int pickerWidth = 340;
constexpr unsigned defaultStartMonth = 4;

// Without a session or a profile the fiscal year is taken to start in April.
unsigned startMonth(const ScreenContext& screens) {
    const std::optional<AppSession>& session = screens.app.session().value();
    return session && session->profile ? static_cast<unsigned>(session->profile->fiscalYearStartMonth)
                                       : defaultStartMonth;
}

} // namespace

LedgerSection::LedgerSection(ScreenContext& screens, bool cashBook, std::optional<std::string> preselected,
                             QWidget* parent)
    : QWidget(parent), _screens(screens), _cashBook(cashBook), _account(std::move(preselected)),
      _from(qt_dates::toQDate(fiscalYearStart(screens.clock.today(), startMonth(screens)))),
      _to(qt_dates::toQDate(screens.clock.today())) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* controls = new QWidget;
    auto* row = new FlowLayout(controls, 12, 8);
    _picker = new SearchPicker<std::string>(
        cashBook ? "Cash or bank account" : "Account", {}, _account,
        [this](std::optional<std::string> id) { chooseAccount(std::move(id)); }, pickerWidth);
    _range = new RangeBar(_from, _to, [this](QDate from, QDate to) { setPeriod(from, to); }, screens.clock);
    row->addWidget(_picker);
    row->addWidget(_range);
    column->addWidget(controls);
    _slot = new AsyncSlot;
    column->addWidget(_slot);
    column->addStretch(1);

    AppContext& app = _screens.app;
    // The account and period are read when the loader runs, not when it is made. With no account
    // the query gets an empty id, and ledgerLoaded() shows nothing from it.
    _ledger = std::make_unique<ListProvider<LedgerSummary>>([this, &app] {
        return LedgerQuery(app.localStore(), _account.value_or(""), qt_dates::toDate(_from), qt_dates::toDate(_to))
            .summary();
    });
    connect(&app.dataVersion(), &DataVersion::changed, this, [this] { _ledger->reload(); });
    _ledgerWatch = _ledger->subscribe([this](const auto&) { ledgerLoaded(); });
    // The accounts are watched only now that _ledger exists, because accountsChanged() can go on
    // to reload it.
    _accountsWatch = accounts().subscribe([this](const auto&) { accountsChanged(); });
    // Handles a list that is already loaded, for which no further change need come.
    accountsChanged();
}

ListProvider<Rows>& LedgerSection::accounts() const {
    AppLists& lists = _screens.app.lists();
    return _cashBook ? lists.cashAccounts() : lists.accounts();
}

LedgerTable* LedgerSection::ledgerTable() const { return qobject_cast<LedgerTable*>(_slot->content()); }

void LedgerSection::chooseAccount(std::optional<std::string> id) {
    _account = std::move(id);
    // The call may come from outside the picker, which then has to be told of the choice.
    _picker->setSelected(_account);
    showLedger();
}

void LedgerSection::setPeriod(QDate from, QDate to) {
    _from = from;
    _to = to;
    showLedger();
}

void LedgerSection::accountsChanged() {
    const AsyncValue<Rows>& list = accounts().value();
    // Until there is a list, hasData() is called for its effect on the slot alone; the picker and
    // the chosen account stay as they are, so a preselected account is not lost while the list
    // loads.
    if (!list.data) {
        hasData(_slot, list);
        return;
    }
    SearchPicker<std::string>::Options options;
    for (const Row& account : *list.data)
        options.emplace_back(QString::fromStdString(account.value("code", "") + "  " + account.value("name", "")),
                             account.value("id", ""));
    _picker->setOptions(std::move(options));
    // The cash book always shows one of its accounts while it has any.
    const bool listed = _account && std::any_of(list.data->begin(), list.data->end(), [this](const Row& account) {
                            return account.value("id", "") == *_account;
                        });
    // Suppose the cash book shows account C and the new list holds A and B: it moves to A, and
    // with an empty list to no account. The general ledger keeps its account even when the list
    // lacks it, and titleOf() then falls back to "Ledger".
    if (_cashBook && !listed)
        _account = list.data->empty() ? std::nullopt : std::optional(list.data->front().value("id", ""));
    _picker->setSelected(_account);
    showLedger();
}

void LedgerSection::showLedger() {
    // The reload is left out without an account, as there is nothing to query.
    if (!_account) {
        _slot->showContent(
            new EmptyState("list", "Choose an account", "Pick an account above to see every transaction on it."));
        return;
    }
    _ledger->reload();
}

// The account is checked again because a load can end after the account was cleared, and the
// prompt to choose one must then stay. The table takes its account, title and period when it is
// built, so each summary gets a new table.
void LedgerSection::ledgerLoaded() {
    const AsyncValue<LedgerSummary>& summary = _ledger->value();
    if (_account && hasData(_slot, summary))
        _slot->showContent(
            new LedgerTable(_screens, *_account, *summary.data, _cashBook, titleOf(*_account), _from, _to));
}

// The title comes from the list the picker offers; the fallback covers an account outside it and a
// list without data.
std::string LedgerSection::titleOf(const std::string& id) const {
    const AsyncValue<Rows>& list = accounts().value();
    if (list.data)
        for (const Row& account : *list.data)
            if (account.value("id", "") == id)
                return account.value("code", "") + " " + account.value("name", "");
    return "Ledger";
}
