/*
 * Records stock movements and keeps each item's average cost and the ledger in step with them. A
 * movement carries a signed quantity, and the amount on hand is read back from stock_on_hand. The
 * cost is therefore recalculated before the movement is stored, since the average needs the
 * quantity from before it. Opening stock and counts also post a journal entry; recordMovement and
 * reverseMovement post none, and the latter returns a value difference to its caller. The writing
 * methods call one another inside open transactions, so these have to nest.
 */
#include "core/services/stock_service.h"

#include "core/accounting/sql_amount.h"
#include "core/utils/json_fields.h"

#include "core/accounting/stock_exception.h"

#include <cstdlib>

namespace {

Qty qtyOf(const Row& sum) {
    return Qty(sql_amount::summedCount(sum));
}

// (onHand × oldCost + quantity × unitCost) ÷ (onHand + quantity), in hundredths.
Money movingAverage(Qty onHand, Money oldCost, Qty quantity, Money unitCost) {
    using decimal_text::Wide;
    // The products are formed in the wide type because two large counts could overflow a normal
    // integer. 10 units at 5.00 joined by 5 at 8.00 give 90.00 ÷ 15 = 6.00; a negative quantity
    // takes its value out again. Callers must make sure that the two quantities do not add up to
    // zero.
    const Wide value = Wide(onHand.count()) * oldCost.count() + Wide(quantity.count()) * unitCost.count();
    const Qty units = onHand + quantity;
    return Money(decimal_text::fittedOrTooLarge(decimal_text::divideRounded(value, units.count())));
}

} // namespace

// Only an opening or a purchase with a cost above zero moves the average; other movement types are
// stored at the given cost and leave the item's cost price alone. An unknown item throws before
// anything is written.
Row StockService::recordMovement(const Date& date, const std::string& itemId,
                                 const std::optional<std::string>& note, Qty quantity,
                                 const std::string& sourceType, const std::string& movementType,
                                 Money unitCost, const std::optional<std::string>& sourceId) {
    return _store.db().transaction([&] {
        const Row item = liveItem(itemId);
        if (quantity > Qty() && unitCost > Money() &&
            (movementType == "opening" || movementType == "purchase"))
            averageIn(item, quantity, unitCost);
        return storeMovement(date, itemId, note, quantity, sourceType, movementType, unitCost, sourceId);
    });
}

// Undoing a sale brings its units back at the cost they went out at, and the average takes
// them in. Undoing a purchase or a return sends its units back out at their own cost while
// what stays on hand keeps a cost above zero; otherwise they leave at the average, which
// stays, because the stock they came in with was sold at it. A purchase at no cost moved
// no average, so its reversal moves none either.
Money StockService::reverseMovement(const Row& movement, const Date& date, const std::string& note) {
    const std::string itemId = JsonFields::textOrEmpty(movement, "item_id");
    const Qty quantity = -Qty::parse(movement["quantity"]);
    const Money unitCost = Money::parse(movement["unit_cost"]);
    return _store.db().transaction([&] {
        const Row item = liveItem(itemId);
        Money leavesAt = unitCost;
        if (quantity > Qty())
            averageIn(item, quantity, unitCost);
        else if (unitCost > Money())
            leavesAt = sendBackOut(item, quantity, unitCost);
        storeMovement(date, itemId, note, quantity, "document", quantity < Qty() ? "return_out" : "return_in",
                      leavesAt, JsonFields::text(movement, "source_id"));
        // `units` is the quantity of the original movement again. If 5 units bought at 8.00 leave
        // at an average of 6.00, the result is 40.00 - 30.00 = 10.00, the part of the purchase
        // value that did not leave the stock. It is zero when the units move at their own cost.
        const Qty units = -quantity;
        return unitCost.timesQty(units) - leavesAt.timesQty(units);
    });
}

Row StockService::storeMovement(const Date& date, const std::string& itemId, const std::optional<std::string>& note,
                                Qty quantity, const std::string& sourceType, const std::string& movementType,
                                Money unitCost, const std::optional<std::string>& sourceId) {
    return _store.save("stock_movements",
                       makeRow("item_id", itemId, "movement_date", JournalService::dateOnly(date), "movement_type",
                               movementType, "quantity", quantity.toString(), "unit_cost", unitCost.toDecimalString(),
                               "source_type", sourceType, "source_id", JsonFields::orNull(sourceId), "note",
                               JsonFields::orNull(note)),
                       {.audit = false});
}

void StockService::openingStock(const std::string& itemId, Qty quantity, Money unitCost, const Date& date) {
    if (quantity <= Qty())
        throw StockException("Enter the opening quantity.");
    if (!quantity.isEnterable())
        throw StockException(Qty::tooLargeToEnter);
    if (!unitCost.isEnterable())
        throw StockException(Money::tooLargeToEnter);
    _store.db().transaction([&] {
        recordMovement(date, itemId, "Opening stock", quantity, "opening", "opening", unitCost);
        const Money value = unitCost.timesQty(quantity);
        // Stock without value has nothing to post. The return leaves only the lambda, so the
        // movement recorded above stays.
        if (value <= Money())
            return;
        postStockEntry(date, itemId, "Opening stock", _accounts.idByCode("1200"), _accounts.idByCode("3000"),
                       value);
    });
}

Row StockService::createItem(const Row& item, Qty openingQuantity, Money unitCost, const Date& date) {
    return _store.db().transaction([&] {
        const Row stored = _store.save("items", item);
        // With no opening quantity only the item is saved, and `unitCost` and `date` go unused.
        if (openingQuantity > Qty())
            openingStock(stored["id"].get<std::string>(), openingQuantity, unitCost, date);
        return stored;
    });
}

Qty StockService::countAdjustment(const std::string& itemId, Qty counted, const Date& date,
                                  const std::optional<std::string>& reason) {
    if (counted < Qty())
        throw StockException("The counted quantity cannot be negative.");
    if (!counted.isEnterable())
        throw StockException(Qty::tooLargeToEnter);
    return _store.db().transaction([&] {
        const Row item = liveItem(itemId);
        // On hand is read inside the transaction that stores the difference, so the count and its
        // correction belong together. A count that matches writes nothing.
        const Qty difference = counted - onHand(itemId);
        if (difference == Qty())
            return difference;
        const Money unitCost = Money::parse(item["cost_price"]);
        recordMovement(date, itemId, reason, difference, "adjustment", "adjustment", unitCost);

        const Money value = unitCost.timesQty(Qty(std::llabs(difference.count())));
        if (value <= Money())
            return difference;
        const std::string inventory = _accounts.idByCode("1200");
        const std::string adjustments =
            _accounts.ensure("5100", "Stock Adjustments and Write-offs", "expense", "cogs");
        // The posted value is positive either way, so the direction shows in which account is
        // debited. Counting 7 where 10 are on hand at 4.00 debits adjustments and credits
        // inventory with 12.00.
        const bool gain = difference > Qty();
        const std::string memo =
            reason && !reason->empty() ? "Stock adjustment: " + *reason : std::string("Stock adjustment");
        postStockEntry(date, itemId, memo, gain ? inventory : adjustments, gain ? adjustments : inventory,
                       value);
        return difference;
    });
}

// Both read the quantities the database keeps equal to the sums of the live movements.
Qty StockService::onHand(const std::string& itemId) {
    const Rows rows = _store.query("SELECT quantity AS q FROM stock_on_hand WHERE item_id = ?", {itemId});
    return rows.empty() ? Qty() : qtyOf(rows.front()["q"]);
}

std::map<std::string, Qty> StockService::onHandAll() {
    std::map<std::string, Qty> quantities;
    for (const auto& row : _store.query("SELECT item_id, quantity AS q FROM stock_on_hand"))
        quantities[row["item_id"].get<std::string>()] = qtyOf(row["q"]);
    return quantities;
}

std::vector<StockLevel> StockService::levels(bool activeOnly) {
    const Rows items =
        _store.list("items", {.where = activeOnly ? "track_stock = 1 AND is_active = 1" : "track_stock = 1",
                              .orderBy = "name COLLATE NOCASE"});
    // One query fetches the quantities for the whole list; an item without a row there is listed
    // with zero.
    const auto quantities = onHandAll();
    std::vector<StockLevel> result;
    for (const auto& item : items) {
        const auto found = quantities.find(item["id"].get<std::string>());
        result.push_back({item, found == quantities.end() ? Qty() : found->second,
                          Money::parse(item["cost_price"]), Qty::parse(item["reorder_level"])});
    }
    return result;
}

Rows StockService::movements(const std::string& itemId) {
    // Entries of the same day are ordered by when they were created, newest first.
    return _store.query("SELECT * FROM stock_movements WHERE deleted_at IS NULL AND item_id = ? "
                        "ORDER BY movement_date DESC, created_at DESC",
                        {itemId});
}

Row StockService::liveItem(const std::string& itemId) {
    auto item = _store.find("items", itemId);
    if (!item)
        throw StockException("Product not found.");
    return std::move(*item);
}

// Stock coming in at `unitCost` joins the average of what is on hand; into no stock, it
// sets the cost.
void StockService::averageIn(const Row& item, Qty quantity, Money unitCost) {
    // This must run before the movement is stored, or the incoming units would count twice. A
    // negative stock is treated like an empty one: averaging 5 units into -5 would divide by zero.
    const Qty before = onHand(item["id"].get<std::string>());
    saveCost(item, before > Qty() ? movingAverage(before, Money::parse(item["cost_price"]), quantity, unitCost)
                                  : unitCost);
}

// The unit cost at which `quantity` (negative) bought at `unitCost` leaves the stock: its
// own, with the average of the rest following, when the rest keeps a cost above zero; the
// average, left as it is, when nothing or nothing of value would stay.
Money StockService::sendBackOut(const Row& item, Qty quantity, Money unitCost) {
    const Qty before = onHand(item["id"].get<std::string>());
    const Money average = Money::parse(item["cost_price"]);
    // This check also keeps the divisor in movingAverage above zero.
    if (before + quantity <= Qty())
        return average;
    const Money rest = movingAverage(before, average, quantity, unitCost);
    // With 10 on hand at 2.00, sending back 4 bought at 6.00 would leave 20.00 - 24.00, a negative
    // value, so they go at 2.00 instead.
    if (rest <= Money())
        return average;
    saveCost(item, rest);
    return unitCost;
}

// Only the id and the new cost are passed on; the caller's `item` still holds the old cost price
// afterwards.
void StockService::saveCost(const Row& item, Money cost) {
    _store.save("items", {{"id", item["id"]}, {"cost_price", cost.toDecimalString()}}, {.audit = false});
}

void StockService::postStockEntry(const Date& date, const std::string& itemId, const std::string& memo,
                                  const std::string& debitAccountId, const std::string& creditAccountId,
                                  Money value) {
    // Both lines carry the same value, so the entry balances. Callers return early at zero or
    // less, so `value` is positive here.
    _journal.post({date,
                   {{debitAccountId, value, Money()}, {creditAccountId, Money(), value}},
                   memo,
                   "stock",
                   itemId,
                   std::nullopt});
}
