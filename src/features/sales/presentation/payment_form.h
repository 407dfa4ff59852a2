#pragma once

#include "core/money/money.h"

#include <QWidget>

#include <vector>

class AppContext;
class AppField;
class ErrorLine;
class Form;
class PaymentController;
class QLabel;
class QVBoxLayout;
template <typename T> class SearchPicker;

// The fields of the payment dialog over its controller: who, how much, when, how and
// where, and the list of open documents with one allocation field each.
class PaymentForm : public QWidget {
    Q_OBJECT
public:
    PaymentForm(AppContext& app, PaymentController& controller, QWidget* parent = nullptr);

    Form* form() const { return _form; }
    SearchPicker<std::string>* contactPicker() const { return _contact; }
    AppField* amountField() const { return _amount; }
    AppField* referenceField() const { return _reference; }
    const std::vector<AppField*>& allocationFields() const { return _allocations; }
    // The text under the open documents: the over-allocation error, or where the money
    // no document takes goes (the opening balance, a credit), a line each.
    QString footerText() const;

private:
    QWidget* buildContactPicker();
    QWidget* buildAmountRow();
    QWidget* buildMethodRow();
    void rebuildOpenList();
    QWidget* openRow(std::size_t index);
    void showValues();
    QString money(Money amount) const;

    AppContext& _app;
    PaymentController& _controller;
    Form* _form;
    SearchPicker<std::string>* _contact = nullptr;
    AppField* _amount = nullptr;
    AppField* _reference = nullptr;
    QVBoxLayout* _openList = nullptr;
    std::vector<AppField*> _allocations;
    ErrorLine* _overAllocated = nullptr;
    QLabel* _settles = nullptr;
    QLabel* _credit = nullptr;
};
