/*
 * Runs an AppContext over a registry of businesses and checks that the open database, token file
 * and services follow the active entry and the session's storage mode. Switching entries closes
 * one business and opens another, while edits to an entry's name or role leave it open. The
 * RemotePostingHooks tests work on one online business and cover the sync made around a posting
 * and the reading of a document's sync state. Tasks are driven to their end with awaitTask, and
 * work that finishes later is polled with waitUntil.
 */
#include "core/providers/remote_posting_hooks.h"
#include "core/session/session_controller.h"
#include "support/app_context_fixture.h"
#include "support/user_folders.h"

namespace {

using AppContextTest = AppContextFixture;

TEST_F(AppContextTest, SwitchingClosesTheOldDatabaseAndOpensTheNewOne) {
    AppContext& ctx = start({entry("a", "A"), entry("b", "B")}, "a");
    const auto first = ctx.openBusiness();
    EXPECT_EQ(first->database().path(), at("fernhollow_a.sqlite"));
    EXPECT_EQ(first->tokens().path(), at("session_a.bin"));
    // Marks business a's database, so a later read shows which file is really open.
    first->store().setMeta("probe", "a");

    registry->switchTo("b");
    EXPECT_TRUE(first->database().isClosed());
    EXPECT_EQ(ctx.database().path(), at("fernhollow_b.sqlite"));
    EXPECT_EQ(ctx.tokenStore().path(), at("session_b.bin"));
    EXPECT_EQ(ctx.localStore().getMeta("probe"), std::nullopt);

    registry->switchTo("a");
    // The test still holds the first business, so its address cannot be used again and different
    // pointers do mean a newly opened one.
    EXPECT_NE(ctx.openBusiness(), first);
    EXPECT_FALSE(ctx.database().isClosed());
    EXPECT_EQ(ctx.localStore().getMeta("probe"), "a");
}

TEST_F(AppContextTest, ChangingOtherRegistryFieldsKeepsTheBusinessOpen) {
    AppContext& ctx = start({entry("a", "A")}, "a");
    const auto open = ctx.openBusiness();
    registry->updateActive(
        [](const BusinessEntry& e) { return e.copyWith({.name = "Renamed", .role = "Owner"}); });
    EXPECT_EQ(ctx.openBusiness(), open);
    EXPECT_FALSE(open->database().isClosed());
}

TEST_F(AppContextTest, AnEmptyDataFolderKeepsTokensInTheDefaultFolder) {
    // Must stand before the context is made, so that the default folder resolves inside the test's
    // own directory.
    const UserFoldersIn user(at("user"));
    RegistryController memory(RegistryState::memory());
    AppContext ctx(memory, "dev-1", {.keyFolder = at("keys")});
    EXPECT_EQ(ctx.tokenStore().path(), at("user/share/Fernhollow/session.bin"));
}

TEST_F(AppContextTest, ServicesFollowTheSessionAndItsStorageMode) {
    AppContext& ctx = start({entry("a", "A")}, "a");
    awaitTask(ctx.session().chooseMode(StorageMode::offline));
    EXPECT_EQ(ctx.remotePosting(), nullptr);
    // Kept for comparison: changing the mode must give a new set of services, not alter this one.
    const auto offline = ctx.services();

    awaitTask(ctx.session().chooseMode(StorageMode::online));
    EXPECT_NE(ctx.services(), offline);
    EXPECT_NE(ctx.remotePosting(), nullptr);
    EXPECT_EQ(ctx.documentService().currency(), "SZL");
}

TEST_F(AppContextTest, AfterWriteBumpsTheDataVersionAndRecountsPending) {
    AppContext& ctx = start({entry("a", "A")}, "a");
    awaitTask(ctx.session().chooseMode(StorageMode::offline));
    // Saves straight to the store, so the context hears of the write only through afterWrite.
    ctx.localStore().save("contacts", {{"name", "Bo"}, {"type", "customer"}});
    ctx.afterWrite();
    EXPECT_EQ(ctx.dataVersion().value(), 1);
    // The version is checked at once, but the pending count arrives later and has to be waited
    // for.
    EXPECT_TRUE(waitUntil([&] { return ctx.syncController().status().pending == 1; }));
    EXPECT_FALSE(ctx.syncController().status().syncing);
}

class RemotePostingHooksTest : public AppContextFixture {
protected:
    // The tokens are saved after the mode is chosen. The idle test expects exactly one pull, so
    // this set-up must not cause a sync of its own.
    std::shared_ptr<OpenBusiness> online() {
        start({entry("a", "A", "online")}, "a");
        awaitTask(session().chooseMode(StorageMode::online));
        context->tokenStore().save("access", "refresh");
        return context->openBusiness();
    }
};

TEST_F(RemotePostingHooksTest, AnIdleEngineSyncsAtOnce) {
    serveEmptySync();
    const auto business = online();
    EXPECT_EQ(awaitTask(RemotePostingHooks::syncAndGetError(business, std::chrono::milliseconds(1))),
              std::nullopt);
    EXPECT_EQ(server.count("GET", "/sync/pull"), 1u);
}

TEST_F(RemotePostingHooksTest, AnEngineBusyPastTheWaitingGivesItsRefusal) {
    server.hang("GET", "/sync/pull");
    const auto business = online();
    // Started but not awaited, so the engine is still busy when the hook's wait of one millisecond
    // runs out. The task is awaited at the end so that it does not outlive the business.
    auto hanging = business->engine().sync();
    ASSERT_TRUE(business->engine().running());
    EXPECT_EQ(awaitTask(RemotePostingHooks::syncAndGetError(business, std::chrono::milliseconds(1))),
              "Sync already running");
    awaitTask(std::move(hanging));
}

TEST_F(RemotePostingHooksTest, IsNotSyncedReadsTheLocalDocument) {
    const auto business = online();
    EXPECT_FALSE(RemotePostingHooks::isNotSynced(*business, "missing"));
    for (const char* id : {"d1", "d2"})
        business->store().save(
            "documents", {{"id", id}, {"doc_type", "invoice"}, {"number", id}, {"issue_date", "2024-01-01"}});
    // A rejected document counts as not synced even when it is also deleted, while an id with no
    // row does not count.
    business->store().execute(
        "UPDATE documents SET sync_state = 'rejected', deleted_at = '2024-01-02' WHERE id = 'd1'");
    business->store().execute("UPDATE documents SET sync_state = 'synced' WHERE id = 'd2'");
    EXPECT_TRUE(RemotePostingHooks::isNotSynced(*business, "d1"));
    EXPECT_FALSE(RemotePostingHooks::isNotSynced(*business, "d2"));
}

} // namespace
