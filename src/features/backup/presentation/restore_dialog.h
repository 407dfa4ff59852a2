#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;
struct ScreenContext;

// Asks for a backup file and its password, then stages that backup to replace the
// books of the open business at the next start. Completes with the text that says
// what was staged, or none when the user cancelled.
QCoro::Task<std::optional<QString>> showRestoreDialog(QWidget* context, ScreenContext& screens);
