/*
 * Shows the bank accounts, the reconciliation panel of a chosen account and the completed
 * reconciliations. Three providers load the accounts, their book balances and the history
 * separately, and their results may arrive in any order. Each subscription copies its result into
 * a member, and the table cells look up balances and dates there when they are built. The chosen
 * account is kept as an id, so showPanel can work out which panel belongs on screen after the
 * accounts reload.
 */
#include "features/accounting/presentation/bank_section.h"

#include "core/accounting/ledger_repository.h"
#include "core/providers/app_context.h"
#include "core/utils/json_fields.h"
#include "features/accounting/presentation/bank_account_dialog.h"
#include "features/accounting/presentation/reconcile_panel.h"
#include "shared/screen_context.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/text_style.h"
#include "shared/widgets/action_button.h"
#include "shared/widgets/app_table.h"
#include "shared/widgets/async_slot.h"
#include "shared/widgets/display_text.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/tab_order.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

QString textOf(const Row& row, const char* key) { return QString::fromStdString(JsonFields::textOrEmpty(row, key)); }

// Shared by the history table and the "Last reconciled" column, so an unfinished reconciliation
// counts in neither.
bool isCompleted(const Row& reconciliation) {
    return JsonFields::textOrEmpty(reconciliation, "status") == "completed";
}

} // namespace

BankSection::BankSection(ScreenContext& screens, QWidget* parent)
    : QWidget(parent), _screens(screens), _bankAccounts([this] {
          return _screens.app.localStore().list("bank_accounts", {.orderBy = "name COLLATE NOCASE"});
      }),
      _balances([this] {
          // Two ids are at work: the map is keyed by the bank account's own id, while the balance
          // is asked for by the ledger account it points to in account_id.
          std::map<std::string, Money> balances;
          LedgerRepository& ledger = _screens.app.ledgerRepository();
          for (const Row& account : _screens.app.localStore().list("bank_accounts"))
              balances[JsonFields::textOrEmpty(account, "id")] =
                  ledger.accountBalance(JsonFields::textOrEmpty(account, "account_id"), dates::fromYmd(2100, 1, 1));
          return balances;
      }),
      _reconciliations([this] {
          return _screens.app.localStore().list("bank_reconciliations", {.orderBy = "statement_date DESC"});
      }),
      _accountsSlot(new AsyncSlot), _historyTitle(styledLabel("Reconciliation history", TextStyle::titleMedium)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(buildTitle());
    column->addWidget(_accountsSlot);
    _panelPlace = new QVBoxLayout;
    column->addLayout(_panelPlace);
    column->addWidget(_historyTitle);
    _historyTable = new AppTable<Row>(
        {{"Statement date",
          [](const Row& r) { return cellText(fmtDate(JsonFields::text(r, "statement_date")), {.bold = true}); }, 2},
         {"Account", [this](const Row& r) { return cellText(accountName(JsonFields::textOrEmpty(r, "bank_account_id"))); },
          3},
         {"Statement balance",
          [this](const Row& r) {
              return cellText(QString::fromStdString(_screens.app.currencyFormat().formatString(
                                  JsonFields::textOrEmpty(r, "statement_balance"))),
                              {.right = true});
          },
          2, true},
         {"Status", [](const Row&) { return cellChip({"Agreed", AppColors::green}); }, 2}},
        {});
    _historyTable->setFitToRows(true);
    column->addWidget(_historyTable);
    column->addStretch(1);
    // The history is still empty here, so this hides the title and the table until there is
    // something to list.
    showHistory();

    _accountsSlot->showLoading();
    // All three are reloaded together because the accounts table draws on each of them. The same
    // step serves a change of the data and a change of business.
    auto reloadAll = [this] {
        _bankAccounts.reload();
        _balances.reload();
        _reconciliations.reload();
    };
    connect(&_screens.app.dataVersion(), &DataVersion::changed, this, reloadAll);
    connect(&_screens.app, &AppContext::businessChanged, this, reloadAll);
    // The balances and the history count as empty until they are there.
    _balancesWatch = _balances.subscribe([this](const AsyncValue<std::map<std::string, Money>>& balances) {
        // While a load has no data this is an empty map, and the accounts show a zero balance.
        _balanceOf = balances.data.value_or(std::map<std::string, Money>());
        // The accounts are the same, but setting them again rebuilds the cells with the new
        // balances. Before the table exists there is nothing to do, as showAccounts reads the
        // balances when it fills it.
        if (_accountsTable)
            _accountsTable->setRows(_accounts);
    });
    _historyWatch = _reconciliations.subscribe([this](const AsyncValue<Rows>& history) {
        _history = history.data.value_or(Rows());
        showHistory();
        if (_accountsTable)
            _accountsTable->setRows(_accounts);
    });
    // Kept in a member like the other two subscriptions, as it belongs to the life of this
    // section.
    _accountsWatch = _bankAccounts.subscribe([this](const AsyncValue<Rows>& accounts) { showAccounts(accounts); });
}

QWidget* BankSection::buildTitle() {
    auto* title = new QWidget;
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(styledLabel("Bank accounts", TextStyle::titleMedium), 1);
    QPushButton* add = actionButton("Add a bank account", "add");
    connect(add, &QPushButton::clicked, this, &BankSection::addAccount);
    row->addWidget(add);
    return title;
}

void BankSection::showAccounts(const AsyncValue<Rows>& accounts) {
    if (accounts.error) {
        _accountsSlot->showError(QString::fromStdString(accounts.errorText));
        return;
    }
    // Neither an error nor data means the load is still going on, so the slot is left as it is.
    if (!accounts.data)
        return;
    _accounts = *accounts.data;
    // The table is built with the first data; later loads replace its rows. Its cell functions
    // look up members through this object, so they need no rebuilding when the balances or the
    // history change.
    if (!_accountsTable) {
        // A second add button, shown inside the empty state. The one beside the title is separate,
        // since a widget can have only one parent.
        QPushButton* add = actionButton("Add a bank account", "add");
        connect(add, &QPushButton::clicked, this, &BankSection::addAccount);
        _accountsTable = new AppTable<Row>(
            {{"Name", [](const Row& a) { return cellText(textOf(a, "name"), {.bold = true}); }, 3},
             {"Bank", [](const Row& a) { return cellText(textOf(a, "bank_name")); }, 3},
             {"Account no.", [](const Row& a) { return cellText(textOf(a, "account_number")); }, 2},
             {"Last reconciled",
              [this](const Row& a) {
                  // An empty text means that no completed reconciliation was found, which is shown
                  // in amber as a reminder.
                  const QString last = lastReconciled(JsonFields::textOrEmpty(a, "id"));
                  return last.isEmpty() ? cellText("Never", {.color = AppColors::amber}) : cellText(last);
              },
              2},
             {"Books balance",
              [this](const Row& a) {
                  // An account that is not in the map yet shows as zero.
                  const auto found = _balanceOf.find(JsonFields::textOrEmpty(a, "id"));
                  const Money balance = found == _balanceOf.end() ? Money() : found->second;
                  return cellText(QString::fromStdString(_screens.app.currencyFormat().format(balance)),
                                  {.bold = true, .right = true});
              },
              2, true},
             {"",
              [this](const Row& a) {
                  // The id is copied into the handlers because the row reference is good only
                  // during this call, while the button is clicked much later.
                  return cellWidget(
                      [this, id = JsonFields::textOrEmpty(a, "id")] {
                          QPushButton* button = actionButton("Reconcile", {}, "text");
                          connect(button, &QPushButton::clicked, this, [this, id] { reconcile(id); });
                          return button;
                      },
                      true);
              },
              2, true}},
            {}, {},
            new EmptyState("account_balance", "No bank accounts yet",
                           "Add your bank account so you can match your books against the bank statement.", add));
        _accountsTable->setFitToRows(true);
        _accountsSlot->showContent(_accountsTable);
    }
    _accountsTable->setRows(_accounts);
    // The new list may lack the selected account, so the panel is worked out again.
    showPanel();
}

ReconcilePanel* BankSection::panel() const { return _panel; }

// The panel opens with the focus in its first field, where the statement is typed in.
void BankSection::reconcile(const std::string& bankAccountId) {
    // The choice is remembered even if the accounts have not loaded yet: showPanel then does
    // nothing, and showAccounts opens the panel when they arrive.
    _selected = bankAccountId;
    showPanel();
    // Once the layout has shown the panel it just took in.
    QTimer::singleShot(0, this, [panel = QPointer<ReconcilePanel>(_panel)] {
        // The panel may have been closed or replaced before the timer fires; the guarded pointer
        // is null once it is deleted.
        if (panel)
            focusFirstField(panel);
    });
}

void BankSection::showPanel() {
    // No choice, or no accounts to choose from, means no panel.
    if (!_selected || _accounts.empty()) {
        if (_panel)
            closePanel();
        return;
    }
    auto account = std::find_if(_accounts.begin(), _accounts.end(),
                                [this](const Row& a) { return JsonFields::textOrEmpty(a, "id") == *_selected; });
    // If the selected account is gone, the first in the list stands in for it. With accounts A and
    // B and a selection of C, the panel opens for A.
    if (account == _accounts.end())
        account = _accounts.begin();
    const std::string id = JsonFields::textOrEmpty(*account, "id");
    // The panel already shows this account, so it is kept. Without this, each reload of the
    // accounts would replace it and lose what was typed.
    if (_panel && _panel->bankAccountId() == id)
        return;
    if (_panel)
        closePanel();
    // The panel may be the one asking to close: it goes once its call has returned.
    // Closed by its own buttons, it hands the focus back to the accounts, where it was opened.
    _panel = new ReconcilePanel(_screens, *account, [this] {
        _selected.reset();
        showPanel();
        focusFirstStop(_accountsTable);
    });
    // Added to its own layout, which holds the place between the accounts and the history.
    _panelPlace->addWidget(_panel);
}

// Needs an open panel, which both callers check. It is hidden at once because its deletion waits
// for the event loop, and the pointer is cleared by hand so that showPanel does not take it for an
// open one meanwhile.
void BankSection::closePanel() {
    _panel->hide();
    _panel->deleteLater();
    _panel = nullptr;
}

void BankSection::showHistory() {
    Rows completed;
    std::copy_if(_history.begin(), _history.end(), std::back_inserter(completed), isCompleted);
    _historyTitle->setVisible(!_history.empty());
    _historyTable->setVisible(!_history.empty());
    _historyTable->setRows(completed);
}

// Takes the first match and relies on the history being loaded with the newest statement date
// first. With completed statements of March and February it returns March; another order in the
// query would break this.
QString BankSection::lastReconciled(const std::string& bankAccountId) const {
    for (const Row& reconciliation : _history)
        if (isCompleted(reconciliation) && JsonFields::textOrEmpty(reconciliation, "bank_account_id") == bankAccountId)
            return fmtDate(JsonFields::text(reconciliation, "statement_date"));
    return {};
}

QString BankSection::accountName(const std::string& bankAccountId) const {
    for (const Row& account : _accounts)
        if (JsonFields::textOrEmpty(account, "id") == bankAccountId)
            return textOf(account, "name");
    // An account that is not in the loaded list gives an empty name.
    return {};
}

// The task is not awaited: a QCoro task starts at once, and the dialog itself calls afterWrite
// once an account was added.
void BankSection::addAccount() { showBankAccountDialog(this, _screens); }
