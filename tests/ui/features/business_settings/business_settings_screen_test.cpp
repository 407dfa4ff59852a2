/*
 * Drives the business settings screen with simulated typing and clicks, then compares what the
 * user sees with what the session and the registry hold. A test opens a business, calls
 * showScreen, edits through the form and calls save, which returns once the submit button is no
 * longer busy. The screen may replace its form when the profile changes, so tests ask
 * screen->form() again after a save or update instead of relying on an earlier pointer.
 */
#include "features/business_settings/presentation/business_settings_screen.h"

#include "core/services/business_repository.h"
#include "core/session/plain_failure.h"
#include "features/business_settings/presentation/business_form.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/toast.h"
#include "shared/widgets/toast_area.h"
#include "ui/features/business_settings/business_settings_fixture.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>

#include <filesystem>

namespace {

class BusinessSettingsScreenTest : public BusinessSettingsFixture {
protected:
    // The context must be set before this is called: screens() dereferences it on first use and
    // keeps the ScreenContext it made for the rest of the test.
    BusinessSettingsScreen& showScreen() {
        screen = std::make_unique<BusinessSettingsScreen>(screens());
        screen->resize(1100, 900);
        // isVisible() holds only inside a shown window, so visibleTexts and the banner checks
        // depend on this call.
        screen->show();
        settle();
        return *screen;
    }

    // The page's visible texts, so a test sees what the user sees.
    QStringList visibleTexts() const {
        QStringList texts;
        for (auto* label : screen->findChildren<QLabel*>())
            if (label->isVisible())
                texts.append(label->text());
        return texts;
    }

    // An empty optional means that no toast is up, which a test can tell apart from a toast with
    // an empty text.
    std::optional<QString> toastText() const {
        Toast* shown = ToastArea::of(screen.get()).current();
        return shown ? std::optional<QString>(shown->text()) : std::nullopt;
    }

    void save() {
        click(screen->form()->submitButton());
        // The form is fetched anew on each check because a save may replace or remove it while
        // this waits; a pointer taken before the click could dangle.
        waitUntil([&] { return !screen->form() || !screen->form()->submitButton()->isBusy(); });
        settle();
    }

    // An online business with a profile whose user may change it, served by `url`.
    void openOnlineBusiness(std::string url) {
        // The registry comes first because the context is built on a reference to it. The entry's
        // "s-1" is also the id of the profile saved below, which ties the two together.
        registry = std::make_unique<RegistryController>(
            RegistryState({entry("a", "Shop", "online", "s-1")}, "a", folder(), "dev-1"));
        AppContextOptions options;
        options.baseUrl = std::move(url);
        options.keyFolder = at("keys");
        // Two seconds bound each wait, so the test with an unreachable server does not hang.
        options.timeouts = {.connect = std::chrono::milliseconds(2000),
                            .receive = std::chrono::milliseconds(2000)};
        context = std::make_unique<AppContext>(*registry, "dev-1", std::move(options));
        // Writing the profile straight into the local store gives the screen something to show
        // without any answer from the server.
        BusinessRepository(context->localStore(), StorageMode::online, &context->apiClient(), folder())
            .saveLocal(profile("s-1", "Shop"));
        // Both the profile and the permission are in the store before the mode is chosen, so the
        // session finds them when it opens the business.
        context->localStore().setMeta("permissions", "business:write");
        awaitTask(session().chooseMode(StorageMode::online));
    }

    // As a member of the derived class it is destroyed before the base fixture's members, among
    // them the screen context and the seams it was built from.
    std::unique_ptr<BusinessSettingsScreen> screen;
};

// The same screen instance goes from empty to filled when the profile arrives, so it has to follow
// the session and not just read it once when built.
TEST_F(BusinessSettingsScreenTest, ShowsNothingUntilTheBusinessHasAProfile) {
    start({entry("a")}, "a");
    awaitTask(session().chooseMode(StorageMode::offline));
    showScreen();
    EXPECT_EQ(screen->form(), nullptr);
    EXPECT_TRUE(visibleTexts().isEmpty());

    awaitTask(session().createOfflineBusiness(profile("p-1", "Corner Shop")));
    settle();
    ASSERT_NE(screen->form(), nullptr);
    EXPECT_EQ(screen->form()->nameField()->text(), "Corner Shop");
    EXPECT_TRUE(visibleTexts().contains("Business settings"));
    EXPECT_TRUE(visibleTexts().contains("Your details appear on invoices, payslips and tax filings."));
    EXPECT_FALSE(screen->banner()->isVisible());
    EXPECT_EQ(screen->form()->graphicsEffect(), nullptr);
}

TEST_F(BusinessSettingsScreenTest,
       AUserWhoMayNotChangeTheBusinessSeesTheBannerAndADimmedFormThatIgnoresInput) {
    AppContext& ctx = openOfflineBusiness(profile("p-1", "Corner Shop"));
    // The list grants reading but leaves out business:write. The mode is chosen again afterwards
    // because openOfflineBusiness had already chosen it before this list was stored.
    ctx.localStore().setMeta("permissions", "documents:read,business:read");
    awaitTask(session().chooseMode(StorageMode::offline));
    showScreen();

    ASSERT_TRUE(screen->banner()->isVisible());
    EXPECT_EQ(screen->banner()->text(), "Only the business owner can change these settings.");
    BusinessForm* form = screen->form();
    auto* dimmed = qobject_cast<QGraphicsOpacityEffect*>(form->graphicsEffect());
    ASSERT_NE(dimmed, nullptr);
    EXPECT_DOUBLE_EQ(dimmed->opacity(), 0.6);

    // The events go straight to the line edit and the button, so a form that only looked dimmed
    // would fail: the name must stay the same in the form and in the session, and no toast may
    // appear.
    QTest::mouseClick(form->nameField()->lineEdit(), Qt::LeftButton);
    QTest::keyClicks(form->nameField()->lineEdit(), " & Co");
    click(form->submitButton());
    EXPECT_EQ(form->nameField()->text(), "Corner Shop");
    EXPECT_EQ(value().profile->name, "Corner Shop");
    EXPECT_EQ(toastText(), std::nullopt);
}

TEST_F(BusinessSettingsScreenTest, SavingABusinessKeptOnThisComputerSaysItIsSaved) {
    openOfflineBusiness(profile("p-1", "Corner Shop"));
    showScreen();
    type(screen->form()->nameField(), "Corner Shop & Co");
    type(screen->form()->phoneField(), "7600 1234");
    save();

    EXPECT_EQ(toastText(), "Business settings saved");
    EXPECT_EQ(value().profile->name, "Corner Shop & Co");
    EXPECT_EQ(value().profile->phone, "7600 1234");
    ASSERT_NE(screen->form(), nullptr);
    EXPECT_EQ(screen->form()->nameField()->text(), "Corner Shop & Co");
}

TEST_F(BusinessSettingsScreenTest, ANameTheListOfBusinessesCannotTakeIsSavedInTheBooksAndSaysWhatWasNot) {
    openOfflineBusiness(profile("p-1", "Corner Shop"));
    showScreen();
    // Something in the way of the list's file: its new text cannot be put in place.
    std::filesystem::remove(at("businesses.json"));
    // A folder with something in it cannot be replaced by a file, so only the write of the list
    // fails while the books can still be saved.
    std::filesystem::create_directories(at("businesses.json") + "/in-the-way");
    type(screen->form()->nameField(), "Corner Shop & Co");
    save();

    const QString told = toastText().value_or("");
    // Only the fixed start and the "Details" label are compared, since the text after them depends
    // on the system's own error.
    EXPECT_TRUE(told.startsWith(QString("Business settings saved, but the list of businesses could not be updated. ") +
                                PlainFailure::unreadable))
        << told.toStdString();
    EXPECT_TRUE(told.contains("\nDetails: ")) << told.toStdString();
    EXPECT_EQ(value().profile->name, "Corner Shop & Co");
    // The registry in memory carries the new name even though its file could not be written.
    EXPECT_EQ(registry->state().active().name(), "Corner Shop & Co");

    // With the obstacle gone, a save that changes only the phone must report plain success,
    // without repeating the earlier failure.
    std::filesystem::remove_all(at("businesses.json"));
    type(screen->form()->phoneField(), "7600 1234");
    save();
    EXPECT_EQ(toastText(), "Business settings saved");
}

TEST_F(BusinessSettingsScreenTest, TheFormStartsAfreshOnlyWhenItsKeyChanges) {
    BusinessProfile untaxed = profile("p-1", "Corner Shop");
    // The rate is there from the start, so the later update that must renew the form changes
    // taxEnabled alone.
    untaxed.taxRate = "15";
    openOfflineBusiness(untaxed);
    showScreen();
    BusinessForm* first = screen->form();
    // This address is typed but never saved, so whether it survives shows if the form was kept or
    // built again.
    type(first->addressField(), "Plot 12, Mbabane");

    // A change of the profile outside the key keeps what is on the form.
    BusinessProfile phoned = *value().profile;
    phoned.phone = "7600 1234";
    awaitTask(session().updateBusiness(phoned, std::nullopt));
    settle();
    EXPECT_EQ(screen->form(), first);
    EXPECT_EQ(first->addressField()->text(), "Plot 12, Mbabane");

    BusinessProfile taxed = *value().profile;
    taxed.taxEnabled = true;
    awaitTask(session().updateBusiness(taxed, std::nullopt));
    settle();
    // The old pointer is only compared here, not followed, since its form may already be deleted.
    // The new form reads the session's profile: the phone from the first update appears and the
    // unsaved address is gone.
    ASSERT_NE(screen->form(), first);
    EXPECT_EQ(screen->form()->addressField()->text(), "");
    EXPECT_EQ(screen->form()->phoneField()->text(), "7600 1234");
}

// Failing to reach the server is not an error for the user: the change is kept locally and the
// toast says it will be sent later.
TEST_F(BusinessSettingsScreenTest, AnOnlineBusinessOutOfReachIsSavedHereAndSaysSo) {
    openOnlineBusiness(TestServer::unreachableUrl());
    showScreen();
    type(screen->form()->nameField(), "Shop Two");
    save();

    EXPECT_EQ(toastText(), "Saved on this computer. It will reach the cloud when you are back online.");
    EXPECT_EQ(value().profile->name, "Shop Two");
}

// Unlike a lost connection, a 403 is a real answer: its message goes into the form, no toast
// appears, and the typed name and the enabled button let the user try again.
TEST_F(BusinessSettingsScreenTest, ARefusalOfTheServerIsShownInTheForm) {
    server.on("PUT", "/business", [](const TestRequest&) {
        return TestResponse::json({{"error", {{"message", "Only owners may change the business"}}}}, 403);
    });
    openOnlineBusiness(server.baseUrl());
    showScreen();
    type(screen->form()->nameField(), "Shop Two");
    save();

    ASSERT_NE(screen->form(), nullptr);
    EXPECT_EQ(screen->form()->error(), "Only owners may change the business");
    EXPECT_EQ(screen->form()->nameField()->text(), "Shop Two");
    EXPECT_TRUE(screen->form()->submitButton()->isEnabled());
    EXPECT_EQ(toastText(), std::nullopt);
}

} // namespace
