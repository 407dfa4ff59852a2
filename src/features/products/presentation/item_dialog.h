#pragma once

#include "core/database/row.h"

#include <QCoroTask>

#include <optional>

class QWidget;
struct ScreenContext;

// Adds a product or service, or edits `existing`; a new tracked product may bring its
// opening stock. Resolves true once saved, after the after-write step.
QCoro::Task<bool> showItemDialog(QWidget* parent, ScreenContext& screens, std::optional<Row> existing = std::nullopt);
