#pragma once

#include "core/database/row.h"

#include <QCoroTask>

#include <optional>

class QWidget;
struct ScreenContext;

// Adds an account, or edits `existing`; completes with true once an account was saved
// (the after-write step has run by then).
QCoro::Task<bool> showAccountDialog(QWidget* context, ScreenContext& screens,
                                    std::optional<Row> existing = std::nullopt);
