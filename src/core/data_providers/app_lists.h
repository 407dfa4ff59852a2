#pragma once

#include "core/accounting/ledger_repository.h"
#include "core/money/money.h"
#include "core/money/qty.h"
#include "core/data_providers/list_provider.h"
#include "core/database/row.h"
#include "core/services/aging_row.h"

#include <map>
#include <string>
#include <vector>

class AppContext;

// The lists that several screens share, each loaded once per data version while on
// screen, and again when another business is opened.
class AppLists {
public:
    explicit AppLists(AppContext& context);

    ListProvider<Rows>& accounts() { return _accounts; }
    ListProvider<Rows>& contacts() { return _contacts; }
    ListProvider<Rows>& items() { return _items; }
    ListProvider<Rows>& employees() { return _employees; }
    ListProvider<Rows>& fiscalYears() { return _fiscalYears; }
    ListProvider<Rows>& cashAccounts() { return _cashAccounts; }
    ListProvider<Rows>& budgets() { return _budgets; }
    // Item id to the quantity on hand, for items with stock movements.
    ListProvider<std::map<std::string, Qty>>& onHand() { return _onHand; }
    ListProvider<std::map<std::string, Money>>& contactBalances() { return _contactBalances; }
    ListProvider<TrialBalance>& trialBalance() { return _trialBalance; }
    // True for what customers owe, false for what is owed to suppliers.
    ListProvider<std::vector<AgingRow>>& aging(bool receivables) {
        return receivables ? _receivablesAging : _payablesAging;
    }

private:
    ListProvider<Rows>::Load plainList(std::string table, std::string order);
    void reloadAll();

    AppContext& _context;
    ListProvider<Rows> _accounts;
    ListProvider<Rows> _contacts;
    ListProvider<Rows> _items;
    ListProvider<Rows> _employees;
    ListProvider<Rows> _fiscalYears;
    ListProvider<Rows> _cashAccounts;
    ListProvider<Rows> _budgets;
    ListProvider<std::map<std::string, Qty>> _onHand;
    ListProvider<std::map<std::string, Money>> _contactBalances;
    ListProvider<TrialBalance> _trialBalance;
    ListProvider<std::vector<AgingRow>> _receivablesAging;
    ListProvider<std::vector<AgingRow>> _payablesAging;
};
