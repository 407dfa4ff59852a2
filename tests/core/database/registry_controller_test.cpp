/*
 * Exercises RegistryController against a real temporary folder: drafting, adding, switching,
 * updating and removing businesses, and backing out of a new one. The fixture's tests start from a
 * registry saved to disk, call the controller, then check its state, the saved file, the business
 * files or the number of changed signals. Calls that alter nothing are expected to leave the
 * file's text as it was and send no signal. Removal is a coroutine, so tests run it with
 * QCoro::waitFor or end its waits by hand. The last test uses a registry held in memory and
 * expects no file to be written or deleted.
 */
#include "core/database/business_registry.h"
#include "core/database/registry_controller.h"
#include "core/platform/app_files.h"
#include "core/platform/file_exception.h"
#include "core/utils/application_end_waiters.h"
#include "support/user_folders.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace {

using namespace std::chrono;

LocalDateTime daysAgo(int n) {
    return IsoTime::localNow() - days{n};
}

// Holds a temporary folder, the controller under test and a count of its changed signals. start
// must run before the controller is used, since the pointer is empty until then.
class RegistryControllerTest : public ::testing::Test {
protected:
    std::string folder() const { return dir.path().toStdString(); }
    std::string at(const std::string& name) const { return AppFiles::join(folder(), name); }
    // A missing file gives a text of its own, so comparing before and after also notices a file
    // that appeared or vanished.
    std::string registryText() const {
        return AppFiles::readText(at("businesses.json")).value_or("<missing>");
    }

    // A controller over a registry already on disk, as after start-up.
    RegistryController& start(std::vector<BusinessEntry> entries, const std::string& activeId) {
        const RegistryState state(std::move(entries), activeId, folder(), "device-1");
        BusinessRegistry(folder()).save(state);
        controller = std::make_unique<RegistryController>(state);
        // Connected after construction, so the count covers just what the test itself calls.
        QObject::connect(controller.get(), &RegistryController::changed, [this] { ++changes; });
        return *controller;
    }

    // Read back from disk, not from the controller, so it shows what was really saved and in which
    // order.
    std::vector<std::string> ids() const {
        std::vector<std::string> result;
        const RegistryState saved = BusinessRegistry(folder()).load();
        for (const auto& entry : saved.entries())
            result.push_back(entry.id());
        return result;
    }

    static void touch(const std::string& path) { std::ofstream(path) << "x"; }

    void makeFilesOf(const BusinessEntry& entry) const {
        // The empty suffix is the database file itself; -wal, -shm and -journal are what SQLite
        // keeps beside it. expectFilesGone must list the same suffixes, or a leftover would go
        // unnoticed.
        for (const auto& suffix : {"", "-wal", "-shm", "-journal", ".restore"})
            touch(at(entry.file() + suffix));
        touch(at(entry.tokens()));
    }

    void expectFilesGone(const BusinessEntry& entry) const {
        for (const auto& suffix : {"", "-wal", "-shm", "-journal", ".restore"})
            EXPECT_FALSE(AppFiles::exists(at(entry.file() + suffix))) << entry.file() << suffix;
        EXPECT_FALSE(AppFiles::exists(at(entry.tokens()))) << entry.tokens();
    }

    // Declared before the controller, so it is destroyed after it and the folder outlives its
    // user.
    QTemporaryDir dir;
    std::unique_ptr<RegistryController> controller;
    int changes = 0;
    const BusinessEntry main = BusinessEntry::defaultEntry();
    // Named here so that the update test can write the same name again and expect no change.
    const BusinessEntry other = BusinessEntry::blank("0123456789ab").copyWith({.name = "Other"});
};

TEST_F(RegistryControllerTest, DraftIsANewUnregisteredEntry) {
    auto& registry = start({main}, "main");
    const std::string before = registryText();
    const BusinessEntry draft = registry.draft(StorageMode::offline);
    EXPECT_TRUE(std::regex_match(draft.id(), std::regex("[0-9a-f]{12}"))) << draft.id();
    EXPECT_EQ(draft.file(), "fernhollow_" + draft.id() + ".sqlite");
    EXPECT_EQ(draft.tokens(), "session_" + draft.id() + ".bin");
    EXPECT_EQ(draft.mode(), "offline");
    EXPECT_EQ(draft.name(), std::nullopt);
    EXPECT_FALSE(draft.isTest());
    EXPECT_NE(registry.draft(StorageMode::offline).id(), draft.id());

    const BusinessEntry test = registry.draft(StorageMode::online, true, "Demo");
    EXPECT_EQ(test.mode(), "online");
    EXPECT_EQ(test.name(), "Demo");
    EXPECT_TRUE(test.isTest());
    // A draft leaves no trace: the file, the entries and the signal count stay as they were until
    // add is called.
    EXPECT_EQ(registryText(), before);
    EXPECT_EQ(registry.state().entries().size(), 1u);
    EXPECT_EQ(changes, 0);
}

TEST_F(RegistryControllerTest, AddAppendsAndActivatesOnlyWhenAsked) {
    auto& registry = start({main}, "main");
    registry.add(other);
    EXPECT_EQ(registry.state().activeId(), "main");
    const BusinessEntry third = BusinessEntry::blank("third");
    registry.add(third, true);
    EXPECT_EQ(registry.state().activeId(), "third");
    EXPECT_EQ(ids(), (std::vector<std::string>{"main", other.id(), "third"}));
    EXPECT_EQ(BusinessRegistry(folder()).load().activeId(), "third");
    // Activating through add sets no last-used time, unlike switchTo.
    EXPECT_EQ(registry.state().byId("third")->lastUsed(), std::nullopt);
    EXPECT_EQ(changes, 2);
}

TEST_F(RegistryControllerTest, SwitchToStampsOnlyTheChosenEntry) {
    auto& registry = start({main, other}, "main");
    const std::string before = registryText();
    registry.switchTo("main");
    registry.switchTo("unknown");
    EXPECT_EQ(registryText(), before);
    EXPECT_EQ(changes, 0);

    const LocalDateTime earliest = IsoTime::localNow();
    registry.switchTo(other.id());
    const LocalDateTime latest = IsoTime::localNow();
    EXPECT_EQ(changes, 1);
    const RegistryState saved = BusinessRegistry(folder()).load();
    EXPECT_EQ(saved, registry.state());
    EXPECT_EQ(saved.activeId(), other.id());
    EXPECT_EQ(saved.entries()[0], main);
    ASSERT_TRUE(saved.entries()[1].lastUsed());
    EXPECT_GE(*saved.entries()[1].lastUsed(), earliest);
    EXPECT_LE(*saved.entries()[1].lastUsed(), latest);
    // The expected entry is the old one with just the saved time put in, so a change to another
    // field fails here.
    EXPECT_EQ(saved.entries()[1].copyWith({}), other.copyWith({.lastUsed = *saved.entries()[1].lastUsed()}));
}

TEST_F(RegistryControllerTest, UpdateRewritesOnlyARealChangeInPlace) {
    auto& registry = start({main, other}, "main");
    const std::string before = registryText();
    registry.update(other.id(), [](const BusinessEntry& entry) { return entry.copyWith({.name = "Other"}); });
    registry.update("unknown", [](const BusinessEntry& entry) { return entry.copyWith({.name = "X"}); });
    EXPECT_EQ(registryText(), before);
    EXPECT_EQ(changes, 0);

    registry.update(other.id(),
                    [](const BusinessEntry& entry) { return entry.copyWith({.name = "Renamed"}); });
    registry.updateActive([](const BusinessEntry& entry) { return entry.copyWith({.role = "owner"}); });
    EXPECT_EQ(changes, 2);
    const RegistryState saved = BusinessRegistry(folder()).load();
    EXPECT_EQ(saved.entries()[0].role(), "owner");
    EXPECT_EQ(saved.entries()[1].name(), "Renamed");
    EXPECT_EQ(saved.activeId(), "main");
    EXPECT_EQ(saved.deviceId(), "device-1");
}

TEST_F(RegistryControllerTest, RemoveDeletesTheFilesOfAnotherBusinessButNeverTheActiveOrLastOne) {
    auto& registry = start({main, other}, "main");
    makeFilesOf(other);
    makeFilesOf(main);
    // Begins with the same file name, so removal may not simply delete everything with that
    // prefix.
    const std::string safetyCopy = at(other.file() + ".before-restore-2024-01-01T00-00-00.000Z");
    touch(safetyCopy);

    QCoro::waitFor(registry.remove("main"));
    QCoro::waitFor(registry.remove("unknown"));
    EXPECT_EQ(changes, 0);

    QCoro::waitFor(registry.remove(other.id()));
    EXPECT_EQ(ids(), std::vector<std::string>{"main"});
    expectFilesGone(other);
    EXPECT_TRUE(AppFiles::exists(safetyCopy));
    EXPECT_TRUE(AppFiles::exists(at(main.file())));

    // By now main is both the active and the last entry, and the count stays at the one signal
    // from removing other.
    QCoro::waitFor(registry.remove("main"));
    EXPECT_EQ(ids(), std::vector<std::string>{"main"});
    EXPECT_EQ(changes, 1);
}

// The run may end before the first wait is over: the files still go then, and the
// removal is over rather than left waiting.
TEST_F(RegistryControllerTest, RemoveThatTheEndOfTheRunCutsShortStillDeletesTheFiles) {
    auto& registry = start({main, other}, "main");
    makeFilesOf(other);

    auto removing = registry.remove(other.id());
    EXPECT_FALSE(removing.isReady());
    EXPECT_TRUE(AppFiles::exists(at(other.file())));
    // No event loop runs between this call and the checks, so the resumed coroutine has to finish
    // inside it.
    ApplicationEndWaiters::resumeAll();
    EXPECT_TRUE(removing.isReady());
    expectFilesGone(other);
}

TEST_F(RegistryControllerTest, RemoveRetriesAFileThatIsStillHeld) {
    auto& registry = start({main, other}, "main");
    makeFilesOf(other);
    // A folder that is not empty cannot be deleted: it stands in for a file held open.
    const std::string held = at(other.file() + "-wal");
    // The plain file has to go first, since a folder is to take its name.
    AppFiles::remove(held);
    std::filesystem::create_directories(held + "/lock");
    // Fires inside the event loop that waitFor runs, so the removal must wait between tries
    // without blocking the thread. Once lock is gone the folder is empty and a later try can
    // delete it.
    QTimer::singleShot(600, [&] { std::filesystem::remove(held + "/lock"); });

    QCoro::waitFor(registry.remove(other.id()));
    expectFilesGone(other);
}

TEST_F(RegistryControllerTest, RemoveGivesUpSilentlyOnAFileThatStaysHeld) {
    auto& registry = start({main, other}, "main");
    makeFilesOf(other);
    const std::string held = at(other.tokens());
    AppFiles::remove(held);
    std::filesystem::create_directories(held + "/lock");

    EXPECT_NO_THROW(QCoro::waitFor(registry.remove(other.id())));
    // The entry leaves the registry and the database file is deleted, although the session file's
    // name stays occupied.
    EXPECT_EQ(ids(), std::vector<std::string>{"main"});
    EXPECT_TRUE(AppFiles::exists(held));
    EXPECT_FALSE(AppFiles::exists(at(other.file())));
}

TEST_F(RegistryControllerTest, CancelNewBusinessReturnsToTheNamedBusinessUsedLast) {
    const BusinessEntry a =
        BusinessEntry::blank("aaaaaaaaaaaa").copyWith({.name = "A", .lastUsed = daysAgo(3)});
    const BusinessEntry b =
        BusinessEntry::blank("bbbbbbbbbbbb").copyWith({.name = "B", .lastUsed = daysAgo(1)});
    // Used most recently of all but without a name, so it must lose to b, which was used a day
    // ago.
    const BusinessEntry c =
        BusinessEntry::blank("cccccccccccc").copyWith({.lastUsed = IsoTime::localNow() - hours{1}});
    const BusinessEntry abandoned = BusinessEntry::blank("dddddddddddd").copyWith({.mode = "offline"});
    auto& registry = start({a, b, c, abandoned}, abandoned.id());
    makeFilesOf(abandoned);

    QCoro::waitFor(registry.cancelNewBusiness());
    const RegistryState saved = BusinessRegistry(folder()).load();
    EXPECT_EQ(saved.activeId(), b.id());
    // Returning to b counts as using it, so its time moves on from a day ago.
    EXPECT_GT(*saved.byId(b.id())->lastUsed(), *b.lastUsed());
    EXPECT_EQ(ids(), (std::vector<std::string>{a.id(), b.id(), c.id()}));
    expectFilesGone(abandoned);
}

TEST_F(RegistryControllerTest, CancelNewBusinessWithoutNamesTakesTheMostRecentlyUsed) {
    const BusinessEntry never = BusinessEntry::blank("nevernever00");
    const BusinessEntry old = BusinessEntry::blank("old000000000").copyWith({.lastUsed = daysAgo(30)});
    const BusinessEntry recent = BusinessEntry::blank("recent000000").copyWith({.lastUsed = daysAgo(2)});
    const BusinessEntry abandoned = BusinessEntry::blank("abandoned000");
    // The entry without any last-used time stands first and the older one second, so taking the
    // first entry that is left would fail.
    auto& registry = start({never, old, abandoned, recent}, abandoned.id());

    QCoro::waitFor(registry.cancelNewBusiness());
    EXPECT_EQ(registry.state().activeId(), recent.id());
    EXPECT_EQ(ids(), (std::vector<std::string>{never.id(), old.id(), recent.id()}));
}

TEST_F(RegistryControllerTest, CancelNewBusinessWithoutAnotherEntryDoesNothing) {
    auto& registry = start({main}, "main");
    const std::string before = registryText();
    QCoro::waitFor(registry.cancelNewBusiness());
    EXPECT_EQ(registryText(), before);
    EXPECT_EQ(changes, 0);
}

TEST_F(RegistryControllerTest, FailedWriteReachesTheCallerAndTheNewStateStays) {
    auto& registry = start({main}, "main");
    AppFiles::remove(at("businesses.json"));
    // A folder with something in it now holds the registry's name, so the file cannot be written
    // there.
    std::filesystem::create_directories(at("businesses.json/blocked"));
    EXPECT_THROW(registry.add(other, true), FileException);
    // The state is changed and announced even though the write throws, and it is not rolled back,
    // so memory is then ahead of the disk.
    EXPECT_EQ(registry.state().activeId(), other.id());
    EXPECT_EQ(changes, 1);
}

TEST(RegistryControllerMemoryTest, InMemoryRegistryIsNeverWritten) {
    QTemporaryDir dir;
    std::vector<std::string> files;
    RegistryController registry(RegistryState::memory());
    {
        const UserFoldersIn user(dir.path().toStdString());
        registry.add(BusinessEntry::blank("b"), true);
        // Makes b inactive, since remove leaves the active business alone.
        registry.switchTo("main");
        // Has the name that b's database would have; an in-memory registry must drop the entry but
        // leave this file.
        std::ofstream("fernhollow_b.sqlite") << "x";
        QCoro::waitFor(registry.remove("b"));
        files = AppFiles::list(".");
    }
    EXPECT_EQ(registry.state().entries().size(), 1u);
    EXPECT_EQ(files, std::vector<std::string>{"./fernhollow_b.sqlite"});
}

} // namespace
