#pragma once

#include "core/database/row.h"
#include "core/services/stock_level.h"
#include "features/products/domain/stock_stats.h"

#include <QString>

#include <vector>

class LocalStore;

// The rows of the products screen: live, active items in name order (without regard to
// case, then by id), each read with what is on hand of it. With a search, only those
// whose name and SKU, joined by a blank, hold it without regard to case.
class ItemListQuery {
public:
    // Up to `limit` items after `after` (a row this returned) when given, with the columns
    // the list shows and "on_hand" (ten-thousandths, 0 without movements).
    static Rows items(LocalStore& store, const QString& search, const Row* after, int limit);
    // The same over the stock-tracked items, as their stock levels.
    static std::vector<StockLevel> levels(LocalStore& store, const QString& search, const StockLevel* after,
                                          int limit);
    // The four figures over every live stock-tracked item, as the database keeps them.
    static StockStats stats(LocalStore& store);
    // Whether the business has any live item, active or not.
    static bool any(LocalStore& store);
};
