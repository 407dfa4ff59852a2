#pragma once

#include "core/database/row.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;
struct ScreenContext;

// Adds a contact or edits `existing`; `type` preselects customer, supplier or both for a
// new one. Resolves true once the contact is saved.
QCoro::Task<bool> showContactDialog(QWidget* parent, ScreenContext& screens,
                                    std::optional<Row> existing = std::nullopt,
                                    std::optional<QString> type = std::nullopt);
