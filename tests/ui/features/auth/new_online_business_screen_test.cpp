/*
 * Adds a second online business through its page against a fake server and checks which business
 * the picked logo goes to. open() registers one online business, stores tokens unless told not to,
 * and shows the page. serveCreation() has to come before create(), because the click in create()
 * posts to the server. The tests then read the outcome from the registry, the session value, the
 * visited routes and the server's request counts.
 */
#include "features/auth/presentation/new_online_business_screen.h"

#include "auth_screen_fixture.h"

namespace {

class NewOnlineBusinessScreenTest : public AuthScreenFixture {
protected:
    // An online business whose user is signed in.
    NewOnlineBusinessScreen* open(bool signedIn = true) {
        AppContext& ctx = start({entry("a", "Acme", "online", "s-1")}, "a");
        // Leaving the tokens out is what makes the account signed out; the registry entry is the
        // same either way.
        if (signedIn)
            ctx.tokenStore().save("access", "refresh");
        awaitTask(session().chooseMode(StorageMode::online));
        screen = std::make_unique<NewOnlineBusinessScreen>(screensFor(ctx));
        return show(screen);
    }

    // The server creates the business under the name it is given.
    void serveCreation(const std::string& serverName) {
        server.on("POST", "/auth/businesses", [serverName](const TestRequest&) {
            return TestResponse::json(
                signIn("s-2", serverName, {{{"id", "s-2"}, {"name", serverName}, {"role", "Owner"}}}));
        });
        server.on("POST", "/auth/switch",
                  [serverName](const TestRequest&) { return TestResponse::json(signIn("s-2", serverName)); });
        serveProfileUpdates();
        serveEmptySync();
    }

    void create(const QString& name) {
        nameBusiness(screen.get(), name);
        pickLogo(screen.get());
        QTest::mouseClick(visibleButton(screen.get(), "Create business"), Qt::LeftButton);
    }

    std::unique_ptr<NewOnlineBusinessScreen> screen;
};

TEST_F(NewOnlineBusinessScreenTest, TheLogoGoesOnlyToTheBusinessThatOpenedUnderTheSubmittedName) {
    struct Case {
        const char* name;
        std::string serverName;
        bool logoStored;
    };
    // The form submits "Beta" both times. A server that answers "Beta" must get one logo upload.
    // One that answers "Beta Ltd" gives the profile that name and must get none, since the names
    // differ.
    const Case cases[] = {{"same name", "Beta", true}, {"renamed by the server", "Beta Ltd", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serveCreation(c.serverName);
        open();
        create("Beta");

        ASSERT_TRUE(waitUntil([&] { return visited.contains("/"); }));
        settle();
        EXPECT_EQ(registry->state().active().serverBusinessId(), "s-2");
        ASSERT_TRUE(value().profile);
        EXPECT_EQ(value().profile->name, c.serverName);
        EXPECT_EQ(value().profile->logoPath.has_value(), c.logoStored);
        EXPECT_EQ(server.count("POST", "/business/logo"), c.logoStored ? 1u : 0u);
        // The page was built on the context, so it goes first. Clearing the requests and routes
        // keeps the first case out of the second one's counts.
        screen.reset();
        context.reset();
        server.clearRequests();
        visited.clear();
    }
}

TEST_F(NewOnlineBusinessScreenTest, WithoutASignedInAccountTheFormShowsWhyAndThePageStays) {
    open(false);
    create("Beta");
    ASSERT_TRUE(waitUntil([&] { return formError(screen.get()).has_value(); }));
    EXPECT_EQ(formError(screen.get()), "Sign in to your online account first.");
    EXPECT_TRUE(visited.isEmpty());
    EXPECT_EQ(server.count("POST", "/auth/businesses"), 0u);
    EXPECT_EQ(registry->state().entries().size(), 1u);
}

TEST_F(NewOnlineBusinessScreenTest, CancelGoesBackToTheBusinesses) {
    open();
    QTest::mouseClick(visibleButton(screen.get(), "Cancel"), Qt::LeftButton);
    EXPECT_EQ(visited, QStringList{"/settings/businesses"});
}

} // namespace
