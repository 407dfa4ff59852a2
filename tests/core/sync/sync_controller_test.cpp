#include "core/services/business_repository.h"
#include "core/session/session_end.h"
#include "core/sync/sync_controller.h"
#include "support/app_context_fixture.h"
#include "support/sync_verdicts.h"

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

TEST_F(SyncControllerTest, RefusedRowsAreCountedAndReplacedOnesToldOnce) {
    serveEmptySync();
    AppContext& ctx = start({entry("a", "A", "online")}, "a");
    const std::string refused = ctx.localStore().save("contacts", {{"name", "Bo"}})["id"];
    const std::string overtaken = ctx.localStore().save("contacts", {{"name", "Cy"}})["id"];
    refuseAndOvertake(server, refused, overtaken);
    std::vector<std::vector<std::string>> told;
    QObject::connect(&ctx.syncController(), &SyncController::recordsReplaced,
                     [&told](const std::vector<std::string>& labels) { told.push_back(labels); });
    const int versionBefore = ctx.dataVersion().value();
    ctx.tokenStore().save("access", "refresh");
    awaitTask(session().chooseMode(StorageMode::online));

    EXPECT_TRUE(waitUntil([&] { return status().lastSyncedAt.has_value(); }));
    EXPECT_EQ(status().rejected, 1);
    EXPECT_EQ(status().pending, 0);
    EXPECT_EQ(told, std::vector<std::vector<std::string>>{{"Contact Cy Dlamini"}});
    EXPECT_GT(ctx.dataVersion().value(), versionBefore);

    // The next run has nothing to tell; saving the refused row again puts it back in line.
    awaitTask(ctx.syncController().syncNow());
    EXPECT_EQ(told.size(), 1u);
    ctx.localStore().save("contacts", {{"id", refused}, {"name", "Bo Two"}});
    awaitTask(ctx.syncController().refreshPending());
    EXPECT_EQ(status().rejected, 0);
    EXPECT_EQ(status().pending, 1);
}

TEST_F(SyncControllerTest, OnlyARunThatBringsOrMovesRowsBumpsTheDataVersion) {
    serveEmptySync();
    AppContext& ctx = signedIn();
    EXPECT_TRUE(waitUntil([&] { return status().lastSyncedAt.has_value(); }));
    const int quiet = ctx.dataVersion().value();
    awaitTask(ctx.syncController().syncNow());
    EXPECT_EQ(ctx.dataVersion().value(), quiet);

    server.on("GET", "/sync/pull", [](const TestRequest&) {
        const Json row = {{"id", "c-9"},
                          {"name", "From elsewhere"},
                          {"version", 1},
                          {"created_at", "2026-12-16T09:00:00.000000Z"},
                          {"updated_at", "2026-12-16T09:00:00.000000Z"}};
        return TestResponse::json(
            {{"data", {{"changes", {{{"table", "contacts"}, {"row", row}}}}, {"next_seq", 9}, {"has_more", false}}}});
    });
    awaitTask(ctx.syncController().syncNow());
    EXPECT_EQ(ctx.dataVersion().value(), quiet + 1);
}

// The pull is refused with 401, so the client asks for new tokens.
class ExpiredTokenTest : public SyncControllerTest {
protected:
    ExpiredTokenTest() {
        server.on("GET", "/sync/pull", [](const TestRequest&) {
            return TestResponse::json({{"error", {{"message", "Token expired"}}}}, 401);
        });
    }
};

TEST_F(ExpiredTokenTest, ARefusedRefreshEndsTheSessionAndSaysSo) {
    server.on("POST", "/auth/refresh", [](const TestRequest&) {
        return TestResponse::json({{"error", {{"message", "Refresh token revoked"}}}}, 401);
    });
    AppContext& ctx = signedIn();
    ASSERT_TRUE(waitUntil([&] { return !value().isAuthenticated; }));
    EXPECT_TRUE(SessionEnd::marked(ctx.localStore()));
    EXPECT_EQ(ctx.tokenStore().refreshToken(), std::nullopt);
    EXPECT_EQ(status(), SyncStatus());
}

TEST_F(ExpiredTokenTest, ARefreshWithoutAnAnswerKeepsTheSessionAndShowsTheOfflineState) {
    // A status of 0 drops the connection without a reply.
    server.on("POST", "/auth/refresh", [](const TestRequest&) { return TestResponse{.status = 0}; });
    AppContext& ctx = signedIn();
    ASSERT_TRUE(waitUntil([&] { return status().error.has_value(); }));
    EXPECT_EQ(status().error, "Cannot reach the server. Check your internet connection.");
    EXPECT_TRUE(value().isAuthenticated);
    EXPECT_FALSE(SessionEnd::marked(ctx.localStore()));
    EXPECT_EQ(ctx.tokenStore().refreshToken(), "refresh");

    // The next run tries the refresh again.
    server.on("POST", "/auth/refresh", [](const TestRequest&) {
        return TestResponse::json({{"data", {{"access_token", "new-access"}, {"refresh_token", "new-refresh"}}}});
    });
    server.on("GET", "/sync/pull", [](const TestRequest& request) {
        if (request.header("Authorization") != "Bearer new-access")
            return TestResponse::json({{"error", {{"message", "Token expired"}}}}, 401);
        return TestResponse::json({{"data", {{"changes", Json::array()}, {"next_seq", 0}, {"has_more", false}}}});
    });
    awaitTask(ctx.syncController().syncNow());
    EXPECT_FALSE(status().error);
    EXPECT_EQ(ctx.tokenStore().refreshToken(), "new-refresh");
}

} // namespace
