/*
 * Checks when the context's lists load, reload and drop their values, using a real local store. A
 * test starts a context, subscribes to a list, lets pending work finish with settle and then reads
 * value(). Later writes are followed by afterWrite and another settle before the result is read.
 * The subscription handle has to stay in a variable, since letting go of it ends the watching.
 */
#include "core/data_providers/app_lists.h"
#include "support/app_context_fixture.h"
#include "support/manual_clock.h"

namespace {

class AppListsTest : public AppContextFixture {
protected:
    // The choice of offline mode is awaited, so a test can write to the local store as soon as
    // this returns.
    AppContext& offline() {
        AppContext& ctx = start({entry("a", "A")}, "a");
        awaitTask(session().chooseMode(StorageMode::offline));
        return ctx;
    }

    static std::vector<std::string> names(const AsyncValue<Rows>& value) {
        std::vector<std::string> result;
        // A value without data gives an empty list here, the same as a query that found no rows. A
        // test that must tell the two apart has to look at data itself.
        for (const auto& row : value.data.value_or(Rows{}))
            result.push_back(row.value("name", ""));
        return result;
    }
};

TEST_F(AppListsTest, ListsLoadOnlyWhileWatchedAndReloadAfterAWrite) {
    AppContext& ctx = offline();
    auto& contacts = ctx.lists().contacts();
    auto& items = ctx.lists().items();
    ctx.localStore().save("contacts", {{"name", "bo"}});
    int notified = 0;
    auto watch = contacts.subscribe([&](const AsyncValue<Rows>&) { ++notified; });
    EXPECT_TRUE(contacts.value().isLoading());
    settle();
    EXPECT_EQ(names(contacts.value()), std::vector<std::string>{"bo"});

    ctx.localStore().save("contacts", {{"name", "Al"}});
    ctx.afterWrite();
    // Two calls before one settle lead to a single reload: the first load and this one make the 2
    // loads expected below, with one notification for each.
    ctx.afterWrite();
    settle();
    EXPECT_EQ(names(contacts.value()), (std::vector<std::string>{"Al", "bo"}));
    EXPECT_EQ(contacts.loads(), 2);
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(items.loads(), 0);

    // Assigning an empty handle ends the subscription. The write that follows then loads nothing,
    // and the list is back to loading instead of keeping its old rows.
    watch = {};
    ctx.afterWrite();
    settle();
    EXPECT_EQ(contacts.loads(), 2);
    EXPECT_TRUE(contacts.value().isLoading());
}

TEST_F(AppListsTest, AFailedQueryIsTheListsValue) {
    AppContext& ctx = offline();
    auto watch = ctx.lists().accounts().subscribe([](const AsyncValue<Rows>&) {});
    // With the table gone, the reload's query fails, and the error has to arrive in the list's
    // value.
    ctx.localStore().execute("DROP TABLE accounts");
    ctx.afterWrite();
    settle();
    EXPECT_TRUE(ctx.lists().accounts().value().error);
    EXPECT_FALSE(ctx.lists().accounts().value().errorText.empty());
}

TEST_F(AppListsTest, AnotherBusinessReloadsTheWatchedLists) {
    AppContext& ctx = start({entry("a", "A"), entry("b", "B")}, "a");
    ctx.localStore().save("contacts", {{"name", "Of A"}});
    auto watch = ctx.lists().contacts().subscribe([](const AsyncValue<Rows>&) {});
    settle();
    registry->switchTo("b");
    settle();
    EXPECT_TRUE(names(ctx.lists().contacts().value()).empty());
    // The empty names above could also mean a list still loading; this shows that the query for b
    // has finished and found no rows.
    EXPECT_TRUE(ctx.lists().contacts().value().data.has_value());
}

} // namespace

namespace {

TEST_F(AppListsTest, BudgetsByNameAndStockOnHandFollowTheWrites) {
    AppContext& ctx = offline();
    ctx.localStore().save("budgets", {{"name", "b plan"}, {"fiscal_year_id", "fy"}});
    ctx.localStore().save("budgets", {{"name", "A plan"}, {"fiscal_year_id", "fy"}});
    const Row item = ctx.localStore().save("items", {{"name", "Soap"}, {"type", "product"}});
    const std::string itemId = item.value("id", "");
    auto budgets = ctx.lists().budgets().subscribe([](const AsyncValue<Rows>&) {});
    auto onHand = ctx.lists().onHand().subscribe([](const AsyncValue<std::map<std::string, Qty>>&) {});
    settle();
    EXPECT_EQ(names(ctx.lists().budgets().value()), (std::vector<std::string>{"A plan", "b plan"}));
    EXPECT_TRUE(ctx.lists().onHand().value().data->empty());

    ctx.stockService().recordMovement(dates::fromYmd(2026, 12, 1), itemId, std::nullopt, Qty::units(7), "count",
                                      "adjustment", Money::units(3));
    ctx.afterWrite();
    settle();
    EXPECT_EQ(ctx.lists().onHand().value().data->at(itemId), Qty::units(7));
}

TEST_F(AppListsTest, AgingIsAsAtTheClocksDate) {
    using namespace std::chrono;
    const ManualClock clock{ManualClock::utc(2031y / February / 15, hours(12))};
    AppContextOptions options;
    options.clock = &clock;
    AppContext& ctx = start({entry("a", "A")}, "a", options);
    awaitTask(session().chooseMode(StorageMode::offline));
    ctx.localStore().save("documents", {{"doc_type", "invoice"}, {"number", "INV-1"}, {"status", "sent"},
                                        {"issue_date", "2031-01-01"}, {"due_date", "2031-01-01"},
                                        {"total", "100.00"}, {"amount_paid", "0.00"}});
    auto watch = ctx.lists().aging(true).subscribe([](const AsyncValue<std::vector<AgingRow>>&) {});
    settle();
    const auto& rows = ctx.lists().aging(true).value().data;
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 1u);
    // From 1 January to 15 February is 30 + 15 = 45 days, and the open amount is 100.00 - 0.00.
    EXPECT_EQ(rows->front().buckets[2], Money::units(100)); // 45 days overdue
}

} // namespace
