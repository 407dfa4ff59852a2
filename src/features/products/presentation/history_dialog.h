#pragma once

#include "core/services/stock_level.h"

#include <QCoroTask>

class QWidget;
struct ScreenContext;

// Lists the stock movements of the level's item, newest first; completes when closed.
QCoro::Task<> showHistoryDialog(QWidget* parent, ScreenContext& screens, StockLevel level);
