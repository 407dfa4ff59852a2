#pragma once

#include "core/accounting/ledger_repository.h"
#include "core/data_providers/list_provider.h"
#include "core/database/row.h"
#include "shared/widgets/app_table.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>

class AsyncSlot;
struct ScreenContext;

// The chart of accounts: one table per kind of account with each account's signed
// balance from one trial balance; a row opens the account dialog, its "Ledger" button
// the account's general ledger.
class ChartSection : public QWidget {
    Q_OBJECT
public:
    using OpenLedger = std::function<void(const std::string& accountId)>;

    ChartSection(ScreenContext& screens, OpenLedger openLedger, QWidget* parent = nullptr);

    // The table of one kind ("asset", ...); none while the accounts are not shown.
    AppTable<Row>* table(const std::string& kind) const;

private:
    void refresh();
    QWidget* buildChart(const Rows& accounts);
    QWidget* buildGroup(const std::string& kind, std::vector<Row> accounts,
                        const std::map<std::string, Money>& balances);
    QCoro::Task<> edit(std::optional<Row> account);

    ScreenContext& _screens;
    OpenLedger _openLedger;
    AsyncSlot* _slot;
    std::map<std::string, AppTable<Row>*> _tables;
    ListProvider<Rows>::Subscription _accounts;
    ListProvider<TrialBalance>::Subscription _trialBalance;
};
