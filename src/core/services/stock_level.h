#pragma once

#include "core/money/money.h"
#include "core/money/qty.h"
#include "core/database/row.h"

#include <string>

// One stock-tracked item with what is on hand of it.
struct StockLevel {
    Row item;
    Qty onHand;
    Money costPrice;
    Qty reorderLevel;

    std::string id() const { return item["id"].get<std::string>(); }
    bool isLow() const { return onHand > Qty() && reorderLevel > Qty() && onHand <= reorderLevel; }
    bool isOut() const { return onHand <= Qty(); }
};
