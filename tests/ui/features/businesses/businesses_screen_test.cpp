/*
 * Exercises the list of businesses: removal with its questions, refreshing from the online account
 * and creating a test company. Tests fill the registry, open the screen, click a card and answer
 * dialogs, then compare the registry and the files in the folder with what the screen reports. The
 * function given to open fills the new company's database, which lets a test make creation fail,
 * stop or wait. Work started by a click can outlast it, so results are awaited with waitUntil.
 */
#include "features/businesses/presentation/businesses_screen.h"

#include "core/database/app_database.h"
#include "core/database/local_store.h"
#include "core/platform/unfinished_files.h"
#include "core/services/business_repository.h"
#include "features/businesses/domain/businesses_text.h"
#include "features/businesses/presentation/action_card.h"
#include "features/businesses/presentation/business_entry_card.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/status_chip.h"
#include "support/screen_fixture.h"

#include <QDir>
#include <QLabel>
#include <QCoroTimer>
#include <QTimer>

namespace {

class BusinessesScreenTest : public ScreenFixture {
protected:
    BusinessesScreen* open(BusinessesScreen::Populate populate = {}) {
        return show(new BusinessesScreen(screens(), std::move(populate)));
    }

    // Three businesses: the open one kept here, one here without a name, one online.
    void startThree() {
        start({entry("a", "Home Shop", "offline"), entry("b", std::nullopt, "offline"),
               entry("c", "Cloud Co", "online", "s-3")},
              "a");
        awaitTask(session().chooseMode(StorageMode::offline));
    }

    // A card that is hidden counts as gone, and null then stands for a removed business. Call this
    // again after each change, as an earlier pointer may belong to a card no longer shown.
    BusinessEntryCard* card(BusinessesScreen* screen, const std::string& id) {
        for (auto* entryCard : screen->entryCards())
            if (entryCard->entry().id() == id && entryCard->isVisible())
                return entryCard;
        return nullptr;
    }

    struct Asked {
        QString title;
        QString message;
    };

    // Waits for the question on screen, notes it and answers it.
    Asked answer(bool yes) {
        // Only a visible dialog counts, so when two questions follow each other the first must be
        // hidden before the next call; settle() at the end gives it time for that.
        AppDialog* dialog = nullptr;
        waitUntil([&] {
            for (auto* candidate : shown->window()->findChildren<AppDialog*>())
                if (candidate->isVisible())
                    dialog = candidate;
            return dialog != nullptr;
        });
        // Without a dialog both texts come back empty, so a test comparing them fails with a
        // readable difference instead of a crash.
        if (!dialog)
            return {};
        QStringList texts;
        for (auto* label : dialog->findChildren<QLabel*>())
            texts.append(label->text());
        Asked asked;
        // The labels are told apart by their text: the longest is the message, and another one
        // ending in a question mark is the title. A dialog whose title is longer than its message
        // would be read wrongly.
        for (const QString& text : texts)
            if (text.size() > asked.message.size())
                asked.message = text;
        for (const QString& text : texts)
            if (text.endsWith('?') && text != asked.message)
                asked.title = text;
        if (yes)
            dialog->confirmButton()->click();
        else
            dialog->reject();
        settle();
        return asked;
    }

    bool registered(const std::string& id) const { return registry->state().byId(id).has_value(); }

    // Leaves a database for the entry with one row that never reached the server.
    void leavePendingRow(const std::string& id) {
        // The id must be registered, since the lookup is dereferenced unchecked. The database is
        // closed again before the screen needs the same file.
        AppDatabase db(registry->state().pathOf(*registry->state().byId(id)));
        LocalStore(db).save("contacts", {{"type", "customer"}, {"name", "Unsent"}});
        db.close();
    }
};

// A business kept only here and one with an online account lose different things, so their
// messages differ. Entry "b" has no name and is asked about as "New business".
TEST_F(BusinessesScreenTest, RemovalQuestionsFollowTheKindOfBusiness) {
    startThree();
    BusinessesScreen* screen = open();
    const struct {
        const char* id;
        const char* title;
        const char* message;
    } cases[] = {
        {"b", "Remove \"New business\" from this computer?",
         "This business is stored ONLY on this computer. Removing it deletes all of its records for good, unless "
         "you have a backup."},
        {"c", "Remove \"Cloud Co\" from this computer?",
         "Its data on this computer is deleted. The business stays in your online account: sign in again any time "
         "to bring it back."},
    };
    // Each question is answered with no, which must leave the entry registered and the screen
    // ready for the next case.
    for (const auto& c : cases) {
        click(card(screen, c.id)->removeButton());
        const Asked asked = answer(false);
        EXPECT_EQ(asked.title, c.title);
        EXPECT_EQ(asked.message, c.message);
        EXPECT_TRUE(registered(c.id));
    }

    click(card(screen, "b")->removeButton());
    answer(true);
    // The removal goes on after the dialog has closed, so the registry is polled rather than read
    // at once.
    ASSERT_TRUE(waitUntil([&] { return !registered("b"); }));
    EXPECT_EQ(card(screen, "b"), nullptr);
}

// Agreeing to the first question is not enough while rows are unsent. Refusing the second must
// keep both the entry and its database file; only two agreements delete them.
TEST_F(BusinessesScreenTest, UnsentRowsOfAnOnlineBusinessNeedASecondAnswer) {
    startThree();
    leavePendingRow("c");
    const std::string path = registry->state().pathOf(*registry->state().byId("c"));
    BusinessesScreen* screen = open();

    click(card(screen, "c")->removeButton());
    answer(true);
    const Asked second = answer(false);
    EXPECT_EQ(second.title, "Lose changes not yet sent?");
    EXPECT_TRUE(second.message.startsWith("1 change made on this computer has not reached the server yet"));
    // Gives a removal that wrongly went ahead the time to show itself before the entry and the
    // file are checked.
    settle();
    EXPECT_TRUE(registered("c"));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));

    click(card(screen, "c")->removeButton());
    answer(true);
    answer(true);
    ASSERT_TRUE(waitUntil([&] { return !registered("c"); }));
    // The file is awaited separately from the entry, as it may disappear a little later.
    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(QString::fromStdString(path)); }));
}

// Together with the single change in the test above, this covers both forms: "1 change ... has"
// and "3 changes ... have".
TEST_F(BusinessesScreenTest, UnsentMessageCountsChanges) {
    EXPECT_TRUE(BusinessesText::unsentMessage(3).startsWith("3 changes made on this computer have not reached"));
}

// The open business offers neither opening nor removal. Because it is kept offline, both online
// actions have no action and say what to do first, while creating another local business stays
// possible.
TEST_F(BusinessesScreenTest, TheOnlyBusinessIsOpenNowWithoutButtonsAndOnlineActionsWaitForSignIn) {
    openEmptyBusiness("Solo");
    BusinessesScreen* screen = open();

    ASSERT_EQ(screen->entryCards().size(), 1);
    BusinessEntryCard* solo = screen->entryCards().front();
    EXPECT_EQ(solo->openButton(), nullptr);
    EXPECT_EQ(solo->removeButton(), nullptr);
    QStringList chips;
    for (auto* chip : solo->findChildren<StatusChip*>())
        chips.append(chip->look().label);
    EXPECT_EQ(chips, (QStringList{"Open now", "Owner", "This PC only"}));

    for (const char* title : {"New online business", "Refresh from my account"}) {
        ActionCard* action = screen->actionCard(title);
        ASSERT_NE(action, nullptr) << title;
        EXPECT_FALSE(action->hasAction()) << title;
        EXPECT_EQ(action->bottomLabel()->text(), "Open one of your online businesses first.");
        // A click on a card without an action must lead nowhere, which the empty list of visited
        // pages confirms below.
        click(action);
    }
    EXPECT_TRUE(seams.visited.isEmpty());
    EXPECT_TRUE(screen->actionCard("New business on this PC")->hasAction());
}

TEST(BusinessesText, RefreshResultReadsInSingularAndPlural) {
    EXPECT_EQ(BusinessesText::refreshed(0), "Your list is up to date.");
    EXPECT_EQ(BusinessesText::refreshed(1), "Added 1 business to this computer.");
    EXPECT_EQ(BusinessesText::refreshed(2), "Added 2 businesses to this computer.");
}

TEST_F(BusinessesScreenTest, RefreshOfASignedInAccountReportsWhatItAdded) {
    start({entry("a", "Acme", "online", "s-1")}, "a");
    // The tokens and the profile are stored before the mode is chosen, so the session opens as a
    // signed-in online business.
    context->tokenStore().save("access", "refresh");
    BusinessProfile acme;
    acme.id = "s-1";
    acme.name = "Acme";
    BusinessRepository(context->localStore(), StorageMode::online, &context->apiClient(), folder()).saveLocal(acme);
    awaitTask(session().chooseMode(StorageMode::online));
    // The account's list names only "s-1", which entry "a" already stands for, so the refresh has
    // nothing to add and reports an up-to-date list.
    server.on("POST", "/auth/switch", [](const TestRequest&) {
        return TestResponse::json(signIn("s-1", "Acme", {{{"id", "s-1"}, {"name", "Acme"}, {"role", "Owner"}}}));
    });
    serveEmptySync();
    BusinessesScreen* screen = open();

    ActionCard* refresh = screen->actionCard("Refresh from my account");
    ASSERT_TRUE(refresh && refresh->hasAction());
    click(refresh);
    // Waiting for either outcome lets a failed refresh end the wait early, and the check below
    // then prints its error.
    ASSERT_TRUE(waitUntil([&] { return screen->info().has_value() || screen->error().has_value(); }));
    EXPECT_EQ(screen->info(), "Your list is up to date.") << screen->error().value_or("").toStdString();
    EXPECT_FALSE(screen->isBusy());
}

TEST_F(BusinessesScreenTest, FailedTestCompanyLeavesNoFileAndNoEntry) {
    openEmptyBusiness();
    // Taken after the first business is open, so its own files belong to the list and anything
    // extra at the end was left by the failed creation.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    BusinessesScreen* screen = open([](std::string path) -> QCoro::Task<void> {
        // Half a database, then the failure.
        AppDatabase db(path);
        LocalStore(db).setMeta("mode", "offline");
        db.close();
        throw std::runtime_error("Seeding failed");
        // Never reached, but it makes the lambda a coroutine: the exception is then stored in the
        // task and surfaces where the task is awaited, not at the call itself.
        co_return;
    });

    click(screen->actionCard("Create a test company with sample data"));
    ASSERT_TRUE(waitUntil([&] { return !screen->isBusy(); }));
    EXPECT_EQ(screen->error(), "Seeding failed");
    EXPECT_EQ(screen->findChild<ErrorBanner*>()->text(), "Seeding failed");
    EXPECT_EQ(registry->state().entries().size(), 1u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
    EXPECT_TRUE(seams.visited.isEmpty());
}

// Runs the clean-up of a program start in the middle of a creation. The new company is not among
// the registered paths then, so its file must be taken for a leftover and deleted.
TEST_F(BusinessesScreenTest, ATestCompanyStoppedHalfWayIsRemovedByTheNextStart) {
    openEmptyBusiness();
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    // Collected before the creation begins, so these are the paths the clean-up has to spare.
    std::vector<std::string> registered;
    for (const BusinessEntry& entry : registry->state().entries())
        registered.push_back(registry->state().pathOf(entry));
    bool removed = false;
    BusinessesScreen* screen = open([&](std::string path) -> QCoro::Task<void> {
        {
            // The inner block closes and destroys the database before the clean-up runs, because
            // some systems refuse to delete a file that is still open.
            AppDatabase db(path);
            LocalStore(db).setMeta("mode", "offline");
            db.close();
        }
        // What a start at this moment would do, had the program been stopped here.
        UnfinishedFiles::removeLeftovers(folder(), registered);
        removed = !QFile::exists(QString::fromStdString(path));
        // Ends the creation with a failure after the file is already gone, which the screen's own
        // handling must cope with.
        throw std::runtime_error("stopped");
        co_return;
    });

    click(screen->actionCard("Create a test company with sample data"));
    ASSERT_TRUE(waitUntil([&] { return !screen->isBusy(); }));
    EXPECT_TRUE(removed);
    EXPECT_EQ(registry->state().entries().size(), 1u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
}

TEST_F(BusinessesScreenTest, TestCompanyIsCreatedOnceAndOpened) {
    openEmptyBusiness();
    int runs = 0;
    bool release = false;
    // Holds the creation open until release is set, so the test can click a second time while it
    // runs. The lambda refers to the test's local variables, which is why the test must wait until
    // the screen is no longer busy before it returns.
    BusinessesScreen* screen = open([&](std::string path) -> QCoro::Task<void> {
        ++runs;
        QTimer wait;
        // Awaiting the timer in steps of 5 ms hands control back to the event loop; a loop that
        // did not yield would block the very click that is being tested.
        while (!release) {
            wait.start(5);
            co_await wait;
        }
        co_await TestCompany::populate(path, clock);
    });

    click(screen->actionCard("Create a test company with sample data"));
    ASSERT_TRUE(screen->isBusy());
    ActionCard* busyCard = screen->actionCard("Create a test company with sample data");
    EXPECT_TRUE(busyCard->isBusy());
    // The second click falls into the running creation and must not start another, so runs stays
    // at 1.
    click(busyCard);
    release = true;
    // The real sample data is written once release is set, so this wait gets a longer limit of 20
    // seconds.
    ASSERT_TRUE(waitUntil([&] { return !screen->isBusy(); }, 20000));
    EXPECT_EQ(runs, 1);
    // The message is evaluated only when the check fails, that is when an error exists, so
    // dereferencing it there is valid.
    EXPECT_FALSE(screen->error().has_value()) << screen->error()->toStdString();

    const BusinessEntry& active = registry->state().active();
    EXPECT_TRUE(active.isTest());
    EXPECT_EQ(active.name(), TestCompany::name);
    EXPECT_EQ(active.role(), "Owner");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(registry->state().pathOf(active))));
    EXPECT_EQ(seams.visited, QStringList{"/"});
    settle();
    // The card is looked up by its new title: once a test company exists it no longer offers to
    // create one.
    ActionCard* ready = screen->actionCard("Test company is ready");
    ASSERT_NE(ready, nullptr);
    EXPECT_FALSE(ready->hasAction());
}

} // namespace
