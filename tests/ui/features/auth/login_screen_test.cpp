/*
 * Runs the sign-in screen against a test server whose answers each test sets up. open() starts a
 * context, chooses online mode and shows the screen; the helpers then find fields and buttons by
 * their visible text and type into them. What the screen did is read from its banner and fields,
 * from the requests the server counted and from the routes noted in visited. Answers can be held
 * back, so that the screen can be checked while a request is still running.
 */
#include "features/auth/presentation/login_screen.h"

#include "auth_screen_fixture.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/field_frame.h"
#include "support/keyboard.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

class LoginScreenTest : public AuthScreenFixture {
protected:
    // Opening again replaces the ScreenContext of the earlier screen before that screen is
    // deleted, so a test that opens more than once resets the screen in between.
    LoginScreen* open(std::vector<BusinessEntry> entries, const std::string& activeId) {
        AppContext& ctx = start(std::move(entries), activeId);
        // Awaited before the screen is built, so that it starts with online mode already chosen.
        awaitTask(session().chooseMode(StorageMode::online));
        screen = std::make_unique<LoginScreen>(screensFor(ctx));
        return show(screen);
    }
    LoginScreen* open() { return open({entry("a", std::nullopt, "online")}, "a"); }

    AppField* field(const QString& label) { return fieldLabelled(screen.get(), label); }

    // Clears the field first, because the cases of a test share one screen and the keys would add
    // to the earlier text.
    void type(const QString& label, const QString& text) {
        QLineEdit* edit = field(label)->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    void fillIn(const QString& email, const QString& password) {
        type("Email", email);
        type("Password", password);
    }

    // The button changes its text while a sign-in runs, so both texts are tried. Gives null if
    // neither is on screen.
    QPushButton* signInButton() {
        auto* button = visibleButton(screen.get(), "Sign in");
        return button ? button : visibleButton(screen.get(), "Signing in...");
    }

    // The banner's text while it is on screen.
    std::optional<QString> banner() {
        auto* shown = screen->findChild<ErrorBanner*>();
        if (!shown || !shown->isVisible())
            return std::nullopt;
        return shown->text();
    }

    // The error reply of a failed sign-in; its message is the text the banner is expected to show.
    static TestResponse refused(const std::string& message) {
        return TestResponse::json({{"error", {{"code", "invalid_credentials"}, {"message", message}}}}, 401);
    }

    // Keeps every sign-in waiting until the test lets it through, then refuses it.
    void holdSignIns() {
        server.on("POST", "/auth/login", [this](const TestRequest&) {
            // The handler cannot run on the test's own thread, as the test goes on pressing keys
            // while this loop waits. That is why the flag is atomic.
            while (!released)
                QThread::msleep(5);
            return refused("Wrong email or password.");
        });
    }

    // A test that calls holdSignIns() has to set this, or the handler never returns.
    std::atomic<bool> released = false;
    // Being a member of the derived fixture, it is destroyed before the contexts in the base
    // classes that it was built with.
    std::unique_ptr<LoginScreen> screen;
};

TEST_F(LoginScreenTest, FieldsThatFailTheirChecksSendNothing) {
    struct Case {
        QString email;
        QString password;
        std::optional<QString> emailError;
        std::optional<QString> passwordError;
    };
    // Blanks around an email are accepted but one inside it is not, and a password of nothing but
    // blanks counts as missing.
    const Case cases[] = {
        {"ann@example", "secret", "Enter a valid email", std::nullopt},
        {"ann @example.com", "secret", "Enter a valid email", std::nullopt},
        {"", "   ", "Email is required", "Password is required"},
        {"  ann@example.com  ", "", std::nullopt, "Password is required"},
    };
    open();
    // The screen stays open from case to case, so an expected nullopt also shows that an earlier
    // error was taken away: the last case follows one that ended with "Email is required".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email.toStdString() + " / " + c.password.toStdString());
        fillIn(c.email, c.password);
        QTest::mouseClick(signInButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(field("Email")->error(), c.emailError);
        EXPECT_EQ(field("Password")->error(), c.passwordError);
        EXPECT_EQ(signInButton()->text(), "Sign in");
    }
    // Counted once after the loop, so it covers all the cases together.
    EXPECT_EQ(server.count("POST", "/auth/login"), 0u);
}

TEST_F(LoginScreenTest, ARefusedSignInShowsTheFailuresOwnTextAndKeepsTheFields) {
    // The text reaches the banner as it is, without removing a leading "Exception: ".
    server.on("POST", "/auth/login",
              [](const TestRequest&) { return refused("Exception: Wrong email or password."); });
    open();
    fillIn("ann@example.com", "not my password");
    QTest::mouseClick(signInButton(), Qt::LeftButton);

    ASSERT_TRUE(waitUntil([&] { return banner().has_value(); }));
    EXPECT_EQ(banner(), "Exception: Wrong email or password.");
    EXPECT_EQ(field("Email")->text(), "ann@example.com");
    // The password stays too, so the user can correct it instead of typing it again.
    EXPECT_EQ(field("Password")->text(), "not my password");
    EXPECT_TRUE(signInButton()->isEnabled());
    EXPECT_EQ(signInButton()->text(), "Sign in");
    EXPECT_FALSE(value().isAuthenticated);
}

// Pressed with the mouse, the button is disabled while the sign-in runs: the focus does
// not pass on to "Create an account", so a Return after a refusal tries again.
TEST_F(LoginScreenTest, AfterARefusalTheFocusIsBackOnSignIn) {
    using namespace keyboard;
    server.on("POST", "/auth/login", [](const TestRequest&) { return refused("Wrong email or password."); });
    open();
    // Keyboard focus is checked below, and a widget gets it only in an active window.
    activate(screen.get());
    fillIn("ann@example.com", "not my password");
    QTest::mouseClick(signInButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return banner().has_value(); }));
    // The banner may show before the focus has come back, so the remaining events run first.
    settle();
    EXPECT_EQ(focused(), signInButton());
    press(Qt::Key_Return);
    // The second request shows that Return pressed "Sign in", and the empty list of routes that it
    // did not reach "Create an account".
    ASSERT_TRUE(waitUntil([&] { return server.count("POST", "/auth/login") == 2; }));
    EXPECT_TRUE(seams.visited.isEmpty()) << seams.visited.join(", ").toStdString();
}

TEST_F(LoginScreenTest, WhileASignInRunsNeitherEnterNorTheButtonStartsAnother) {
    // This first refusal puts an error on screen, so that the next attempt has something to clear.
    server.on("POST", "/auth/login", [](const TestRequest&) { return refused("First refusal."); });
    open();
    fillIn("  ann@example.com ", " pass word ");
    QTest::keyClick(field("Password")->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return banner() == "First refusal."; }));

    // Set up only now, so the first attempt was answered at once and just the second is held.
    holdSignIns();
    QTest::keyClick(field("Password")->lineEdit(), Qt::Key_Return);
    // Once the request has reached the server it is held there, so the running state cannot pass
    // before it is checked.
    ASSERT_TRUE(waitUntil([&] { return server.count("POST", "/auth/login") == 2; }));
    EXPECT_EQ(signInButton()->text(), "Signing in...");
    EXPECT_FALSE(signInButton()->isEnabled());
    EXPECT_EQ(banner(), std::nullopt) << "a new attempt clears the last error";

    // Tries both ways of starting another sign-in while one is out. settle() gives a wrongly
    // started request time to leave before the held one is let through.
    QTest::keyClick(field("Password")->lineEdit(), Qt::Key_Return);
    QTest::mouseClick(signInButton(), Qt::LeftButton);
    settle();
    released = true;
    ASSERT_TRUE(waitUntil([&] { return signInButton()->text() == "Sign in"; }));
    settle();

    // One request for the first refusal and one for the held attempt; the extra key press and
    // click added none.
    EXPECT_EQ(server.count("POST", "/auth/login"), 2u);
    EXPECT_TRUE(signInButton()->isEnabled());
    EXPECT_EQ(banner(), "Wrong email or password.");
    // Index 1 is the held attempt. The email goes out without its outer blanks, while the password
    // keeps them, since they may be part of it.
    const auto sent = server.requests("POST", "/auth/login").at(1).json();
    EXPECT_EQ(sent["email"], "ann@example.com");
    EXPECT_EQ(sent["password"], " pass word ");
}

// The page scrolls as a whole, but its scroll area is no Tab stop of its own.
TEST_F(LoginScreenTest, TabGoesRoundThePageFromControlToControl) {
    open();
    keyboard::activate(screen.get());
    field("Email")->lineEdit()->setFocus(Qt::TabFocusReason);
    // The order of the controls is left open; the test only demands that none of the eight stops
    // is the scroll area. The number printed on a failure counts from 0.
    for (int presses = 0; presses < 8; ++presses) {
        keyboard::tab();
        EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(keyboard::focused()), nullptr) << presses;
    }
}

TEST_F(LoginScreenTest, TheEyeButtonShowsAndHidesThePassword) {
    open();
    QLineEdit* password = field("Password")->lineEdit();
    // The eye sits in the trailing slot of the field's frame. The cast gives null if some other
    // kind of widget is there.
    auto* eye = qobject_cast<QPushButton*>(field("Password")->frame()->trailing());
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
}

TEST_F(LoginScreenTest, TheButtonsBelowFollowTheRegistry) {
    struct Case {
        const char* name;
        std::vector<BusinessEntry> entries;
        bool offersAccount;
        QString right;
    };
    // "a" is the active business in each case. An account is offered while it is still new, not
    // once it is known as "s-1". A second business does not change that, but turns "Back" into
    // "Cancel".
    const Case cases[] = {
        {"one new business", {entry("a", std::nullopt, "online")}, true, "Back"},
        {"a known online business", {entry("a", "Acme", "online", "s-1")}, false, "Back"},
        {"two businesses",
         {entry("a", std::nullopt, "online"), entry("b", "Beta", "offline")},
         true,
         "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.entries, "a");
        EXPECT_EQ(visibleButton(screen.get(), "Create an account") != nullptr, c.offersAccount);
        EXPECT_NE(visibleButton(screen.get(), c.right), nullptr);
        // The screen goes before the context it works on, and the next case then starts from a
        // fresh one.
        screen.reset();
        context.reset();
    }
}

TEST_F(LoginScreenTest, AddingASecondBusinessTurnsBackIntoCancel) {
    open();
    ASSERT_NE(visibleButton(screen.get(), "Back"), nullptr);
    // The screen is not opened again and no events are run before the checks, so it has to follow
    // the registry at once.
    registry->add(entry("b", "Beta", "offline"));
    EXPECT_EQ(visibleButton(screen.get(), "Back"), nullptr);
    EXPECT_NE(visibleButton(screen.get(), "Cancel"), nullptr);
}

TEST_F(LoginScreenTest, CreateAnAccountGoesToRegistrationAndBackLeavesTheMode) {
    open();
    QTest::mouseClick(visibleButton(screen.get(), "Create an account"), Qt::LeftButton);
    // Going to a route is only noted here, so the sign-in screen is still open and "Back" can be
    // pressed next.
    EXPECT_EQ(visited, QStringList{"/register"});

    QTest::mouseClick(visibleButton(screen.get(), "Back"), Qt::LeftButton);
    // The first half keeps value() from being read while the session has no state.
    ASSERT_TRUE(waitUntil([&] { return session().value() && !value().mode; }));
}

TEST_F(LoginScreenTest, AfterTheServerEndsTheSessionItSaysSoWithTheEmailFilledIn) {
    // Hides the fixture's flag of the same name: this one holds back the sync, not the sign-in.
    std::atomic<bool> released = false;
    server.on("GET", "/sync/pull", [&released](const TestRequest&) {
        // At most 1000 waits of 5 ms, about five seconds, so the request ends even if the test
        // never releases it.
        for (int i = 0; i < 1000 && !released; ++i)
            QThread::msleep(5);
        return TestResponse::json({{"error", {{"message", "Token expired"}}}}, 401);
    });
    // The refresh has to fail as well, because a renewed token would keep the session alive after
    // the refused pull.
    server.on("POST", "/auth/refresh", [](const TestRequest&) {
        return TestResponse::json({{"error", {{"message", "Refresh token revoked"}}}}, 401);
    });
    AppContext& ctx = start({entry("a", "Shop", "online", "s-1")}, "a");
    ctx.localStore().setMeta("user_email", "ann@example.com");
    // Email and tokens are stored before the mode is chosen, so the session starts out signed in
    // and has something to lose.
    ctx.tokenStore().save("access", "refresh");
    awaitTask(session().chooseMode(StorageMode::online));
    screen = std::make_unique<LoginScreen>(screensFor(ctx));
    show(screen);
    auto* ended = screen->findChild<InfoBanner*>();
    ASSERT_NE(ended, nullptr);
    // The pull is still held, so the session is alive and the banner exists but stays hidden.
    EXPECT_FALSE(ended->isVisible());

    released = true;
    ASSERT_TRUE(waitUntil([&] { return !value().isAuthenticated; }));
    settle();
    EXPECT_TRUE(ended->isVisible());
    EXPECT_EQ(ended->text(), "Your session has ended. Sign in again; changes not yet sent are kept.");
    // Nobody typed this: it comes from the stored "user_email". The password has to be entered
    // again.
    EXPECT_EQ(field("Email")->text(), "ann@example.com");
    EXPECT_EQ(field("Password")->text(), "");

    // A new sign-in ends the message, also after signing out by hand.
    serveEmptySync();
    server.on("POST", "/auth/login", [](const TestRequest&) { return TestResponse::json(signIn("s-1", "Shop")); });
    // Signs in through the session rather than the form, so the message must follow the session's
    // state and not a press of the button.
    awaitTask(session().login("ann@example.com", "secret"));
    // Signed out by hand, the user is as unauthenticated as before, but the server did not end
    // this session, so the message must stay away.
    awaitTask(session().logout());
    settle();
    EXPECT_FALSE(ended->isVisible());
}

} // namespace
