#pragma once

#include <QCoroTask>

class QWidget;
struct ScreenContext;

// "Record other income" (income true) or "Record an expense"; completes with true
// once the entry was posted (the after-write step has run by then).
QCoro::Task<bool> showQuickEntryDialog(QWidget* context, ScreenContext& screens, bool income);
