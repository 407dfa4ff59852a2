#pragma once

#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/money/money.h"
#include "core/money/qty.h"
#include "core/database/local_store.h"
#include "core/services/stock_level.h"
#include "core/utils/dates.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// Stock of tracked products: signed movements, the quantity on hand as their sum, and
// the moving-average unit cost kept in the item's cost price. Opening stock and count
// differences are also posted to the ledger.
class StockService {
public:
    StockService(LocalStore& store, AccountService& accounts, JournalService& journal)
        : _store(store), _accounts(accounts), _journal(journal) {}

    // Stores one movement; an opening or purchase movement first updates the average cost.
    Row recordMovement(const Date& date, const std::string& itemId, const std::optional<std::string>& note,
                       Qty quantity, const std::string& sourceType, const std::string& movementType,
                       Money unitCost, const std::optional<std::string>& sourceId = std::nullopt);
    // Records the movement that undoes `movement` of a voided document, dated `date`. Returns
    // the part of the value the void takes out that the stock cannot give back (negative:
    // the stock gives back more), which belongs to cost of sales.
    Money reverseMovement(const Row& movement, const Date& date, const std::string& note);
    void openingStock(const std::string& itemId, Qty quantity, Money unitCost, const Date& date);
    // Stores a new item and, when `openingQuantity` is above zero, its opening stock, in
    // one transaction: refused opening stock leaves no item behind. Returns the stored row.
    Row createItem(const Row& item, Qty openingQuantity, Money unitCost, const Date& date);
    // Records counted minus on hand; zero when the count agrees and nothing was written.
    Qty countAdjustment(const std::string& itemId, Qty counted, const Date& date,
                        const std::optional<std::string>& reason);

    Qty onHand(const std::string& itemId);
    // Only items with at least one live movement have an entry.
    std::map<std::string, Qty> onHandAll();
    std::vector<StockLevel> levels(bool activeOnly = true);
    // Newest first.
    Rows movements(const std::string& itemId);

private:
    Row liveItem(const std::string& itemId);
    Row storeMovement(const Date& date, const std::string& itemId, const std::optional<std::string>& note,
                      Qty quantity, const std::string& sourceType, const std::string& movementType, Money unitCost,
                      const std::optional<std::string>& sourceId);
    void averageIn(const Row& item, Qty quantity, Money unitCost);
    Money sendBackOut(const Row& item, Qty quantity, Money unitCost);
    void saveCost(const Row& item, Money cost);
    void postStockEntry(const Date& date, const std::string& itemId, const std::string& memo,
                        const std::string& debitAccountId, const std::string& creditAccountId, Money value);

    LocalStore& _store;
    AccountService& _accounts;
    JournalService& _journal;
};
