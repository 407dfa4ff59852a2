#pragma once

class SqliteConnection;

// The quantity on hand of every item with live stock movements, in ten-thousandths, kept
// by triggers on the movements so that a stock check before posting costs one lookup
// however many movements an item has.
class StockOnHand {
public:
    static constexpr const char* table = "stock_on_hand";

    // Builds the quantities from the movements when the file lacks them; see DerivedTable.
    static void ensure(SqliteConnection& connection);
};
