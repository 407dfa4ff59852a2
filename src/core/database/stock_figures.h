#pragma once

class SqliteConnection;

// The four figures over every live stock-tracked item (stock value in hundredths, how many
// are tracked, low and out of stock) in one row, kept by triggers on the items and on
// what is on hand of them, so the products screen reads them at once however many items
// the business has. An item's value is rounded to the cent before it is added; a holding
// worth 10^13 or more is left out of the value and counted as oversized instead.
class StockFigures {
public:
    static constexpr const char* table = "stock_figures";

    // Builds the figures from the items when the file lacks them; see DerivedTable. What
    // is on hand must be kept already (StockOnHand::ensure).
    static void ensure(SqliteConnection& connection);
};
