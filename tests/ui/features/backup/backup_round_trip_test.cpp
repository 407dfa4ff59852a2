/*
 * Proves that a staged restore really replaces the books: what was there at the backup comes back
 * and what was added later is gone. prepareFolder() has to run before start(), which opens what it
 * finds in the data folder. The first run lives in an inner block, so its window and app are
 * destroyed before the second start() on the same folder. Two row counts, one of posted documents
 * and one of a later contact, tell the backed-up books from the changed ones.
 */
#include "app/main_window.h"
#include "app/quillmere_app.h"
#include "core/database/business_registry.h"
#include "core/database/local_store.h"
#include "core/platform/app_files.h"
#include "core/services/test_company.h"
#include "features/backup/presentation/backup_restore_screen.h"
#include "routing/router.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_field.h"
#include "support/await_task.h"
#include "support/fake_file_dialogs.h"
#include "support/screen_seams.h"
#include "support/test_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The program started as main starts it, twice on one data folder: a backup made and
// a restore staged through the backup page in the first run, applied at the second start.
class BackupRoundTripTest : public ::testing::Test {
protected:
    std::string folder() const { return dir.path().toStdString(); }

    std::unique_ptr<QuillmereApp> start(MainWindow& window) {
        AppContextOptions options;
        // With a server that cannot be reached, the test depends on the data folder alone. The
        // keys lie inside the temporary folder too, so the second start finds those of the first.
        options.baseUrl = TestServer::unreachableUrl();
        options.keyFolder = dir.filePath("keys").toStdString();
        auto app = startQuillmere(window, folder(), options);
        window.resize(1360, 840);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // An exposed window does not mean that start-up is over, so the app is handed out only
        // once the router is at "/" and has its shell.
        EXPECT_TRUE(waitUntil([&] { return app->router().location().path == "/" && app->router().shell(); }));
        return app;
    }

    // The test company as the only business of the data folder.
    void prepareFolder() {
        const BusinessEntry entry = BusinessEntry::blank(TestCompany::businessId())
                                        .copyWith({.name = TestCompany::name, .mode = "offline", .isTest = true});
        // The books are written to the file that the entry names, and the registry then makes that
        // same entry active. If the two differed, the app would not open the test company.
        awaitTask(TestCompany::populate(AppFiles::join(folder(), entry.file())));
        BusinessRegistry(folder()).save(RegistryState({entry}, entry.id(), folder(), "dev-1"));
    }

    template <typename Condition> static bool waitUntil(Condition condition, int milliseconds = 30000) {
        QElapsedTimer timer;
        timer.start();
        // Events are processed between the checks because the awaited work runs on this same
        // thread's event loop; just sleeping would hold it up. A condition that is already true
        // returns at once.
        while (!condition()) {
            if (timer.elapsed() > milliseconds)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    static void type(AppField* field, const QString& text) { field->lineEdit()->setText(text); }

    static std::int64_t count(LocalStore& store, const std::string& sql) {
        return store.query(sql)[0]["c"].get<std::int64_t>();
    }

    QTemporaryDir dir;
};

TEST_F(BackupRoundTripTest, StagedRestoreBringsTheBackedUpBooksBackAtTheNextStart) {
    prepareFolder();
    const std::string postedSql = "SELECT COUNT(*) AS c FROM documents WHERE status <> 'draft'";
    const std::string laterSql = "SELECT COUNT(*) AS c FROM contacts WHERE name = 'Added after the backup'";
    const std::string backupFile = AppFiles::join(folder(), "books.fhbackup");
    std::int64_t posted = 0;
    {
        // Declared before the app, so that it is destroyed after it: locals go in reverse order,
        // and the app was given this window.
        MainWindow window;
        auto app = start(window);
        LocalStore& store = app->context().localStore();
        posted = count(store, postedSql);
        // Without posted documents the comparison after the restore would be 0 against 0 and show
        // nothing.
        ASSERT_GT(posted, 0);

        ScreenSeams seams;
        seams.dialogs.saveAnswer = backupFile;
        seams.dialogs.openAnswer = {backupFile};
        ScreenContext screens = seams.screensFor(app->context(), Clock::system());
        auto* screen = new BackupRestoreScreen(screens);
        // The window takes ownership of the page, so the test does not delete it, and the restore
        // question can be found below the window.
        window.setCentralWidget(screen);
        type(screen->backupPassword(), "round trip 1");
        type(screen->repeatPassword(), "round trip 1");
        screen->backupButton()->click();
        // Waiting for either outcome lets a failed backup end the test at once with its message,
        // not after the full 30 seconds.
        ASSERT_TRUE(waitUntil([&] { return screen->success() || screen->error(); }));
        ASSERT_FALSE(screen->error()) << screen->error()->toStdString();

        // Saved only after the backup file is complete, so this contact is in the live books but
        // not in the backup.
        store.save("contacts", {{"type", "customer"}, {"name", "Added after the backup"}});
        ASSERT_EQ(count(store, laterSql), 1);

        screen->chooseButton()->click();
        ASSERT_TRUE(waitUntil([&] { return screen->pickedFile().has_value(); }));
        type(screen->restorePassword(), "round trip 1");
        screen->restoreButton()->click();
        AppDialog* question = nullptr;
        // The assignment in the condition keeps the dialog that was found, so question is set once
        // the wait has succeeded.
        ASSERT_TRUE(waitUntil([&] { return (question = window.findChild<AppDialog*>()) && question->isVisible(); }));
        question->confirmButton()->click();
        ASSERT_TRUE(waitUntil([&] { return screen->closeButton()->isVisibleTo(screen) || screen->error(); }));
        ASSERT_FALSE(screen->error()) << screen->error()->toStdString();
    }

    MainWindow window;
    auto app = start(window);
    LocalStore& store = app->context().localStore();
    // The same number of posted documents shows that the books are back; no later contact shows
    // that they are not simply the old file left in place.
    EXPECT_EQ(count(store, postedSql), posted);
    EXPECT_EQ(count(store, laterSql), 0);

    // The replaced books are kept as one file that begins with the business's own file name. The
    // staged file has to be gone, or it would still be there for another start to apply.
    const QStringList kept = QDir(dir.path()).entryList({"*.before-restore-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept.front().startsWith(QString::fromStdString(app->context().registry().state().active().file())));
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.restore"}, QDir::Files).isEmpty());
}

} // namespace
