#pragma once

#include "core/data_providers/list_provider.h"
#include "core/database/row.h"
#include "core/services/ledger_query.h"
#include "shared/widgets/search_picker.h"

#include <QDate>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class AsyncSlot;
class LedgerTable;
class RangeBar;
struct ScreenContext;

// Every transaction on one account over a period: the general ledger over every
// account, or the cash book over the active cash and bank accounts. The period starts
// on the first day of the current fiscal year and ends today.
class LedgerSection : public QWidget {
    Q_OBJECT
public:
    LedgerSection(ScreenContext& screens, bool cashBook, std::optional<std::string> preselected,
                  QWidget* parent = nullptr);

    SearchPicker<std::string>* picker() const { return _picker; }
    RangeBar* rangeBar() const { return _range; }
    // None while no ledger is shown.
    LedgerTable* ledgerTable() const;
    const std::optional<std::string>& account() const { return _account; }
    QDate from() const { return _from; }
    QDate to() const { return _to; }

    void chooseAccount(std::optional<std::string> id);
    void setPeriod(QDate from, QDate to);

private:
    ListProvider<Rows>& accounts() const;
    void accountsChanged();
    void showLedger();
    void ledgerLoaded();
    std::string titleOf(const std::string& id) const;

    ScreenContext& _screens;
    bool _cashBook;
    std::optional<std::string> _account;
    QDate _from;
    QDate _to;
    SearchPicker<std::string>* _picker;
    RangeBar* _range;
    AsyncSlot* _slot;
    std::unique_ptr<ListProvider<LedgerSummary>> _ledger;
    ListProvider<Rows>::Subscription _accountsWatch;
    ListProvider<LedgerSummary>::Subscription _ledgerWatch;
};
