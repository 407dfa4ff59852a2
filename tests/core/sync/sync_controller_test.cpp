/*
 * Exercises the controller that decides when sync runs happen and what the user sees of them. The
 * tests sign in against a test server, which starts a run, then wait for the status, pull count,
 * data version or replaced-records signal to change. Choosing a mode builds the session, so server
 * replies, tokens and signal connections have to be in place before that call if the first run is
 * to meet them.
 */
#include "core/services/business_repository.h"
#include "core/session/session_end.h"
#include "core/sync/sync_controller.h"
#include "support/app_context_fixture.h"
#include "support/sync_verdicts.h"

#include <QThread>

#include <atomic>
#include <thread>

namespace {

// Adds a signed-in start and two readings, the controller's status and the number of pulls, to the
// application fixture.
class SyncControllerTest : public AppContextFixture {
protected:
    // The tokens are saved before the mode is chosen, because the session built by that choice
    // looks for them. The default period of a minute keeps timer runs out of tests that count
    // requests.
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

// The period of 10 ms falls due several times in the 50 ms wait, and afterWrite asks as well, yet
// no pull may go out. Comparing the whole status also shows that no error or sync time appeared.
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
    // One pull belongs to the sign-in, so reaching three needs at least two more runs, which here
    // can come only from the timer.
    EXPECT_TRUE(waitUntil([&] { return pulls() >= 3; }));
}

// A failed run must still finish: syncing goes back to false, the waiting row stays counted, and
// no sync time is set.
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
    // The pull gets no reply, which keeps the first run open long enough to make further requests
    // during it.
    server.hang("GET", "/sync/pull");
    AppContext& ctx = signedIn();
    EXPECT_TRUE(waitUntil([&] { return pulls() == 1; }));
    EXPECT_TRUE(status().syncing);
    ctx.syncController().syncNow();
    ctx.afterWrite();
    settle();
    // Still one pull, so neither the direct request nor the one after a write started a second run
    // beside the first.
    EXPECT_EQ(pulls(), 1u);
    EXPECT_TRUE(status().syncing);
    EXPECT_TRUE(waitUntil([&] { return !status().syncing; }));
}

TEST_F(SyncControllerTest, TheEngineHeldByAnotherRunIsNotAFailure) {
    server.hang("GET", "/sync/pull");
    AppContextOptions options;
    AppContext& ctx = start({entry("a", "A", "online")}, "a", options);
    // Starts a run on the engine directly, without the controller. The controller's own run then
    // finds the engine busy and has to end quietly, neither syncing nor showing an error.
    auto held = ctx.syncEngine().sync();
    ctx.tokenStore().save("access", "refresh");
    awaitTask(session().chooseMode(StorageMode::online));
    settle();
    awaitTask(ctx.syncController().syncNow());
    EXPECT_FALSE(status().syncing);
    EXPECT_FALSE(status().error);
    // The held run is awaited so that it does not outlive the context it works on.
    awaitTask(std::move(held));
}

TEST_F(SyncControllerTest, ASessionChangeResetsTheStatusAndSyncsAgain) {
    server.on("GET", "/sync/pull", [](const TestRequest&) {
        return TestResponse::json({{"message", "Down"}}, 503);
    });
    AppContext& ctx = signedIn();
    EXPECT_TRUE(waitUntil([&] { return status().error.has_value(); }));
    // The replies are changed before the session is rebuilt, so the run that follows can succeed
    // where the last one failed.
    serveEmptySync();
    awaitTask(session().chooseMode(StorageMode::online));
    // Read before waiting again, so it sees the cleared status and not the result of the new run.
    EXPECT_EQ(status(), SyncStatus());
    EXPECT_TRUE(waitUntil([&] { return status().lastSyncedAt.has_value(); }));

    awaitTask(session().logout());
    EXPECT_EQ(status(), SyncStatus());
    // Counted after the logout, so that any pull beyond this number would come from the request
    // made without a session.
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
    // Marks the profile as changed. The run sends it and then removes the mark, as the last check
    // of this test shows, so that later runs do not send it again.
    ctx.localStore().setMeta("business_dirty", "1");
    ctx.tokenStore().save("access", "refresh");
    awaitTask(session().chooseMode(StorageMode::online));
    EXPECT_TRUE(waitUntil([&] { return status().lastSyncedAt.has_value(); }));

    std::vector<std::string> order;
    for (const auto& request : server.requests())
        if (request.path == "/business" || request.path == "/sync/pull")
            order.push_back(request.path);
    // Comparing the full list checks the order and also that each path was requested just once.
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
    // Connected before signing in, because the first run already replaces a row and its signal
    // would otherwise be missed.
    QObject::connect(&ctx.syncController(), &SyncController::recordsReplaced,
                     [&told](const std::vector<std::string>& labels) { told.push_back(labels); });
    const int versionBefore = ctx.dataVersion().value();
    ctx.tokenStore().save("access", "refresh");
    awaitTask(session().chooseMode(StorageMode::online));

    EXPECT_TRUE(waitUntil([&] { return status().lastSyncedAt.has_value(); }));
    // The refused row is counted apart from the waiting ones, which is why pending is 0 although
    // that row never reached the server.
    EXPECT_EQ(status().rejected, 1);
    EXPECT_EQ(status().pending, 0);
    // Only "Cy" was saved here, so the label is built from the row that replaced it, not from the
    // local one.
    EXPECT_EQ(told, std::vector<std::vector<std::string>>{{"Contact Cy Dlamini"}});
    EXPECT_GT(ctx.dataVersion().value(), versionBefore);

    // The next run has nothing to tell; saving the refused row again puts it back in line.
    awaitTask(ctx.syncController().syncNow());
    EXPECT_EQ(told.size(), 1u);
    ctx.localStore().save("contacts", {{"id", refused}, {"name", "Bo Two"}});
    // Counts the rows again without a run. The refused row has moved from rejected to pending
    // because it was saved again.
    awaitTask(ctx.syncController().refreshPending());
    EXPECT_EQ(status().rejected, 0);
    EXPECT_EQ(status().pending, 1);
}

TEST_F(SyncControllerTest, OnlyARunThatBringsOrMovesRowsBumpsTheDataVersion) {
    serveEmptySync();
    AppContext& ctx = signedIn();
    EXPECT_TRUE(waitUntil([&] { return status().lastSyncedAt.has_value(); }));
    // Taken once the first run has finished, so that an empty run can be shown to leave it as it
    // is and a run with one pulled row to raise it by exactly one.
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

TEST_F(SyncControllerTest, ARunLeftBehindByASessionChangeStillReloadsTheScreens) {
    serveEmptySync();
    // Atomic because the server's thread reads it while the test sets it. The guard is declared
    // after the flag and so destroyed first, and a shared_ptr calls its deleter even for a null
    // pointer, so a failed assertion cannot leave the handler looping.
    std::atomic<bool> release = false;
    // However the test ends, the server's thread is let go.
    const std::shared_ptr<void> letGo(nullptr, [&release](void*) { release = true; });
    server.on("POST", "/sync/push", [&release](const TestRequest& request) {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Sends the first pushed row back as created. One contact is the only change this test
        // makes, so one result is enough.
        const Json row = request.json()["changes"][0]["row"];
        return TestResponse::json(
            {{"data", {{"results", {{{"table", "contacts"}, {"id", row["id"]}, {"status", "created"}, {"row", row}}}}}}});
    });
    AppContext& ctx = start({entry("a", "A", "online")}, "a");
    ctx.localStore().save("contacts", {{"name", "Bo"}});
    ctx.tokenStore().save("access", "refresh");
    awaitTask(session().chooseMode(StorageMode::online));
    // The push has to be waiting on the server before the session is rebuilt, or the run would not
    // be one left behind.
    ASSERT_TRUE(waitUntil([&] { return server.count("POST", "/sync/push") == 1; }));

    // The session is built again while the run waits on the server.
    awaitTask(session().chooseMode(StorageMode::online));
    settle();
    // Read after the rebuild has settled, so that a later rise can be put down to the old run and
    // not to the session change.
    const int shown = ctx.dataVersion().value();
    release = true;
    ASSERT_TRUE(waitUntil([&] { return !ctx.syncEngine().running(); }));
    settle();

    // The old run's answer is still stored and shown: nothing waits, the data version has risen,
    // and the new session's status agrees.
    EXPECT_EQ(ctx.localStore().pendingCount(), 0);
    EXPECT_GT(ctx.dataVersion().value(), shown);
    EXPECT_EQ(status().pending, 0);
}

// The pull is refused with 401, so the client asks for new tokens.
class ExpiredTokenTest : public SyncControllerTest {
protected:
    // Registered in the constructor, so the 401 is in place before a test signs in. What the
    // refresh then answers is left to each test.
    ExpiredTokenTest() {
        server.on("GET", "/sync/pull", [](const TestRequest&) {
            return TestResponse::json({{"error", {{"message", "Token expired"}}}}, 401);
        });
    }
};

// A 401 to the refresh itself is final: the stored refresh token is dropped, the end is marked in
// the local store, and the status is cleared rather than left showing an error.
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

// The pair holds the status of the refresh reply and the error text the user should then see.
class RefreshFailureTest : public ExpiredTokenTest,
                           public ::testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(RefreshFailureTest, ARefreshWithoutAnAnswerOrWithAServerErrorKeepsTheSessionAndShowsTheOfflineState) {
    // A status of 0 drops the connection without a reply.
    const auto [refreshStatus, shown] = GetParam();
    server.on("POST", "/auth/refresh",
              [refreshStatus](const TestRequest&) { return TestResponse::text("", refreshStatus); });
    AppContext& ctx = signedIn();
    ASSERT_TRUE(waitUntil([&] { return status().error.has_value(); }));
    EXPECT_EQ(status().error, shown);
    EXPECT_TRUE(value().isAuthenticated);
    EXPECT_FALSE(SessionEnd::marked(ctx.localStore()));
    // The old refresh token has to survive the failure, since the next run can get new tokens only
    // with it.
    EXPECT_EQ(ctx.tokenStore().refreshToken(), "refresh");

    // The next run tries the refresh again.
    server.on("POST", "/auth/refresh", [](const TestRequest&) {
        return TestResponse::json({{"data", {{"access_token", "new-access"}, {"refresh_token", "new-refresh"}}}});
    });
    // Only the new access token is accepted, so a run without error proves that the refresh
    // happened and that the pull was repeated with its result.
    server.on("GET", "/sync/pull", [](const TestRequest& request) {
        if (request.header("Authorization") != "Bearer new-access")
            return TestResponse::json({{"error", {{"message", "Token expired"}}}}, 401);
        return TestResponse::json({{"data", {{"changes", Json::array()}, {"next_seq", 0}, {"has_more", false}}}});
    });
    awaitTask(ctx.syncController().syncNow());
    EXPECT_FALSE(status().error);
    EXPECT_EQ(ctx.tokenStore().refreshToken(), "new-refresh");
}

// The first case has no reply at all and is shown as a connection problem. The second has a reply
// with an empty body, so the text is made from the status code.
INSTANTIATE_TEST_SUITE_P(DroppedOrRestarting, RefreshFailureTest,
                         ::testing::Values(std::pair{0, "Cannot reach the server. Check your internet connection."},
                                           std::pair{503, "Server error (503)"}));

} // namespace
