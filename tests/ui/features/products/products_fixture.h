/*
 * Supplies the product tests with stock to work on and short ways to read it back. trackedItem()
 * saves an item and moves its stock; the id it returns is what levelOf() and movementsOf() take.
 * All of them go through the one app context that the dialogs and screens under test also use.
 */
#pragma once

#include "core/providers/app_context.h"
#include "core/services/stock_service.h"
#include "core/utils/json_fields.h"
#include "ui/features/sales/sales_list_fixture.h"

#include "support/await_task.h"

// The test company with tracked items of a chosen stock made through the stock service.
class ProductsFixture : public SalesListFixture {
protected:
    StockService& stock() { return context->stockService(); }

    // The sign of onHand picks the movement: "4" is a purchase, "-2" a sale, dated today at the
    // given cost. "0" records none, leaving the item without history.
    std::string trackedItem(const char* name, const char* onHand, const char* cost, const char* reorder = "0",
                            int active = 1) {
        const std::string id = JsonFields::textOrEmpty(store().save("items", {{"kind", "product"},
                                                                             {"name", name},
                                                                             {"unit_price", "9.00"},
                                                                             {"cost_price", cost},
                                                                             {"unit", "pcs"},
                                                                             {"reorder_level", reorder},
                                                                             {"track_stock", 1},
                                                                             {"is_active", active}}),
                                                       "id");
        const Qty quantity = Qty::parse(onHand);
        if (quantity != Qty())
            stock().recordMovement(clock.today(), id, std::nullopt, quantity, "manual",
                                   quantity > Qty() ? "purchase" : "sale", Money::parse(cost));
        // Comes after both writes; a screen that is already open picks up the new item with no
        // further call from the test.
        context->afterWrite();
        return id;
    }

    // Searches inactive items too. An unknown id marks the test as failed but doesn't stop it, and
    // the caller goes on with an empty level.
    StockLevel levelOf(const std::string& itemId) {
        for (const StockLevel& level : stock().levels(false))
            if (level.id() == itemId)
                return level;
        ADD_FAILURE() << "no level for " << itemId;
        return {};
    }

    Rows movementsOf(const std::string& itemId) { return stock().movements(itemId); }

    // The query must return a row and name its count c.
    std::int64_t countOf(const std::string& sql) { return store().query(sql).front()["c"]; }
};
