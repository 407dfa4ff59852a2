/*
 * Puts a splash screen in front of books that are locked, damaged, gone, empty or sound, and
 * checks what it says and which ways out it offers. A test first lays the files in the data
 * folder, then calls start() with the business entries and the active id, and only then builds the
 * SplashScreen, which begins opening at once. When opening fails, an UnopenedBooks page appears,
 * and the tests press its buttons. Success is read from session(), and the chosen business from
 * the registry.
 */
#include "core/crypto/backup_service.h"
#include "core/crypto/secret.h"
#include "core/database/app_database.h"
#include "core/database/db_location.h"
#include "core/database/sqlite_connection.h"
#include "routing/splash_screen.h"
#include "routing/unopened_books.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/form_dialog.h"
#include "support/older_business_file.h"
#include "support/screen_fixture.h"

#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

#include <fstream>

namespace {

class SplashScreenTest : public ScreenFixture {
protected:
    // Writes 8192 bytes of a fixed pattern, so the failure is the same on every run. The first
    // bytes are 13 and 151 (7932 % 251), which is not how an SQLite file begins, so SQLite refuses
    // the file by its header.
    void damage(const std::string& file) const {
        std::ofstream out(at(file), std::ios::binary);
        for (int i = 0; i < 8192; ++i)
            out.put(static_cast<char>((i * 7919 + 13) % 251));
    }

    // Gives up after 15 seconds and then returns null, so callers check the pointer before using
    // it. It accepts whichever page is up, including one left from an earlier failure.
    UnopenedBooks* unopened(SplashScreen& splash) {
        waitUntil([&] { return splash.unopened() != nullptr; }, 15000);
        return splash.unopened();
    }
};

TEST_F(SplashScreenTest, SaysTheBooksAreBeingPreparedThenWhyTheyCannotBeOpenedAndTriesAgain) {
    const BusinessEntry business = entry("default", "Lilanga Crafts", "offline");
    makeOlderBusinessFile(at(business.file()));
    // Held by pointer so that the test can drop the connection, and the lock with it, halfway
    // through.
    auto otherWindow = std::make_unique<SqliteConnection>(at(business.file()));
    // BEGIN EXCLUSIVE takes the lock at once rather than at the first write, so the file is
    // already held when the splash screen tries it.
    otherWindow->exec("BEGIN EXCLUSIVE");
    start({business}, "default", clocked());

    SplashScreen splash(screens());
    // The text and the note are read straight after construction, with no wait in between, so they
    // are still those of the opening and not of the failure.
    EXPECT_EQ(splash.text(), "Opening your books...");
    EXPECT_EQ(splash.note(),
              "Preparing your books for this version of Quillmere. This happens once and can take a minute.");

    UnopenedBooks* page = unopened(splash);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->heading(), "The books of \"Lilanga Crafts\" could not be opened.");
    EXPECT_EQ(splash.text(),
              "Another program is using the file of these books. Close that program, then try again.");
    // The note about preparing belongs to the attempt; once that has failed it has to be cleared,
    // or it would contradict the reason shown.
    EXPECT_EQ(splash.note(), QString());
    // Only one business is registered, so there is no other to switch to and no button for it.
    EXPECT_EQ(page->otherButton(), nullptr);

    // Once the other holder has let go, trying again opens the books.
    otherWindow.reset();
    page->retryButton()->click();
    EXPECT_TRUE(waitUntil([&] { return session().value().has_value(); }, 15000));
    EXPECT_EQ(splash.unopened(), nullptr);
}

TEST_F(SplashScreenTest, CurrentBooksOpenWithoutANote) {
    // Unlike the test above, no older file is laid first, so there is nothing to prepare and no
    // note to show.
    start({entry("default")}, "default", clocked());
    SplashScreen splash(screens());
    EXPECT_EQ(splash.text(), "Opening your books...");
    EXPECT_EQ(splash.note(), QString());
}

TEST_F(SplashScreenTest, DamagedBooksNameTheWaysOutAndTheSafetyCopy) {
    const BusinessEntry damaged = entry("default", "Lilanga Crafts", "offline");
    const BusinessEntry other = entry("b", "Sipho Traders", "offline");
    damage(damaged.file());
    // The safety copy lies beside the books and its name extends theirs. Its content is plain
    // text, so the page has to find it by name alone.
    const std::string kept = damaged.file() + ".before-restore-2026-12-16T22-04-56.049567Z";
    std::ofstream(at(kept)) << "old books";
    start({damaged, other}, "default", clocked());

    SplashScreen splash(screens());
    UnopenedBooks* page = unopened(splash);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->reason(), "The file of these books is damaged, or it is not a Quillmere file.");
    // The part after "Details: " is SQLite's own message for a file whose header it does not
    // recognise.
    EXPECT_EQ(page->details(), "Details: file is not a database");
    EXPECT_EQ(page->safetyCopy(), "The books as they were before the last restore are kept in the data folder as \"" +
                                      QString::fromStdString(kept) + "\".");
    ASSERT_NE(page->restoreButton(), nullptr);
    ASSERT_NE(page->otherButton(), nullptr);

    const QList<QAction*> others = page->otherButton()->menu()->actions();
    ASSERT_EQ(others.size(), 1);
    EXPECT_EQ(others.front()->text(), "Sipho Traders");
    // No file was laid for "b", so what follows checks only that the registry has switched, not
    // that its books open.
    others.front()->trigger();
    settle();
    EXPECT_EQ(context->registry().state().activeId(), "b");
}

TEST_F(SplashScreenTest, BooksOfANamedBusinessThatAreGoneOrEmptyAreNeverMadeAnew) {
    const BusinessEntry other = entry("a", "Lilanga Crafts", "offline");
    const BusinessEntry gone = entry("b", "Sipho Traders", "offline");
    const BusinessEntry emptied = entry("c", "Mbabane Motors", "online");
    // Makes real books for "a", the only ones here that can open. The handle is dropped at the end
    // of the statement, before anything else needs the file.
    AppDatabase::file(at(other.file()))->query("SELECT 1");
    std::ofstream(at(emptied.file())) << "";
    start({other, gone, emptied}, "b", clocked());
    SplashScreen splash(screens());
    struct Case {
        BusinessEntry business;
        QString reason;
    };
    // Both cases matter because SQLite by itself creates a file that is absent and takes an empty
    // one for a new database; either would show the user blank books in place of their own.
    const std::vector<Case> cases = {
        {gone, "The file of these books is no longer in the data folder: it was moved, renamed or deleted. Put it "
               "back, then try again."},
        {emptied, "The file of these books is empty: it holds none of the books. Put a good copy of it back in the "
                  "data folder, then try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.business.name());
        registry->switchTo(c.business.id());
        // unopened() is content with any page, so the switch is given its turn first; otherwise
        // the page of the case before could be taken for this one.
        settle();
        ASSERT_NE(unopened(splash), nullptr);
        EXPECT_EQ(splash.unopened()->heading(),
                  "The books of \"" + QString::fromStdString(*c.business.name()) + "\" could not be opened.");
        EXPECT_EQ(splash.unopened()->reason(), c.reason);
        // Trying again changes nothing on disk, so the page has to come back instead of new books.
        splash.unopened()->retryButton()->click();
        settle();
        ASSERT_NE(splash.unopened(), nullptr);
    }
    // Checked after the retries, since they too could have created the one file or filled the
    // other.
    EXPECT_FALSE(AppFiles::exists(at(gone.file())));
    EXPECT_EQ(AppFiles::sizeOf(at(emptied.file())), 0u);

    // The way back is the other business's menu.
    splash.unopened()->otherButton()->menu()->actions().front()->trigger();
    EXPECT_TRUE(waitUntil([&] { return session().value().has_value(); }));
    EXPECT_EQ(context->registry().state().activeId(), "a");
}

TEST_F(SplashScreenTest, ABackupIsStagedForTheDamagedBooksFromTheirPage) {
    // A separate, sound database serves as the source of the backup, as the damaged file could not
    // supply one.
    const std::string good = at("good.sqlite");
    {
        auto db = AppDatabase::file(good);
        BackupService service(*db, folder(), clock);
        // Waiting for the task ensures that the backup file is complete before the scope closes
        // the database.
        awaitTask(service.createBackup("default", "Lilanga Crafts", std::nullopt, Secret(std::string("correct horse")),
                                       at("books.fhbackup")));
    }
    const BusinessEntry damaged = entry("default", "Lilanga Crafts", "offline");
    damage(damaged.file());
    start({damaged}, "default", clocked());
    SplashScreen* splash = show(new SplashScreen(screens()));
    UnopenedBooks* page = unopened(*splash);
    ASSERT_NE(page, nullptr);

    dialogs.openAnswer = {at("books.fhbackup")};
    page->restoreButton()->click();
    FormDialog* dialog = nullptr;
    // The dialog is not there as soon as the click returns, so the condition looks for it again
    // each time and keeps the pointer it finds.
    ASSERT_TRUE(waitUntil([&] { return (dialog = splash->window()->findChild<FormDialog*>()) != nullptr; }));
    for (auto* button : dialog->findChildren<QPushButton*>())
        if (button->text() == "Choose backup file")
            button->click();
    settle();
    // Has to be the password the backup was made with above, or the restore could not read it.
    dialog->findChild<AppField*>()->lineEdit()->setText("correct horse");
    dialog->saveButton()->click();

    ASSERT_TRUE(waitUntil([&] { return page->closeButton()->isVisible(); }, 15000));
    EXPECT_EQ(page->stagedBanner()->text(),
              "Backup of \"Lilanga Crafts\" is ready. Close and reopen Quillmere to finish restoring.");
    // The restore does not touch the damaged file yet: it leaves the backup under the pending
    // name, to be put in place at the next start.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(DbLocation::pendingRestoreFile(folder(), damaged.file()))));
}

// Books opened now would be replaced at the next start, and the work done meanwhile lost.
TEST_F(SplashScreenTest, TryingAgainWhileARestoreWaitsForTheBooksAsksToWithdrawItFirst) {
    const BusinessEntry business = entry("default", "Lilanga Crafts", "offline");
    makeOlderBusinessFile(at(business.file()));
    auto otherWindow = std::make_unique<SqliteConnection>(at(business.file()));
    otherWindow->exec("BEGIN EXCLUSIVE");
    const std::string staged = DbLocation::pendingRestoreFile(folder(), business.file());
    // Any content will do, since this test withdraws the staged file and never restores it.
    std::ofstream(staged) << "staged books";
    start({business}, "default", clocked());
    SplashScreen* splash = show(new SplashScreen(screens()));
    UnopenedBooks* page = unopened(*splash);
    ASSERT_NE(page, nullptr);
    // The page is put on screen once the event loop turns.
    EXPECT_TRUE(waitUntil([&] { return page->stagedBanner()->isVisible(); }));
    EXPECT_TRUE(page->stagedBanner()->text().endsWith(
        " replaces the books of \"Lilanga Crafts\" the next time Quillmere starts."))
        << page->stagedBanner()->text().toStdString();
    EXPECT_TRUE(page->closeButton()->isVisible());
    // With the lock gone the books could open, so when the session stays empty below, that is due
    // to the refused question and not to the other holder.
    otherWindow.reset();

    // Presses retry and answers the question that follows: confirming withdraws the restore and
    // opens the books, rejecting leaves both as they were. The wait asks for a visible dialog
    // because one from the round before may still exist hidden. A failed ASSERT leaves only this
    // lambda, not the test.
    const auto answer = [&](bool open) {
        page->retryButton()->click();
        AppDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            dialog = splash->window()->findChild<AppDialog*>();
            return dialog && dialog->isVisible();
        }));
        if (open)
            dialog->confirmButton()->click();
        else
            dialog->reject();
        settle();
    };
    answer(false);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(staged)));
    EXPECT_FALSE(session().value().has_value());

    answer(true);
    EXPECT_TRUE(waitUntil([&] { return session().value().has_value(); }, 15000));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(staged)));
}

} // namespace
