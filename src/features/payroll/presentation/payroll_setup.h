#pragma once

#include "core/data_providers/list_provider.h"
#include "core/database/row.h"
#include "shared/widgets/col.h"

#include <QCoroTask>
#include <QWidget>

#include <string>
#include <vector>

class PayrollLists;
class ProvidedTable;
class QPushButton;
struct ScreenContext;

// The payroll settings: statutory rates, allowances, deductions, leave types and departments.
class PayrollSetup : public QWidget {
    Q_OBJECT
public:
    PayrollSetup(ScreenContext& screens, PayrollLists& lists, QWidget* parent = nullptr);

    QPushButton* suggestButton() const { return _suggest; }
    ProvidedTable* rates() const { return _rates; }
    ProvidedTable* earnings() const { return _earnings; }
    ProvidedTable* deductions() const { return _deductions; }
    ProvidedTable* leaveTypes() const { return _leaveTypes; }
    ProvidedTable* departments() const { return _departments; }

    // "Add the usual ones".
    QCoro::Task<> suggest();
    QCoro::Task<> remove(std::string table, std::string id);

private:
    QWidget* header(const QString& title, std::function<void()> add);
    Col<Row> removeColumn(const char* table);
    void offerSuggestion();

    ScreenContext& _screens;
    PayrollLists& _lists;
    QPushButton* _suggest;
    ProvidedTable* _rates;
    ProvidedTable* _earnings;
    ProvidedTable* _deductions;
    ProvidedTable* _leaveTypes;
    ProvidedTable* _departments;
    std::vector<ListProvider<Rows>::Subscription> _subscriptions;
};
