#pragma once

#include "core/database/row.h"

#include <QCoroTask>

#include <optional>

class PayrollLists;
class QWidget;
struct ScreenContext;

// Adds an employee, or edits `existing`; completes with true when the row was saved.
QCoro::Task<bool> showEmployeeDialog(QWidget* context, ScreenContext& screens, PayrollLists& lists,
                                     std::optional<Row> existing = std::nullopt);
