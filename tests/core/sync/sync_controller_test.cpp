#include "core/services/business_repository.h"
#include "core/sync/sync_controller.h"
#include "support/app_context_fixture.h"

#include <QThread>

namespace {

class SyncControllerTest : public AppContextFixture {
protected:
    AppContext& signedIn(std::chrono::milliseconds period = std::chrono::minutes(1)) {
        AppContextOptions options;
        options.syncPeriod = period;
        AppContext& ctx = start({entry("a", "A", "online")}, "a", options);
        ctx.tokenStore().save("access", "refresh");
        awaitTask(session().chooseMode(StorageMode::online));
        return ctx;
    }

    const SyncStatus& status() { return context->syncController().status(); }
    std::size_t pulls() const { return server.count("GET", "/sync/pull"); }
};

TEST_F(SyncControllerTest, AnOfflineBusinessNeverSyncsButCountsItsWaitingRows) {
    AppContextOptions options;
    options.syncPeriod = std::chrono::milliseconds(10);
    AppContext& ctx = start({entry("a", "A")}, "a", options);
    awaitTask(session().chooseMode(StorageMode::offline));
    ctx.localStore().save("contacts", {{"name", "Bo"}});
    ctx.afterWrite();
    QThread::msleep(50);
    settle();
    EXPECT_EQ(status(), (SyncStatus{.pending = 1}));
    EXPECT_EQ(pulls(), 0u);
}

TEST_F(SyncControllerTest, ASignedInSessionSyncsAtOnceAndOnEveryTick) {
    serveEmptySync();
    signedIn(std::chrono::milliseconds(100));
    EXPECT_TRUE(waitUntil([&] { return status().lastSyncedAt.has_value(); }));
    EXPECT_FALSE(status().error);
    EXPECT_TRUE(waitUntil([&] { return pulls() >= 3; }));
}

TEST_F(SyncControllerTest, AFailedRunShowsItsErrorWithTheWaitingRows) {
    server.on("GET", "/sync/pull", [](const TestRequest&) {
        return TestResponse::json({{"message", "Down"}}, 503);
    });
    AppContext& ctx = signedIn();
    ctx.localStore().save("contacts", {{"name", "Bo"}});
    ctx.localStore().execute("UPDATE contacts SET sync_state = 'pending'");
    EXPECT_TRUE(waitUntil([&] { return status().error.has_value(); }));
    EXPECT_FALSE(status().syncing);
    EXPECT_EQ(status().pending, 1);
    EXPECT_FALSE(status().lastSyncedAt);
}

TEST_F(SyncControllerTest, RequestsDuringARunAreDropped) {
    server.hang("GET", "/sync/pull");
    AppContext& ctx = signedIn();
    EXPECT_TRUE(waitUntil([&] { return pulls() == 1; }));
    EXPECT_TRUE(status().syncing);
    ctx.syncController().syncNow();
    ctx.afterWrite();
    settle();
    EXPECT_EQ(pulls(), 1u);
    EXPECT_TRUE(status().syncing);
    EXPECT_TRUE(waitUntil([&] { return !status().syncing; }));
}

TEST_F(SyncControllerTest, TheEngineHeldByAnotherRunIsNotAFailure) {
    server.hang("GET", "/sync/pull");
    AppContextOptions options;
    AppContext& ctx = start({entry("a", "A", "online")}, "a", options);
    auto held = ctx.syncEngine().sync();
    ctx.tokenStore().save("access", "refresh");
    awaitTask(session().chooseMode(StorageMode::online));
    settle();
    awaitTask(ctx.syncController().syncNow());
    EXPECT_FALSE(status().syncing);
    EXPECT_FALSE(status().error);
    awaitTask(std::move(held));
}

TEST_F(SyncControllerTest, ASessionChangeResetsTheStatusAndSyncsAgain) {
    server.on("GET", "/sync/pull", [](const TestRequest&) {
        return TestResponse::json({{"message", "Down"}}, 503);
    });
    AppContext& ctx = signedIn();
    EXPECT_TRUE(waitUntil([&] { return status().error.has_value(); }));
    serveEmptySync();
    awaitTask(session().chooseMode(StorageMode::online));
    EXPECT_EQ(status(), SyncStatus());
    EXPECT_TRUE(waitUntil([&] { return status().lastSyncedAt.has_value(); }));

    awaitTask(session().logout());
    EXPECT_EQ(status(), SyncStatus());
    const auto before = pulls();
    ctx.syncController().syncNow();
    settle();
    EXPECT_EQ(pulls(), before);
}

TEST_F(SyncControllerTest, AChangedProfileIsSentBeforeTheRows) {
    serveEmptySync();
    server.on("PUT", "/business", [](const TestRequest&) {
        return TestResponse::json({{"data", Json::object()}});
    });
    AppContextOptions options;
    AppContext& ctx = start({entry("a", "A", "online")}, "a", options);
    BusinessProfile profile;
    profile.id = "s-1";
    profile.name = "Acme";
    BusinessRepository(ctx.localStore(), StorageMode::online, &ctx.apiClient(), folder()).saveLocal(profile);
    ctx.localStore().setMeta("business_dirty", "1");
    ctx.tokenStore().save("access", "refresh");
    awaitTask(session().chooseMode(StorageMode::online));
    EXPECT_TRUE(waitUntil([&] { return status().lastSyncedAt.has_value(); }));

    std::vector<std::string> order;
    for (const auto& request : server.requests())
        if (request.path == "/business" || request.path == "/sync/pull")
            order.push_back(request.path);
    EXPECT_EQ(order, (std::vector<std::string>{"/business", "/sync/pull"}));
    EXPECT_EQ(ctx.localStore().getMeta("business_dirty"), std::nullopt);
}

} // namespace
