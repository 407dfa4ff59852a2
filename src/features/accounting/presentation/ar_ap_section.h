#pragma once

#include <QCoroTask>
#include <QWidget>

class AgingTable;
struct ScreenContext;

// What customers owe and what is owed to suppliers, by age, with the actions that
// record a payment either way.
class ArApSection : public QWidget {
    Q_OBJECT
public:
    explicit ArApSection(ScreenContext& screens, QWidget* parent = nullptr);

    AgingTable* customers() const { return _customers; }
    AgingTable* suppliers() const { return _suppliers; }

private:
    QWidget* heading(const QString& title, QWidget* action);
    QCoro::Task<> recordPayment(bool receive);

    ScreenContext& _screens;
    AgingTable* _customers;
    AgingTable* _suppliers;
};
