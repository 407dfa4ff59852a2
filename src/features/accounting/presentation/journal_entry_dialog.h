#pragma once

#include <QCoroTask>

class QWidget;
struct ScreenContext;

// The manual journal entry dialog; completes with true once an entry was posted (the
// after-write step has run by then).
QCoro::Task<bool> showJournalDialog(QWidget* context, ScreenContext& screens);
