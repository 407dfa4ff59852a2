#pragma once

#include "core/database/row.h"

#include <QCoroTask>
#include <QWidget>

class PayrollLists;
class ProvidedTable;
struct ScreenContext;

// Leave requests, latest first, with their decisions and the dialog that records a new one.
class LeaveTab : public QWidget {
    Q_OBJECT
public:
    LeaveTab(ScreenContext& screens, PayrollLists& lists, QWidget* parent = nullptr);

    ProvidedTable* table() const { return _table; }
    QCoro::Task<> request();
    QCoro::Task<> decide(std::string requestId, bool approve);

private:
    ScreenContext& _screens;
    PayrollLists& _lists;
    ProvidedTable* _table;
};
