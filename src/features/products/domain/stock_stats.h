#pragma once

#include "core/money/money.h"
#include "core/services/stock_level.h"

#include <vector>

// The four figures above the products screen's tabs. Every level counts, active or not,
// except that only active items count as out of stock.
struct StockStats {
    Money value;
    int tracked = 0;
    int low = 0;
    int out = 0;

    static StockStats of(const std::vector<StockLevel>& levels);
};

// Whether the level's item is listed (`is_active` 1).
bool isActiveItem(const StockLevel& level);
