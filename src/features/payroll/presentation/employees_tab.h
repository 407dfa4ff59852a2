#pragma once

#include "core/data_providers/list_provider.h"
#include "core/database/row.h"

#include <QWidget>

#include <functional>
#include <optional>

class PayrollLists;
class ProvidedTable;
struct ScreenContext;

// Every employee, working or not, by employee number; a tap opens the employee dialog.
class EmployeesTab : public QWidget {
    Q_OBJECT
public:
    using OpenEmployee = std::function<void(std::optional<Row>)>;

    EmployeesTab(ScreenContext& screens, PayrollLists& lists, OpenEmployee open, QWidget* parent = nullptr);

    ProvidedTable* table() const { return _table; }

private:
    QString departmentName(const Row& employee) const;

    Rows _departments;
    ProvidedTable* _table;
    ListProvider<Rows>::Subscription _departmentsSubscription;
};
