#pragma once

#include "core/money/money.h"

// The four figures above the products screen's tabs. Every stock-tracked item counts,
// active or not, except that only active items count as out of stock.
struct StockStats {
    Money value;
    int tracked = 0;
    int low = 0;
    int out = 0;
};
