#pragma once

#include "core/money/money.h"
#include "core/data_providers/list_provider.h"
#include "core/database/row.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>
#include <string>

class AsyncSlot;
class QLabel;
class QVBoxLayout;
class ReconcilePanel;
struct ScreenContext;
template <typename Row> class AppTable;

// The bank accounts with their balances in the books, the dialog that adds one, the
// reconciliation of one account against a statement and the reconciliations done.
class BankSection : public QWidget {
    Q_OBJECT
public:
    explicit BankSection(ScreenContext& screens, QWidget* parent = nullptr);

    AppTable<Row>* accountsTable() const { return _accountsTable; }
    ReconcilePanel* panel() const;
    AppTable<Row>* historyTable() const { return _historyTable; }

    // Opens the reconciliation panel of the bank account (what "Reconcile" does).
    void reconcile(const std::string& bankAccountId);

private:
    QWidget* buildTitle();
    void showAccounts(const AsyncValue<Rows>& accounts);
    void showPanel();
    void closePanel();
    void showHistory();
    QString lastReconciled(const std::string& bankAccountId) const;
    QString accountName(const std::string& bankAccountId) const;
    void addAccount();

    ScreenContext& _screens;
    ListProvider<Rows> _bankAccounts;
    ListProvider<std::map<std::string, Money>> _balances;
    ListProvider<Rows> _reconciliations;
    Rows _accounts;
    std::map<std::string, Money> _balanceOf;
    Rows _history;
    std::optional<std::string> _selected;

    AsyncSlot* _accountsSlot;
    AppTable<Row>* _accountsTable = nullptr;
    QVBoxLayout* _panelPlace;
    QPointer<ReconcilePanel> _panel;
    QLabel* _historyTitle;
    AppTable<Row>* _historyTable;

    ListProvider<Rows>::Subscription _accountsWatch;
    ListProvider<std::map<std::string, Money>>::Subscription _balancesWatch;
    ListProvider<Rows>::Subscription _historyWatch;
};
