#pragma once

#include "core/services/stock_level.h"

#include <QCoroTask>

class QWidget;
struct ScreenContext;

// Records a stock count of the level's item. Resolves true once a difference was
// recorded, after the after-write step; a count that agrees with the books is refused.
QCoro::Task<bool> showAdjustDialog(QWidget* parent, ScreenContext& screens, StockLevel level);
