#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>
#include <string>

class QWidget;
struct ScreenContext;

// The "Add a bank account" dialog: completes with true once an account was added and the
// lists were told to reload.
QCoro::Task<bool> showBankAccountDialog(QWidget* context, ScreenContext& screens);

// The check of "Balance today": may be empty (zero) or negative (an overdrawn account),
// but must read as an amount, so that a mistyped balance is never taken as zero.
std::optional<QString> balanceTodayMessage(const QString& text);
