/*
 * Starts the whole program on a temporary data folder and follows it until a page, a message or a
 * refusal appears. Several tests start it twice on the same folder: the first window and program
 * go out of scope before the second start, which gives the folder free and leaves only what was
 * written to disk. Some prepare or damage the files between or before those starts. Work finishes
 * through the event loop, so a test waits for the router's location or a widget before it checks
 * anything.
 */
#include "app/main_window.h"
#include "app/quillmere_app.h"
#include "app/shell/app_shell.h"
#include "core/database/app_database.h"
#include "core/database/local_store.h"
#include "core/platform/app_files.h"
#include "core/platform/data_folder_lock.h"
#include "core/services/business_repository.h"
#include "core/session/plain_failure.h"
#include "core/session/session_controller.h"
#include "features/auth/presentation/mode_card.h"
#include "features/business_settings/presentation/business_form.h"
#include "shared/widgets/busy_button.h"
#include "features/business_switcher/presentation/business_switcher.h"
#include "routing/router.h"
#include "routing/unopened_books.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/toast.h"
#include "shared/widgets/toast_area.h"
#include "support/file_size_limit.h"
#include "support/test_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The program as main starts it, on a data folder of the test's own.
class FirstStartTest : public ::testing::Test {
protected:
    // The server address has no listener, so nothing here can depend on a server, and the keys are
    // kept inside the test's own folder.
    AppContextOptions options() const {
        AppContextOptions options;
        options.baseUrl = TestServer::unreachableUrl();
        options.keyFolder = dir.filePath("keys").toStdString();
        return options;
    }
    // The window belongs to the caller and must outlive the returned program. Tests declare it
    // first, so that the program is destroyed before it.
    std::unique_ptr<QuillmereApp> start(MainWindow& window) {
        auto app = startQuillmere(window, dir.path().toStdString(), options());
        window.resize(1360, 840);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return app;
    }

    // Tests the condition before each round of events, so one that already holds returns at once.
    // After 10 seconds it gives up with false, and the caller's ASSERT ends the test.
    template <typename Condition> static bool waitUntil(Condition condition) {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > 10000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    // Finds a card by the exact text of a label inside it; null when no card carries that title.
    static ModeCard* modeCard(QWidget& window, const QString& title) {
        for (auto* card : window.findChildren<ModeCard*>()) {
            for (auto* label : card->findChildren<QLabel*>()) {
                if (label->text() == title)
                    return card;
            }
        }
        return nullptr;
    }

    // Each test gets a folder of its own, deleted with the fixture, while all starts within one
    // test share it.
    QTemporaryDir dir;
};

TEST_F(FirstStartTest, NewBooksOnThisComputerOpenTheShellNowAndAtTheNextStart) {
    {
        // The inner scope matters: the program holds the data folder while it runs, and a second
        // start is refused until this one is destroyed.
        MainWindow window;
        auto app = start(window);
        Router& router = app->router();
        ASSERT_TRUE(waitUntil([&] { return router.location().path == "/welcome"; }));

        ModeCard* offline = modeCard(window, "This computer only");
        ASSERT_NE(offline, nullptr);
        QTest::mouseClick(offline, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return router.location().path == "/onboarding"; }));

        auto* form = window.findChild<BusinessForm*>();
        ASSERT_NE(form, nullptr);
        // The spaces around the name are typed on purpose. "  Lomahasha Traders " has to be stored
        // and shown as "Lomahasha Traders".
        QTest::keyClicks(form->nameField()->lineEdit(), "  Lomahasha Traders ");
        form->submitButton()->click();
        // Waits for the shell as well as the path, because the lines below use the shell at once.
        ASSERT_TRUE(waitUntil([&] { return router.location().path == "/" && router.shell(); }))
            << router.location().path.toStdString() << " " << form->error().value_or("-").toStdString();

        auto* shell = dynamic_cast<AppShell*>(router.shell());
        ASSERT_NE(shell, nullptr);
        auto* switcher = shell->findChild<BusinessSwitcher*>();
        ASSERT_NE(switcher, nullptr);
        EXPECT_EQ(switcher->name(), "Lomahasha Traders");

        const auto& session = app->context().session().value();
        ASSERT_TRUE(session && session->profile);
        EXPECT_EQ(session->profile->name, "Lomahasha Traders");
        LocalStore& store = app->context().localStore();
        // New books are not empty: they come with a list of more than 20 accounts and exactly one
        // fiscal year.
        EXPECT_GT(store.list("accounts").size(), 20u);
        EXPECT_EQ(store.list("fiscal_years").size(), 1u);
    }

    MainWindow window;
    auto app = start(window);
    // The same folder now leads to the dashboard with no card chosen and no form filled in.
    ASSERT_TRUE(waitUntil([&] { return app->router().location().path == "/" && app->router().shell(); }));
    EXPECT_EQ(window.findChild<BusinessSwitcher*>()->name(), "Lomahasha Traders");
}

TEST_F(FirstStartTest, DamagedBooksWithoutAListOfBusinessesStillStartOnTheirPage) {
    // The stream is a temporary, so the text is on disk before the program starts. No list of
    // businesses is written beside it.
    std::ofstream(dir.filePath("fernhollow.sqlite").toStdString()) << "this is not a database";
    MainWindow window;
    std::unique_ptr<QuillmereApp> app;
    ASSERT_NO_THROW(app = start(window));
    ASSERT_TRUE(waitUntil([&] { return window.findChild<UnopenedBooks*>() != nullptr; }));
    EXPECT_EQ(window.findChild<UnopenedBooks*>()->reason(),
              "The file of these books is damaged, or it is not a Quillmere file.");
}

TEST_F(FirstStartTest, ARestoreThatCannotBeAppliedIsToldOnceAtThatStart) {
    // This database object is gone at the end of the statement, so the program does not find the
    // file still open.
    AppDatabase(dir.filePath("fernhollow.sqlite").toStdString()).query("SELECT 1");
    const std::string staged = dir.filePath("fernhollow.sqlite.restore").toStdString();
    // Makes the staged path a folder with another folder inside, which cannot take the place of
    // the books as a file would.
    std::filesystem::create_directories(staged + "/in-the-way");
    {
        MainWindow window;
        auto app = start(window);
        Toast* told = ToastArea::of(&window).current();
        ASSERT_NE(told, nullptr);
        EXPECT_TRUE(told->text().startsWith("The backup could not be restored. "))
            << told->text().toStdString();
        EXPECT_TRUE(told->text().contains("Your books are as they were.")) << told->text().toStdString();
    }
    MainWindow window;
    auto app = start(window);
    // The first start has dealt with the failed restore, so the second has nothing to report.
    EXPECT_EQ(ToastArea::of(&window).current(), nullptr);
}

// Books whose name the list of businesses does not know yet (a restore of other books, a
// reset list) are read on a full drive: the list cannot take the name.
TEST_F(FirstStartTest, AListOfBusinessesThatCannotBeWrittenAfterTheBooksAreReadIsToldAndTheBooksOpen) {
    {
        MainWindow window;
        auto app = start(window);
        ASSERT_TRUE(waitUntil([&] { return app->router().location().path == "/welcome"; }));
    }
    {
        // The books are filled directly, with no program running, so the list of businesses left
        // by the first start does not learn their name.
        AppDatabase books(dir.filePath("fernhollow.sqlite").toStdString());
        LocalStore store(books);
        BusinessProfile profile;
        profile.id = "p-1";
        profile.name = "Lomahasha Traders";
        BusinessRepository(store, StorageMode::offline, nullptr, dir.path().toStdString()).saveLocal(profile);
        // The stored mode lets the next start open these books without asking where they are to be
        // kept.
        store.setMeta("mode", "offline");
        // Closed before the program opens the same file.
        books.close();
    }
    MainWindow window;
    auto app = start(window);
    ASSERT_TRUE(waitUntil([&] { return app->router().location().path == "/" && app->router().shell(); }));
    // The books are renamed behind the list's back, then read again with no room left.
    LocalStore& store = app->context().localStore();
    BusinessProfile renamed = *app->context().session().value()->profile;
    renamed.name = "Lomahasha Traders & Co";
    BusinessRepository(store, StorageMode::offline, nullptr, dir.path().toStdString()).saveLocal(renamed);
    // Set only after the new name is stored, since that write needs room too. The limit lasts
    // until the end of the test and so covers the reading below.
    const FileSizeLimit full(16);
    // Reads the session again. The books give the new name, and writing it to the list is the step
    // that fails.
    app->context().session().build();
    ASSERT_TRUE(waitUntil([&] { return ToastArea::of(&window).current() != nullptr; }));
    const QString told = ToastArea::of(&window).current()->text();
    EXPECT_TRUE(told.startsWith(QString("The books are open, but the list of businesses could not be updated. ") +
                                PlainFailure::full))
        << told.toStdString();
    EXPECT_TRUE(told.contains("\nDetails: Could not write ")) << told.toStdString();
    ASSERT_TRUE(waitUntil([&] { return app->router().location().path == "/" && app->router().shell(); }));
    // The new name is shown although the list could not store it.
    EXPECT_EQ(window.findChild<BusinessSwitcher*>()->name(), "Lomahasha Traders & Co");
}

} // namespace

TEST_F(FirstStartTest, ASecondCopyOnTheSameDataFolderIsRefusedAndChangesNothing) {
    MainWindow window;
    auto app = startQuillmere(window, dir.path().toStdString(), options());
    // The window is visible without a call to show(), so the start itself shows it. That gives the
    // check on the second window its meaning.
    EXPECT_TRUE(window.isVisible());
    // A restore staged in the first copy must wait for that copy's own next start.
    const std::string staged = dir.filePath("fernhollow.sqlite.restore").toStdString();
    std::ofstream(staged) << "staged books";
    // Sorted by name and with hidden files, so both listings compare directly and an extra file
    // left by the second start would be noticed.
    const auto before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    const auto registry = AppFiles::readText(dir.filePath("businesses.json").toStdString());

    MainWindow secondWindow;
    try {
        auto second = startQuillmere(secondWindow, dir.path().toStdString(), options());
        // Reached only when the second start does not throw; without it the test would pass in
        // silence.
        FAIL() << "a second copy started on the same data folder";
    } catch (const AlreadyOpenException& error) {
        EXPECT_STREQ(error.what(), "Quillmere is already open on this computer. Switch to its window to go on working.");
    }
    // Its message is shown alone, with no empty window behind it.
    EXPECT_FALSE(secondWindow.isVisible());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
    // The listing compares names only, so the text of the list of businesses is compared
    // separately.
    EXPECT_EQ(AppFiles::readText(dir.filePath("businesses.json").toStdString()), registry);
    EXPECT_TRUE(std::filesystem::exists(staged));
}
