/*
 * Binds each shared list to the query or service call that loads it, and decides when it loads
 * again. The constructor only stores the loaders; a ListProvider runs its own later, while it has
 * subscribers. A change of the data or of the business reloads every list through reloadAll(), a
 * session change only the contact balances.
 */
#include "core/data_providers/app_lists.h"

#include "core/providers/app_context.h"
#include "core/session/session_controller.h"
#include "core/utils/dates.h"

AppLists::AppLists(AppContext& context)
    : _context(context), _accounts(plainList("accounts", "code")),
      _contacts(plainList("contacts", "name COLLATE NOCASE")),
      _items(plainList("items", "name COLLATE NOCASE")), _employees(plainList("employees", "employee_no")),
      _fiscalYears(plainList("fiscal_years", "start_date DESC")), _cashAccounts([this] {
          return _context.accountService().ofSubtypes({"cash", "bank"});
      }),
      _budgets(plainList("budgets", "name COLLATE NOCASE")),
      _onHand([this] { return _context.stockService().onHandAll(); }),
      _contactBalances([this] { return _context.contactService().balances(); }),
      _trialBalance([this] { return _context.ledgerRepository().trialBalance(dates::fromYmd(2100, 1, 1)); }),
      _receivablesAging([this] { return _context.reportService().aging(_context.clock().today(), true); }),
      _payablesAging([this] { return _context.reportService().aging(_context.clock().today(), false); }) {
    QObject::connect(&_context.dataVersion(), &DataVersion::changed, &_context, [this] { reloadAll(); });
    QObject::connect(&_context, &AppContext::businessChanged, &_context, [this] { reloadAll(); });
    QObject::connect(&_context.session(), &SessionController::changed, &_context,
                     [this] { _contactBalances.reload(); });
}

ListProvider<Rows>::Load AppLists::plainList(std::string table, std::string order) {
    // The closure owns both strings and asks the context for its store at each load instead of
    // keeping one.
    return [this, table = std::move(table), order = std::move(order)] {
        return _context.localStore().list(table, {.orderBy = order});
    };
}

// A list without subscribers ignores reload(), so only watched lists are queried.
void AppLists::reloadAll() {
    _accounts.reload();
    _contacts.reload();
    _items.reload();
    _employees.reload();
    _fiscalYears.reload();
    _cashAccounts.reload();
    _budgets.reload();
    _onHand.reload();
    _contactBalances.reload();
    _trialBalance.reload();
    _receivablesAging.reload();
    _payablesAging.reload();
}
