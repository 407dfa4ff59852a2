/*
 * Fills in the registration page and checks what the page itself refuses, what reaches the server
 * and how the server's refusal is shown. The account fields are written by fillAccount() and the
 * business form by nameBusiness(); submit() clicks the button and lets the work settle. Server
 * replies have to be registered before the click. The success test clicks by itself, through a
 * guarded pointer, because its page goes away during the registration.
 */
#include "features/auth/presentation/register_screen.h"

#include "auth_screen_fixture.h"
#include "features/auth/presentation/back_heading.h"

#include <QLineEdit>

namespace {

const QString incomplete = "Please complete your account details above.";

class RegisterScreenTest : public AuthScreenFixture {
protected:
    RegisterScreen* open() {
        AppContext& ctx = start({entry("a", std::nullopt, "online")}, "a");
        awaitTask(session().chooseMode(StorageMode::online));
        screen = std::make_unique<RegisterScreen>(screensFor(ctx));
        return show(screen);
    }

    AppField* field(const QString& label) { return fieldLabelled(screen.get(), label); }

    void fillAccount(const QString& name, const QString& email, const QString& password,
                     const QString& confirm) {
        const std::pair<QString, QString> fields[] = {{"Your full name", name},
                                                      {"Email", email},
                                                      {"Password", password},
                                                      {"Confirm password", confirm}};
        for (const auto& [label, text] : fields) {
            // keyClicks() types into the text already there, so without the clear a second round
            // would be added to the first.
            field(label)->lineEdit()->clear();
            QTest::keyClicks(field(label)->lineEdit(), text);
        }
    }

    void submit() {
        QTest::mouseClick(visibleButton(screen.get(), "Create account"), Qt::LeftButton);
        settle();
    }

    std::unique_ptr<RegisterScreen> screen;
};

TEST_F(RegisterScreenTest, AnAccountThatFailsItsChecksStopsTheRegistration) {
    struct Case {
        const char* name;
        QString fullName, email, password, confirm;
        std::optional<QString> nameError, emailError, passwordError, confirmError;
    };
    // The first row expects no confirmation error, because two empty passwords are equal.
    // "abcdefg" has 7 characters and fails on length alone. In the last row only the final letter
    // differs, "h" against "H", so the comparison has to respect case.
    const Case cases[] = {
        {"empty", "", "", "", "", "Name is required", "Email is required", "Use at least 8 characters",
         std::nullopt},
        {"blank name, bad email", "   ", "ann@example", "abcdefgh", "abcdefgh", "Name is required",
         "Enter a valid email", std::nullopt, std::nullopt},
        {"seven characters", "Ann", "ann@example.com", "abcdefg", "abcdefg", std::nullopt, std::nullopt,
         "Use at least 8 characters", std::nullopt},
        {"one character off", "Ann", "ann@example.com", "abcdefgh", "abcdefgH", std::nullopt, std::nullopt,
         std::nullopt, "Passwords do not match"},
    };
    open();
    // The business name is valid in each round, so only the account checks can stop the submit.
    nameBusiness(screen.get(), "Acme");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillAccount(c.fullName, c.email, c.password, c.confirm);
        // From the second round on, this also needs the old error to go when the field is retyped:
        // "Email is required" from the first round must not outlast the typing of "ann@example".
        EXPECT_EQ(field("Email")->error(), std::nullopt) << "checked only on submit";
        submit();
        EXPECT_EQ(field("Your full name")->error(), c.nameError);
        EXPECT_EQ(field("Email")->error(), c.emailError);
        EXPECT_EQ(field("Password")->error(), c.passwordError);
        EXPECT_EQ(field("Confirm password")->error(), c.confirmError);
        EXPECT_EQ(formError(screen.get()), incomplete);
        EXPECT_EQ(field("Your full name")->text(), c.fullName) << "the account data stays";
    }
    EXPECT_EQ(server.count("POST", "/auth/register"), 0u);
}

TEST_F(RegisterScreenTest, RegisteringSendsTheTrimmedAccountAndThenStoresTheLogo) {
    server.on("POST", "/auth/register",
              [](const TestRequest&) { return TestResponse::json(signIn("s-1", "Acme")); });
    serveProfileUpdates();
    serveEmptySync();
    open();
    // The outer spaces show which fields are trimmed: the name and the email lose them, while the
    // password has to arrive with both of its own.
    fillAccount("  Ann Dlamini ", " ann@example.com  ", " pass word ", " pass word ");
    nameBusiness(screen.get(), "Acme");
    pickLogo(screen.get());
    const QPointer<RegisterScreen> shown = leaveOnSessionChange(screen);
    QTest::mouseClick(visibleButton(shown, "Create account"), Qt::LeftButton);

    // The logo is stored after the screen has gone.
    ASSERT_TRUE(waitUntil([&] { return !shown && server.count("POST", "/business/logo") == 1; }));
    // The request count rises as soon as the server gets the upload, which is before its reply can
    // reach the profile, so the path needs a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return value().profile && value().profile->logoPath.has_value(); }));
    const auto sent = server.requests("POST", "/auth/register").at(0).json();
    EXPECT_EQ(sent["email"], "ann@example.com");
    EXPECT_EQ(sent["full_name"], "Ann Dlamini");
    EXPECT_EQ(sent["password"], " pass word ");
    EXPECT_EQ(sent["business"]["name"], "Acme");
    EXPECT_TRUE(value().isAuthenticated);
}

TEST_F(RegisterScreenTest, ARefusedRegistrationIsShownByTheBusinessForm) {
    // The reply holds a code and a message; the form has to show the message, not "email_taken".
    server.on("POST", "/auth/register", [](const TestRequest&) {
        return TestResponse::json(
            {{"error", {{"code", "email_taken"}, {"message", "That email is already registered."}}}}, 409);
    });
    open();
    fillAccount("Ann", "ann@example.com", "abcdefgh", "abcdefgh");
    nameBusiness(screen.get(), "Acme");
    submit();
    ASSERT_TRUE(waitUntil([&] { return formError(screen.get()).has_value(); }));
    EXPECT_EQ(formError(screen.get()), "That email is already registered.");
    EXPECT_EQ(field("Email")->text(), "ann@example.com");
}

TEST_F(RegisterScreenTest, TheBackArrowGoesToSignIn) {
    open();
    auto* back = screen->findChild<BackHeading*>()->backButton();
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(visited, QStringList{"/login"});
}

} // namespace
