/*
 * Exercises the backup and restore page with faked file dialogs, and the rule that names a backup
 * file. A backup goes through backUp(), which fills both passwords, clicks and waits; a restore
 * goes on with choosing the file, typing its password and answering a question. A restore that
 * succeeds only stages a file for the next start, and stagedPath() tells where. The audit log and
 * that file show what happened independently of the page's messages.
 */
#include "features/backup/presentation/backup_restore_screen.h"

#include "core/database/local_store.h"
#include "features/backup/domain/backup_file_name.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_field.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/elided_label.h"
#include "support/screen_fixture.h"

#include <QDateTime>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

TEST(BackupFileName, KeepsOnlyLettersAndDigitsOfTheName) {
    const QDateTime at(QDate(2025, 3, 1), QTime(9, 5));
    // A run of other characters becomes one underscore: " & ", ". (" and ") " each shrink to "_".
    // One at the end is kept, so the point after "Ltd" gives "_" and the separator before the date
    // adds a second. The time 9:05 is written as 0905.
    EXPECT_EQ(backupFileName("Bay & Co. (Pty) Ltd", at), "Bay_Co_Pty_Ltd_2025-03-01_0905.fhbackup");
    EXPECT_EQ(backupFileName("Bay Traders Ltd.", at), "Bay_Traders_Ltd__2025-03-01_0905.fhbackup");
}

class BackupRestoreScreenTest : public ScreenFixture {
protected:
    BackupRestoreScreen* open() { return show(new BackupRestoreScreen(screens())); }

    static void waitIdle(BackupRestoreScreen* screen) {
        // Pending work runs first, so that a click has taken effect before isBusy() is asked. The
        // result of the wait is not passed on; a timeout shows in the checks that follow.
        settle();
        waitUntil([&] { return !screen->isBusy(); }, 30000);
    }

    void backUp(BackupRestoreScreen* screen, const QString& password, const QString& repeat) {
        type(screen->backupPassword(), password);
        type(screen->repeatPassword(), repeat);
        click(screen->backupButton());
        waitIdle(screen);
    }

    // Answers the restore question once it is on screen.
    void answer(bool yes) {
        AppDialog* dialog = nullptr;
        waitUntil([&] {
            // Looked up again on each try, because the dialog may not exist yet when the wait
            // begins.
            dialog = shown->window()->findChild<AppDialog*>();
            return dialog && dialog->isVisible();
        });
        ASSERT_NE(dialog, nullptr);
        if (yes)
            dialog->confirmButton()->click();
        else
            dialog->reject();
        settle();
    }

    std::int64_t backupRecords() {
        // Counts in the audit table itself. A backup concerns the whole database, so its record
        // has no entity id.
        return context->localStore()
            .query("SELECT COUNT(*) AS c FROM audit_logs WHERE event = 'backup' AND entity = 'database' AND "
                   "entity_id IS NULL")[0]["c"]
            .get<std::int64_t>();
    }

    std::string stagedPath() { return at(registry->state().active().file() + ".restore"); }
};

TEST_F(BackupRestoreScreenTest, PasswordsAreCheckedBeforeAnyDialog) {
    openEmptyBusiness();
    BackupRestoreScreen* screen = open();
    const struct {
        const char* password;
        const char* repeat;
        const char* error;
    } cases[] = {
        {"long enough 1", "long enough 2", "The two passwords do not match."},
        {"", "", "Use a backup password of at least 8 characters."},
        {"short", "short", "Use a backup password of at least 8 characters."},
    };
    for (const auto& c : cases) {
        backUp(screen, c.password, c.repeat);
        EXPECT_EQ(screen->error(), c.error) << c.password;
        EXPECT_EQ(screen->findChild<ErrorBanner*>()->text(), c.error);
    }
    // Checked after all the rounds: a refused password must not get as far as asking for a file
    // name.
    EXPECT_TRUE(dialogs.saveTitles.empty());
    EXPECT_EQ(backupRecords(), 0);
}

TEST_F(BackupRestoreScreenTest, CancelledSaveLeavesNoRecordAndKeepsThePasswords) {
    openEmptyBusiness("Bay & Co. (Pty) Ltd");
    BackupRestoreScreen* screen = open();
    // No saveAnswer is set, so the save dialog is asked but gives no file, as on a cancel.
    backUp(screen, "correct horse", "correct horse");

    ASSERT_EQ(dialogs.saveTitles, std::vector<std::string>{"Save encrypted backup"});
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(nowMs).toLocalTime();
    EXPECT_EQ(dialogs.suggestedNames.front(), backupFileName("Bay & Co. (Pty) Ltd", local).toStdString());
    // The check above uses backupFileName() itself, so it would miss a mistake in that function;
    // this one compares with fixed text, the 15 characters before the date.
    EXPECT_EQ(dialogs.suggestedNames.front().substr(0, 15), "Bay_Co_Pty_Ltd_");
    EXPECT_FALSE(screen->error());
    EXPECT_FALSE(screen->success());
    EXPECT_EQ(screen->backupPassword()->text(), "correct horse");
    EXPECT_EQ(backupRecords(), 0);
}

TEST_F(BackupRestoreScreenTest, TheFocusStaysOnTheBackupCardWhileTheBackupIsMade) {
    openEmptyBusiness();
    BackupRestoreScreen* screen = open();
    type(screen->backupPassword(), "correct horse");
    type(screen->repeatPassword(), "correct horse");
    screen->activateWindow();
    // Widgets hold the keyboard focus only in an active window, so without this wait the test
    // could pass without any focus to lose.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    screen->backupButton()->setFocus();
    QWidget* card = screen->backupButton()->parentWidget();
    QStringList wentTo;
    // Connected after the button got the focus, so only moves during the backup are noted. Qt
    // passes the focus on when its holder is disabled or hidden, which is how it could leave the
    // card. A null widget is ignored, and class names are kept so that a failure tells where the
    // focus went.
    QObject::connect(qApp, &QApplication::focusChanged, screen, [&](QWidget*, QWidget* now) {
        if (now && !card->isAncestorOf(now) && now != card)
            wentTo << now->metaObject()->className();
    });
    screen->backupButton()->click();
    waitIdle(screen);
    EXPECT_TRUE(wentTo.isEmpty()) << wentTo.join(", ").toStdString();
    EXPECT_TRUE(screen->backupButton()->hasFocus());
}

TEST_F(BackupRestoreScreenTest, SavedBackupIsRecordedAndCanBeStagedForTheNextStart) {
    openEmptyBusiness("Lomahasha Traders");
    BackupRestoreScreen* screen = open();
    dialogs.saveAnswer = at("copy");
    backUp(screen, "correct horse", "correct horse");

    // The dialog itself adds the extension, so it asks before replacing that very file.
    EXPECT_EQ(dialogs.saveExtensions, std::vector<std::string>{"fhbackup"});
    const std::string saved = at("copy.fhbackup");
    ASSERT_TRUE(QFile::exists(QString::fromStdString(saved))) << screen->error().value_or("").toStdString();
    EXPECT_EQ(screen->success(), "Backup saved (" + QString::fromStdString(saved) +
                                     "). Keep the password safe: without it the backup cannot be opened.");
    // A finished backup empties both password fields, whereas a cancelled save leaves them for
    // another try.
    EXPECT_EQ(screen->backupPassword()->text(), "");
    EXPECT_EQ(screen->repeatPassword()->text(), "");
    EXPECT_EQ(backupRecords(), 1);

    EXPECT_EQ(screen->pickedLabel()->text(), "No file chosen");
    EXPECT_FALSE(screen->restoreButton()->isEnabled());
    dialogs.openAnswer = {saved};
    click(screen->chooseButton());
    settle();
    EXPECT_EQ(dialogs.openExtensions.back(), std::vector<std::string>{"fhbackup"});
    ASSERT_EQ(screen->pickedFile(), saved);
    ASSERT_TRUE(screen->restoreButton()->isEnabled());

    type(screen->restorePassword(), "correct horse");
    click(screen->restoreButton());
    // Saying no comes first: nothing may be staged, and the picked file and typed password have to
    // stay, because the second click enters neither again.
    answer(false);
    EXPECT_FALSE(screen->findChild<QProgressBar*>()->isVisibleTo(screen));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(stagedPath())));

    click(screen->restoreButton());
    answer(true);
    waitIdle(screen);
    ASSERT_TRUE(screen->success()) << screen->error().value_or("").toStdString();
    // The message gives the time the backup was made, in local time, so the expected text is built
    // from the fixture's clock.
    const QString madeAt = QDateTime::fromMSecsSinceEpoch(nowMs).toLocalTime().toString("d MMM yyyy, HH:mm");
    EXPECT_EQ(*screen->success(), "Backup of \"Lomahasha Traders\" (" + madeAt +
                                      ") is ready. Close and reopen Quillmere to finish restoring.");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(stagedPath())));
    EXPECT_EQ(screen->restorePassword()->text(), "");
    EXPECT_TRUE(screen->closeButton()->isVisibleTo(screen));
}

TEST_F(BackupRestoreScreenTest, WrongRestorePasswordIsShownAndStagesNothing) {
    openEmptyBusiness();
    BackupRestoreScreen* screen = open();
    dialogs.saveAnswer = at("copy.fhbackup");
    backUp(screen, "correct horse", "correct horse");
    dialogs.openAnswer = {at("copy.fhbackup")};
    click(screen->chooseButton());
    type(screen->restorePassword(), "wrong horse");
    click(screen->restoreButton());
    // The question comes before the password is tried. A wrong one is noticed only after the yes,
    // and must still stage nothing.
    answer(true);
    waitIdle(screen);

    EXPECT_EQ(screen->error(), "Wrong password, or the backup file has been damaged.");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(stagedPath())));
    EXPECT_FALSE(screen->closeButton()->isVisibleTo(screen));
}

TEST_F(BackupRestoreScreenTest, OnlineBusinessGetsTheBannerInsteadOfRestoreControls) {
    start({entry("a", "Shop", "online", "s-1")}, "a");
    awaitTask(session().chooseMode(StorageMode::online));
    BackupRestoreScreen* screen = open();

    ASSERT_NE(screen->onlineBanner(), nullptr);
    EXPECT_EQ(screen->onlineBanner()->text(),
              "Restoring is only available in \"This computer only\" mode. Online businesses are restored from the "
              "cloud by signing in.");
    // The restore button is not created at all here, rather than hidden, so callers have to expect
    // null; the backup half of the page stays.
    EXPECT_EQ(screen->restoreButton(), nullptr);
    EXPECT_TRUE(screen->backupButton()->isVisible());
}

} // namespace
