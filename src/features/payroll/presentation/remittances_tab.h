/*
 * Declares a widget that lists outstanding remittances and lets one be paid.
 */
#pragma once

#include "core/data_providers/list_provider.h"
#include "core/database/row.h"

#include <QCoroTask>
#include <QWidget>

class Banner;
class PayrollLists;
class ProvidedTable;
struct ScreenContext;

// The PAYE and ENPF amounts that approved pay runs owe, and their payment.
class RemittancesTab : public QWidget {
    Q_OBJECT
public:
    RemittancesTab(ScreenContext& screens, PayrollLists& lists, QWidget* parent = nullptr);

    ProvidedTable* table() const { return _table; }
    Banner* banner() const { return _banner; }
    // Takes the row by value, so the coroutine keeps its own copy while it is suspended.
    QCoro::Task<> pay(Row remittance);

private:
    void showOutstanding(const Rows& remittances);

    ScreenContext& _screens;
    // Starts null, unlike `_table`, which has no default and has to be set by the constructor.
    Banner* _banner = nullptr;
    ProvidedTable* _table;
    ListProvider<Rows>::Subscription _subscription;
};
