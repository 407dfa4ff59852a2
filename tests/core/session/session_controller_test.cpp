/*
 * Drives the session controller through sign-in, registration, logout, going back and creating
 * businesses, against a test server with scripted replies. Each test starts a context from a list
 * of entries, awaits a controller call and then compares the session value, the registry, the
 * token files and the requests the server received. The context follows the active entry, so its
 * token store and local store change when the registry switches. Some work goes on after a call
 * returns; tests that depend on it use settle or waitUntil before they look.
 */
#include "core/network/api_exception.h"
#include "core/services/business_repository.h"
#include "core/session/plain_failure.h"
#include "support/app_context_fixture.h"
#include "support/file_size_limit.h"
#include "support/manual_clock.h"

#include <QThread>

#include <regex>

namespace {

class SessionControllerTest : public AppContextFixture {
protected:
    // Returns the raw file content, so comparing two readings shows whether the file was rewritten
    // at all. A missing file gives nullopt, which differs from an empty one.
    std::optional<std::string> tokenFileText(const std::string& entryId) {
        const auto bytes = AppFiles::readBytes(at("session_" + entryId + ".bin"));
        return bytes ? std::optional<std::string>(std::string(bytes->begin(), bytes->end())) : std::nullopt;
    }

    // Opens the books of an entry by file name, so a test can look into a business that is not the
    // active one.
    std::optional<BusinessProfile> profileOf(const std::string& entryId) {
        AppDatabase database(at("fernhollow_" + entryId + ".sqlite"));
        LocalStore store(database);
        return BusinessRepository(store, StorageMode::offline, nullptr, folder()).load();
    }

    // Builds a separate token store on the file, so the answer comes from disk and not from the
    // running context. It has to use the same keys folder to read what the context saved.
    std::optional<std::string> refreshTokenOf(const std::string& entryId) {
        TokenStore tokens(at("session_" + entryId + ".bin"), DataProtection(at("keys")));
        return tokens.refreshToken();
    }

    static BusinessProfile profile(const std::string& id, const std::string& name) {
        BusinessProfile p;
        p.id = id;
        p.name = name;
        return p;
    }

    static Json membership(const std::string& id, const std::string& name, const std::string& role) {
        return {{"id", id}, {"name", name}, {"role", role}};
    }

    // Answers every switch with a reply for the business asked for.
    void serveSwitch() {
        server.on("POST", "/auth/switch", [](const TestRequest& r) {
            // The business id also serves as the token tag, so a refresh token such as refresh-s-2
            // shows which business it was issued for.
            const std::string id = r.json()["business_id"];
            return TestResponse::json(signIn(id, "Server " + id, Json::array(), id));
        });
    }
};

TEST_F(SessionControllerTest, LoginIntoTheOpenBusinessAdoptsTheReply) {
    server.on("POST", "/auth/login", [](const TestRequest&) {
        return TestResponse::json(signIn("s-1", "Acme", Json::array({membership("s-1", "Acme", "Admin")})));
    });
    // The entry has neither a name nor a server id, so it is free to take on whichever business
    // the server names.
    AppContext& ctx = start({entry("a", std::nullopt, "online")}, "a");
    awaitTask(session().chooseMode(StorageMode::online));
    awaitTask(session().login("ann@example.com", "pw"));

    const auto sent = server.requests("POST", "/auth/login").at(0).json();
    EXPECT_EQ(sent, (Json{{"email", "ann@example.com"}, {"password", "pw"}}));
    // A sign-in has to go out without a bearer token, as there is no session yet.
    EXPECT_FALSE(server.requests("POST", "/auth/login").at(0).header("Authorization"));
    EXPECT_TRUE(value().isAuthenticated);
    EXPECT_EQ(value().userId, "u-1");
    EXPECT_TRUE(value().can("business:write"));
    EXPECT_EQ(value().profile->name, "Acme");
    EXPECT_EQ(ctx.tokenStore().refreshToken(), "refresh-t");
    // The reply must reach the list of businesses too, not only the session.
    const BusinessEntry& open = registry->state().active();
    EXPECT_EQ(open.name(), "Acme");
    EXPECT_EQ(open.role(), "Admin");
    EXPECT_EQ(open.serverBusinessId(), "s-1");
    EXPECT_EQ(open.userEmail(), "ann@example.com");
}

TEST_F(SessionControllerTest, LoginForAnotherRegisteredBusinessSwitchesToItAndDropsTheUnnamedOne) {
    server.on("POST", "/auth/login",
              [](const TestRequest&) { return TestResponse::json(signIn("s-2", "Beta")); });
    // The reply names s-2, which entry b already holds, while the open entry is a nameless one
    // made for this sign-in. The existing entry must be used instead of a second one for the same
    // server business.
    AppContext& ctx =
        start({entry("b", "Beta", "online", "s-2"), entry("new", std::nullopt, "online")}, "new");
    awaitTask(session().chooseMode(StorageMode::online));
    awaitTask(session().login("ann@example.com", "pw"));
    settle();

    EXPECT_EQ(registry->state().activeId(), "b");
    EXPECT_FALSE(registry->state().byId("new"));
    // The same context now hands out the token store of b, and the new tokens must land there.
    EXPECT_EQ(ctx.tokenStore().path(), at("session_b.bin"));
    EXPECT_EQ(ctx.tokenStore().refreshToken(), "refresh-t");
    // The dropped entry must not leave a usable token behind.
    EXPECT_EQ(refreshTokenOf("new"), std::nullopt);
    EXPECT_EQ(value().profile->name, "Beta");
    EXPECT_TRUE(value().isAuthenticated);
}

TEST_F(SessionControllerTest, ARefusedSignInLeavesTheOpenBusinessAlone) {
    server.on("POST", "/auth/login",
              [](const TestRequest&) { return TestResponse::json(signIn("s-9", "Other")); });
    // This entry is bound to s-1 and the server answers for s-9, so the two cannot be merged.
    AppContext& ctx = start({entry("a", "Acme", "online", "s-1")}, "a");
    awaitTask(session().chooseMode(StorageMode::online));
    BusinessRepository(ctx.localStore(), StorageMode::online, &ctx.apiClient(), folder())
        .saveLocal(profile("s-1", "Acme"));
    // Gives the business tokens of its own, so that the test can tell whether a refused sign-in
    // overwrites them.
    ctx.tokenStore().save("old-access", "old-refresh");
    const auto before = tokenFileText("a");

    try {
        awaitTask(session().login("ann@example.com", "pw"));
        FAIL() << "the sign-in was taken";
    } catch (const ApiException& e) {
        EXPECT_STREQ(e.what(), "This sign-in belongs to a different business than the one open here.");
    }
    EXPECT_EQ(tokenFileText("a"), before);
    // A user id stored here would mean that part of the reply had been adopted before the refusal.
    EXPECT_EQ(ctx.localStore().getMeta("user_id"), std::nullopt);
    EXPECT_EQ(registry->state().entries().size(), 1u);
    EXPECT_EQ(server.count("POST", "/auth/switch"), 0u);
}

TEST_F(SessionControllerTest, RegisteringSendsTheProfileAndSignsIn) {
    server.on("POST", "/auth/register",
              [](const TestRequest&) { return TestResponse::json(signIn("s-1", "Acme")); });
    start({entry("a", std::nullopt, "online")}, "a");
    awaitTask(session().chooseMode(StorageMode::online));
    // The profile goes out with an empty id; the entry takes its server id from the reply.
    awaitTask(session().registerUser("ann@example.com", "Ann", "pw", profile("", "Acme")));
    const auto sent = server.requests("POST", "/auth/register").at(0).json();
    EXPECT_EQ(sent["full_name"], "Ann");
    EXPECT_EQ(sent["business"]["name"], "Acme");
    EXPECT_TRUE(value().isAuthenticated);
    EXPECT_EQ(registry->state().active().serverBusinessId(), "s-1");

    try {
        awaitTask(session().registerUser("ann@example.com", "Ann", "pw", profile("", "Acme")));
        FAIL();
    } catch (const ApiException& e) {
        EXPECT_STREQ(e.what(), "This business already has an account. Sign in instead.");
    }
    // Still one request: the second attempt is turned down locally, without asking the server.
    EXPECT_EQ(server.count("POST", "/auth/register"), 1u);
}

TEST_F(SessionControllerTest, LogoutClearsTheTokensWhateverTheServerSays) {
    AppContext& ctx = start({entry("a", "A", "online")}, "a");
    awaitTask(session().chooseMode(StorageMode::online));
    awaitTask(session().logout());
    // Without a refresh token there is nothing to revoke, so no request is sent.
    EXPECT_EQ(server.count("POST", "/auth/logout"), 0u);

    server.on("POST", "/auth/logout", [](const TestRequest&) {
        return TestResponse::json({{"message", "no"}}, 500);
    });
    ctx.tokenStore().save("access", "refresh");
    // The tokens were saved behind the controller's back; choosing the mode again makes the
    // session notice them.
    awaitTask(session().chooseMode(StorageMode::online));
    EXPECT_TRUE(value().isAuthenticated);
    awaitTask(session().logout());
    EXPECT_EQ(server.requests("POST", "/auth/logout").at(0).json(), (Json{{"refresh_token", "refresh"}}));
    EXPECT_FALSE(value().isAuthenticated);
    // The server answered 500, yet the local token file must be gone, or the user would be signed
    // in again at the next start.
    EXPECT_FALSE(AppFiles::exists(at("session_a.bin")));
}

TEST_F(SessionControllerTest, MembershipsBecomeEntriesExceptTheReplysOwnAndFailingOnes) {
    server.on("POST", "/auth/login", [](const TestRequest&) {
        return TestResponse::json(
            signIn("s-1", "Acme",
                   {membership("s-1", "Acme", "Owner"), membership("s-2", "Beta", "Clerk"),
                    membership("s-3", "Gone", "Clerk"), membership("s-4", "Delta", "Admin")}));
    });
    serveSwitch();
    server.on("POST", "/auth/switch", [](const TestRequest& r) {
        const std::string id = r.json()["business_id"];
        // One membership that cannot be switched to must not stop the others from being added, so
        // s-4 after it still has to arrive.
        if (id == "s-3")
            return TestResponse::json({{"message", "Not a member"}}, 403);
        return TestResponse::json(signIn(id, "Server " + id, Json::array(), id));
    });
    start({entry("a", std::nullopt, "online")}, "a");
    awaitTask(session().chooseMode(StorageMode::online));
    awaitTask(session().login("ann@example.com", "pw"));

    const auto& entries = registry->state().entries();
    // Four memberships give three entries: s-1 is the open entry a, s-3 was refused, and s-2 and
    // s-4 are new.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(registry->state().activeId(), "a");
    EXPECT_FALSE(registry->state().byServerId("s-3"));
    const auto beta = registry->state().byServerId("s-2");
    ASSERT_TRUE(beta);
    // The entry id is made locally and becomes part of file names; it is not the server id.
    EXPECT_TRUE(std::regex_match(beta->id(), std::regex("[0-9a-f]{12}")));
    EXPECT_EQ(beta->name(), "Beta");
    EXPECT_EQ(beta->role(), "Clerk");
    EXPECT_EQ(beta->mode(), "online");
    EXPECT_EQ(beta->userEmail(), "ann@example.com");
    // A new entry gets its own tokens and profile from the switch reply, while its name in the
    // list comes from the membership. That is why the list says Beta and the profile says Server
    // s-2.
    EXPECT_EQ(refreshTokenOf(beta->id()), "refresh-s-2");
    EXPECT_EQ(profileOf(beta->id())->name, "Server s-2");

    // A later refresh only renames existing entries and adds none.
    server.on("POST", "/auth/switch", [](const TestRequest& r) {
        const std::string id = r.json()["business_id"];
        return TestResponse::json(signIn(
            id, "Acme", {membership("s-2", "Beta Ltd", "Admin"), membership("s-4", "Delta", "Admin")}, id));
    });
    // The returned number counts added entries; both businesses in the reply are already known by
    // server id.
    EXPECT_EQ(awaitTask(session().refreshMemberships()), 0);
    EXPECT_EQ(registry->state().byServerId("s-2")->name(), "Beta Ltd");
    EXPECT_EQ(registry->state().byServerId("s-2")->role(), "Admin");
}

TEST_F(SessionControllerTest, AResultIsNotPublishedAfterTheBusinessWasSwitched) {
    server.on("POST", "/auth/logout", [](const TestRequest&) {
        // Holds the reply back for 300 ms so that the switch at 100 ms falls in the middle of the
        // logout.
        QThread::msleep(300);
        return TestResponse::json({{"data", Json::object()}});
    });
    AppContext& ctx = start({entry("a", "A", "online"), entry("b")}, "a");
    awaitTask(session().chooseMode(StorageMode::online));
    ctx.tokenStore().save("access", "refresh");
    QTimer::singleShot(100, [&] { registry->switchTo("b"); });
    awaitTask(session().logout());

    EXPECT_EQ(registry->state().activeId(), "b");
    // The logout still finishes for the business it was started on, so the tokens of a are
    // cleared.
    EXPECT_EQ(refreshTokenOf("a"), std::nullopt);
    // Reads the store of b by now. A mode here would mean that the late result of a had been
    // written into the wrong books.
    EXPECT_EQ(ctx.localStore().getMeta("mode"), std::nullopt);
    EXPECT_EQ(value().mode, std::nullopt);
}

TEST_F(SessionControllerTest, BackFromTheSignInOfASetUpOnlineBusinessKeepsItOnline) {
    AppContext& ctx = start({entry("a", "Acme", "online", "s-1"), entry("b", "Beta")}, "a");
    awaitTask(session().chooseMode(StorageMode::online));
    awaitTask(session().back());
    EXPECT_EQ(registry->state().activeId(), "b");
    // Returns to a, because the local store of the context belongs to whichever entry is active.
    registry->switchTo("a");
    EXPECT_EQ(ctx.localStore().getMeta("mode"), "online");

    // Alone in the registry it stays on the sign-in screen.
    AppContext& alone = (context.reset(), start({entry("a", "Acme", "online", "s-1")}, "a"));
    // The earlier context was reset before this one started, so ctx must not be used from here on.
    awaitTask(session().back());
    EXPECT_EQ(alone.localStore().getMeta("mode"), "online");
    EXPECT_TRUE(value().isOnline());
}

TEST_F(SessionControllerTest, BackClearsTheModeOfABusinessBeingSetUp) {
    start({entry("a")}, "a");
    awaitTask(session().chooseMode(StorageMode::online));
    awaitTask(session().back());
    // With no other business to go to, the entry stays and falls back to having no mode.
    EXPECT_EQ(value().mode, std::nullopt);

    context.reset();
    start({entry("a", "A"), entry("new", std::nullopt, "offline")}, "new");
    awaitTask(session().back());
    EXPECT_EQ(registry->state().activeId(), "a");
    // A nameless entry is a setup that was given up, so going back removes it and opens the other
    // business.
    EXPECT_FALSE(registry->state().byId("new"));
}

TEST_F(SessionControllerTest, BackFromTheWelcomeOfANamedBusinessOpensTheOtherOne) {
    AppDatabase::file(at("fernhollow_a.sqlite"))->query("SELECT 1");
    start({entry("a", "Acme"), entry("b", "Beta")}, "a");
    // The point of the test depends on this starting state: no mode chosen, although the business
    // has a name.
    ASSERT_EQ(value().mode, std::nullopt);
    awaitTask(session().back());
    EXPECT_EQ(registry->state().activeId(), "b");
    // Unlike a nameless entry, a named one stays in the list when the user goes back.
    EXPECT_TRUE(registry->state().byId("a"));
}

TEST_F(SessionControllerTest, CreatingAnOfflineBusinessSeedsItOrLeavesItUnset) {
    AppContextOptions failing;
    // The return type has to be written out; a body that only throws would otherwise be deduced as
    // void.
    failing.assets = [](const std::string&) -> std::string { throw std::runtime_error("no seed file"); };
    start({entry("a")}, "a", failing);
    awaitTask(session().chooseMode(StorageMode::offline));
    EXPECT_THROW(awaitTask(session().createOfflineBusiness(profile("p-1", "Shop"))), std::runtime_error);
    EXPECT_FALSE(value().isAuthenticated);
    // The profile must not survive the failed seeding, or the next start would find a business
    // without accounts.
    EXPECT_FALSE(profileOf("a"));

    // Closes the first context before another one opens the same books.
    context.reset();
    using namespace std::chrono;
    const ManualClock clock{ManualClock::utc(2031y / June / 1, hours(12))};
    AppContextOptions clocked;
    clocked.clock = &clock;
    AppContext& ctx = start({entry("a")}, "a", clocked);
    awaitTask(session().createOfflineBusiness(profile("p-1", "Shop")));
    EXPECT_TRUE(value().isAuthenticated);
    EXPECT_FALSE(ctx.localStore().list("accounts").empty());
    const Rows years = ctx.localStore().list("fiscal_years");
    ASSERT_EQ(years.size(), 1u);
    EXPECT_EQ(years[0]["start_date"], "2031-04-01"); // the year the clock is in
    settle();
    EXPECT_EQ(registry->state().active().name(), "Shop");
    EXPECT_EQ(registry->state().active().role(), "Owner");
}

TEST_F(SessionControllerTest, AnOnlineBusinessMadeOnTheServerOpensSignedIn) {
    server.on("POST", "/auth/businesses", [](const TestRequest&) {
        return TestResponse::json(signIn("s-7", "New Co", Json::array(), "n"));
    });
    AppContext& ctx = start({entry("a", "Acme", "online")}, "a");
    // Without tokens there is no user to create the business for, so the call fails.
    EXPECT_THROW(awaitTask(session().createOnlineBusiness(profile("", "New Co"))), ApiException);
    ctx.tokenStore().save("access", "refresh");
    awaitTask(session().chooseMode(StorageMode::online));
    awaitTask(session().createOnlineBusiness(profile("", "New Co")));
    EXPECT_EQ(server.requests("POST", "/auth/businesses").at(0).json()["seed_defaults"], true);
    const BusinessEntry& open = registry->state().active();
    EXPECT_EQ(open.serverBusinessId(), "s-7");
    // The reply carries no memberships, so the role does not come from there: whoever creates a
    // business is its owner.
    EXPECT_EQ(open.role(), "Owner");
    EXPECT_EQ(ctx.tokenStore().refreshToken(), "refresh-n");
    EXPECT_TRUE(value().isAuthenticated);
    EXPECT_EQ(value().profile->name, "New Co");
}

TEST_F(SessionControllerTest, ABuildOfASignedInOnlineBusinessRefreshesItOnce) {
    serveSwitch();
    AppContext& ctx = start({entry("a", "Acme", "online", "s-1"), entry("b", "B")}, "b");
    // Opens a only to write its profile, mode and tokens, as the context gives access to the
    // active business alone. They are written after a was opened, so it takes the later return to
    // a to build a signed-in session.
    registry->switchTo("a");
    BusinessRepository(ctx.localStore(), StorageMode::online, &ctx.apiClient(), folder())
        .saveLocal(profile("s-1", "Acme"));
    ctx.localStore().setMeta("mode", "online");
    ctx.tokenStore().save("access", "refresh");
    registry->switchTo("b");
    registry->switchTo("a");
    // The refresh runs in the background with no task to await, so the test waits for the token
    // that the switch reply brings.
    EXPECT_TRUE(waitUntil([&] { return ctx.tokenStore().refreshToken() == "refresh-s-1"; }));
    EXPECT_EQ(server.count("POST", "/auth/switch"), 1u);
    EXPECT_TRUE(waitUntil([&] { return value().can("documents:read"); }));
}

TEST_F(SessionControllerTest, UpdatingTheProfileOfAnOfflineBusinessIsAtOnceComplete) {
    start({entry("a")}, "a");
    awaitTask(session().chooseMode(StorageMode::offline));
    awaitTask(session().setLogo(at("logo.png")));
    // Setting a logo before the business exists must not bring a profile into being.
    EXPECT_FALSE(value().profile);

    awaitTask(session().createOfflineBusiness(profile("p-1", "Shop")));
    BusinessProfile renamed = *value().profile;
    renamed.name = "Shop & Co";
    // The result is true at once, as an offline business has no server to wait for.
    EXPECT_TRUE(awaitTask(session().updateBusiness(renamed, std::nullopt)));
    EXPECT_EQ(value().profile->name, "Shop & Co");
    settle();
    EXPECT_EQ(registry->state().active().name(), "Shop & Co");
}

// After a restore of other books or a reset list, the list is rewritten as the books are
// read; on a full drive that write fails with nobody waiting for it.
TEST_F(SessionControllerTest, AListOfBusinessesThatCannotBeWrittenAfterALoadIsToldAndTheBooksStayOpen) {
    AppContext& ctx = start({entry("a")}, "a");
    awaitTask(session().chooseMode(StorageMode::offline));
    awaitTask(session().createOfflineBusiness(profile("p-1", "Shop")));
    settle();
    BusinessProfile renamed = *value().profile;
    renamed.name = "Shop & Co";
    // Changes the name in the books without the controller. The books now say Shop & Co and the
    // list still says Shop, so the next build has something to rewrite.
    BusinessRepository(ctx.localStore(), StorageMode::offline, nullptr, folder()).saveLocal(renamed);
    std::vector<std::exception_ptr> told;
    QObject::connect(&session(), &SessionController::listNotSaved,
                     [&told](std::exception_ptr error) { told.push_back(error); });
    {
        // Stands for the full drive. The inner block lifts the limit again before the checks, and
        // settle stays inside it so that the delayed write really meets the limit.
        const FileSizeLimit full(16);
        session().build();
        settle();
    }
    ASSERT_EQ(told.size(), 1u);
    const auto plain = PlainFailure::of(told[0]);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->plain, PlainFailure::full);
    EXPECT_EQ(value().profile->name, "Shop & Co");
    // The registry in memory has the new name although its file could not be written.
    EXPECT_EQ(registry->state().active().name(), "Shop & Co");
    // The search includes the closing quote, so Shop & Co does not match; finding it proves that
    // the old list is still intact on disk. A missing file would fail the check too.
    EXPECT_NE(AppFiles::readText(at("businesses.json")).value_or("").find("\"Shop\""), std::string::npos);
}

} // namespace
