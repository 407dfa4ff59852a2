/*
 * Adds up stock figures from levels already in memory.
 */
#include "features/products/domain/stock_stats.h"

// Just the integer 1 counts as active; a missing column or the text "1" does not.
bool isActiveItem(const StockLevel& level) {
    const auto found = level.item.find("is_active");
    return found != level.item.end() && found->is_number_integer() && found->get<int>() == 1;
}

StockStats StockStats::of(const std::vector<StockLevel>& levels) {
    StockStats stats;
    for (const StockLevel& level : levels) {
        // Three on hand at a cost of 2.00 add 6.00.
        stats.value += level.costPrice.timesQty(level.onHand);
        ++stats.tracked;
        if (level.isLow())
            ++stats.low;
        if (level.isOut() && isActiveItem(level))
            ++stats.out;
    }
    return stats;
}
