#pragma once

#include "core/database/row.h"

#include <QCoroTask>

#include <optional>

class QWidget;
struct ScreenContext;

// The set-up dialogs: each adds a row, or edits `existing`, and completes with true
// when the row was saved.
QCoro::Task<bool> showRateDialog(QWidget* context, ScreenContext& screens, std::optional<Row> existing = std::nullopt);
QCoro::Task<bool> showEarningDialog(QWidget* context, ScreenContext& screens,
                                    std::optional<Row> existing = std::nullopt);
QCoro::Task<bool> showDeductionDialog(QWidget* context, ScreenContext& screens,
                                      std::optional<Row> existing = std::nullopt);
QCoro::Task<bool> showLeaveTypeDialog(QWidget* context, ScreenContext& screens,
                                      std::optional<Row> existing = std::nullopt);
QCoro::Task<bool> showDepartmentDialog(QWidget* context, ScreenContext& screens,
                                       std::optional<Row> existing = std::nullopt);
