#pragma once

#include <QCoroTask>
#include <QWidget>

#include <string>

class PayrollLists;
class ProvidedTable;
struct ScreenContext;

// Hours worked per employee and day, for the record only; they never change pay.
class TimesheetsTab : public QWidget {
    Q_OBJECT
public:
    TimesheetsTab(ScreenContext& screens, PayrollLists& lists, QWidget* parent = nullptr);

    ProvidedTable* table() const { return _table; }
    QCoro::Task<> add();
    QCoro::Task<> approve(std::string id);
    QCoro::Task<> remove(std::string id);

private:
    ScreenContext& _screens;
    ProvidedTable* _table;
};
