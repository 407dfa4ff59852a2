/*
 * Runs start-up against a temporary data folder holding real SQLite files and a businesses.json,
 * and checks which device id the registry ends up with and which files are left. The tests put
 * files in place, call StartupFiles, then read the folder and the registry back, so the result is
 * judged by what is on disk as well as by the returned state. The order inside prepare matters: a
 * waiting restore has to be applied before the device id is read from the database. Start-up also
 * has to go on when the books or the restore are unusable, with a new id or a notice instead of an
 * exception.
 */
#include "core/database/app_database.h"
#include "core/database/business_registry.h"
#include "core/database/db_location.h"
#include "core/database/local_store.h"
#include "core/database/startup_files.h"
#include "core/platform/app_files.h"
#include "core/platform/unfinished_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The third group has to begin with 4 and the fourth with 8, 9, a or b, as in a random UUID.
// regex_match compares the whole string, so text before or after the id fails too, and so do
// capital letters.
const std::regex uuid4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");

class StartupFilesTest : public ::testing::Test {
protected:
    std::string folder() const { return dir.path().toStdString(); }
    std::string at(const std::string& name) const { return AppFiles::join(folder(), name); }
    std::string registryText() const {
        // A missing file becomes a visible text, so a comparison fails with a readable message
        // instead of an empty optional being read.
        return AppFiles::readText(at("businesses.json")).value_or("<missing>");
    }

    // Builds the file through AppDatabase, so it is a real database of the program; nullopt leaves
    // it without a device id. It is closed before the return because the tests go on to copy,
    // remove or open the file.
    void makeBusinessDatabase(const std::string& path, const std::optional<std::string>& deviceId) const {
        auto db = AppDatabase::file(path);
        LocalStore store(*db);
        store.setMeta("device_id", deviceId);
        db->close();
    }

    // Deleted with its contents when the fixture goes, so no test sees the files of another.
    QTemporaryDir dir;
};

TEST_F(StartupFilesTest, FirstStartWritesTheDefaultRegistryThenANewDeviceId) {
    const RegistryState loaded = BusinessRegistry(folder()).load();
    const std::string first = registryText();
    // Loading alone has already written the file, with a null id; settling is the second step.
    EXPECT_NE(first.find(R"("device_id": null)"), std::string::npos);

    const RegistryState settled = StartupFiles::settleDeviceId(loaded);
    ASSERT_TRUE(settled.deviceId());
    EXPECT_TRUE(std::regex_match(*settled.deviceId(), uuid4)) << *settled.deviceId();
    std::string expected = first;
    // Puts the quoted id in the place of the four letters of the first null. Comparing the whole
    // text then shows that settling changed nothing else in the file.
    expected.replace(expected.find("null"), 4, "\"" + *settled.deviceId() + "\"");
    EXPECT_EQ(registryText(), expected);
    // Looking for an id in the database must not create an empty one on the way.
    EXPECT_FALSE(AppFiles::exists(at("fernhollow.sqlite")));
}

TEST_F(StartupFilesTest, DeviceIdOfTheDefaultDatabaseIsTakenOverOnceAndThenKept) {
    makeBusinessDatabase(at("fernhollow.sqlite"), "device-from-db");
    const RegistryState first = StartupFiles::prepare(folder()).registry;
    EXPECT_EQ(first.deviceId(), "device-from-db");
    EXPECT_EQ(BusinessRegistry(folder()).load().deviceId(), "device-from-db");

    // A later start needs no database: the registry's id is used and nothing is written.
    AppFiles::remove(at("fernhollow.sqlite"));
    // Sets the time to the epoch of the file clock, which no real write would leave behind. If
    // prepare rewrote the file, even with the same content, the comparison below would fail.
    std::filesystem::last_write_time(at("businesses.json"), std::filesystem::file_time_type{});
    EXPECT_EQ(StartupFiles::prepare(folder()).registry.deviceId(), "device-from-db");
    EXPECT_EQ(std::filesystem::last_write_time(at("businesses.json")), std::filesystem::file_time_type{});
}

TEST_F(StartupFilesTest, DefaultDatabaseWithoutADeviceIdGivesANewOne) {
    makeBusinessDatabase(at("fernhollow.sqlite"), std::nullopt);
    const RegistryState state = StartupFiles::prepare(folder()).registry;
    ASSERT_TRUE(state.deviceId());
    EXPECT_TRUE(std::regex_match(*state.deviceId(), uuid4));
    // The second start has to find the id stored by the first; an id that was made but not saved
    // would differ here.
    EXPECT_EQ(StartupFiles::prepare(folder()).registry.deviceId(), state.deviceId());
}

TEST_F(StartupFilesTest, RegistryWithoutBusinessesTakesTheDeviceIdAgainFromTheDatabase) {
    makeBusinessDatabase(at("fernhollow.sqlite"), "device-from-db");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // prepare reads it. With an empty list of businesses the id in the registry does not count,
    // and the one in the database wins.
    std::ofstream(at("businesses.json")) << R"({"device_id": "lost", "businesses": []})";
    EXPECT_EQ(StartupFiles::prepare(folder()).registry.deviceId(), "device-from-db");
}

TEST_F(StartupFilesTest, StagedRestoreIsInPlaceBeforeTheDeviceIdIsRead) {
    makeBusinessDatabase(at("fernhollow.sqlite"), "old-device");
    const std::string staged = at("staged.sqlite");
    makeBusinessDatabase(staged, "restored-device");
    // Both databases are valid and differ in their id, so the id that comes back tells whether the
    // restore or the reading came first.
    AppFiles::writeBytes(DbLocation::pendingRestoreFile(folder(), "fernhollow.sqlite"),
                         *AppFiles::readBytes(staged));

    EXPECT_EQ(StartupFiles::prepare(folder()).registry.deviceId(), "restored-device");
    // The waiting file has to be used up, or the next start would restore it again over newer
    // work.
    EXPECT_FALSE(AppFiles::exists(DbLocation::pendingRestoreFile(folder(), "fernhollow.sqlite")));
}

// Their own page tells what is wrong with the books; the start goes on to it.
TEST_F(StartupFilesTest, BooksThatCannotBeReadGiveANewDeviceIdAndStayAsTheyWere) {
    for (const std::string content : {"", "this is not a database"}) {
        SCOPED_TRACE(content.empty() ? "an empty file" : "a damaged file");
        // Without this the second round would find the id saved by the first and not look at the
        // damaged file.
        AppFiles::remove(at("businesses.json"));
        std::ofstream(at("fernhollow.sqlite"), std::ios::binary) << content;
        std::optional<std::string> deviceId;
        EXPECT_NO_THROW(deviceId = StartupFiles::prepare(folder()).registry.deviceId());
        ASSERT_TRUE(deviceId);
        EXPECT_TRUE(std::regex_match(*deviceId, uuid4));
        EXPECT_EQ(BusinessRegistry(folder()).load().deviceId(), deviceId);
        // SQLite takes a file of zero length for a new database, so opening the empty one for
        // writing could fill it. The bytes have to be unchanged in both rounds.
        EXPECT_EQ(AppFiles::readBytes(at("fernhollow.sqlite")), AppFiles::Bytes(content.begin(), content.end()));
    }
}

TEST_F(StartupFilesTest, CopiesOfTheBooksLeftByAStoppedBackupOrRestoreAreRemoved) {
    makeBusinessDatabase(at("fernhollow.sqlite"), "device");
    const std::string safetyCopy = "fernhollow.sqlite.before-restore-2026-01-02T03-04-05.678Z";
    for (const std::string& left : std::vector<std::string>{
             "snapshot_1700000000000000.tmp", "snapshot_1700000000000000.tmp-journal",
          "snapshot_1700000000000001.tmp-wal", "scratch_Ab12Cd", "fernhollow.sqlite.restore.tmp",
          safetyCopy + ".tmp"})
        std::ofstream(at(left)) << "SQLite format 3 and the books";
    // Near misses that have to survive: letters where the number stands, an ending that is no
    // SQLite side file, and the finished safety copy, whose unfinished twin ending in .tmp is
    // removed.
    for (const std::string& kept :
         std::vector<std::string>{"snapshot_notes.txt", "snapshot_1700000000000000.tmp-notes", safetyCopy})
        std::ofstream(at(kept)) << "the user's own";

    const StartupFiles::Prepared prepared = StartupFiles::prepare(folder());
    EXPECT_TRUE(prepared.notices.empty());
    std::vector<std::string> names;
    // Cuts off the folder and the slash after it. The names are compared in order, so the expected
    // list is sorted.
    for (const auto& path : AppFiles::list(folder()))
        names.push_back(path.substr(folder().size() + 1));
    EXPECT_EQ(names, (std::vector<std::string>{"businesses.json", "fernhollow.sqlite", safetyCopy,
                                               "snapshot_1700000000000000.tmp-notes", "snapshot_notes.txt"}));
}

// A run that notes the files it is about to make and is stopped before it is done.
void noteAndStop(const std::string& dataFolder, const std::vector<std::string>& paths) {
    // The note has to come from a process that has ended. _exit leaves without running
    // destructors, so what the constructor of UnfinishedFiles wrote stays behind, as after a
    // crash; a normal return would destroy the object first.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const UnfinishedFiles note(dataFolder, paths);
        _exit(0);
    }
    int status = 0;
    // Waits until the child is gone, so its note is complete and its process ended before the test
    // goes on.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(StartupFilesTest, FilesOfAStoppedRunAreRemovedOnlyWhereItsNoteNamesThemAndNoEntryDoes) {
    // The entry "b" is what protects fernhollow_b.sqlite further down, although a note names that
    // file as well.
    BusinessRegistry(folder()).save(RegistryState({BusinessEntry::defaultEntry(), BusinessEntry::blank("b")},
                                                  "main", folder(), "device"));
    QTemporaryDir users;
    // Lies outside the data folder, where the clean-up has just the note to go by: the noted .tmp
    // goes, while other.fhbackup.tmp stays although it ends the same way.
    const std::string chosen = users.filePath("books.fhbackup").toStdString();
    const std::string madeHere = at("fernhollow_t.sqlite"), registered = at("fernhollow_b.sqlite");
    noteAndStop(folder(), {chosen + ".tmp"});
    noteAndStop(folder(), DbLocation::withSideFiles(madeHere));
    noteAndStop(folder(), DbLocation::withSideFiles(registered));
    for (const std::string& file : std::vector<std::string>{
             chosen, chosen + ".tmp", users.filePath("other.fhbackup.tmp").toStdString(), madeHere,
             madeHere + "-journal", registered, registered + "-wal", at("fernhollow_x.sqlite")})
        std::ofstream(file) << "SQLite format 3 and the books";

    StartupFiles::prepare(folder());
    std::vector<std::string> names;
    for (const auto& path : AppFiles::list(folder()))
        names.push_back(path.substr(folder().size() + 1));
    EXPECT_EQ(names, (std::vector<std::string>{"businesses.json", "fernhollow_b.sqlite", "fernhollow_b.sqlite-wal",
                                               "fernhollow_x.sqlite"}));
    EXPECT_EQ(QDir(users.path()).entryList(QDir::Files), QStringList({"books.fhbackup", "other.fhbackup.tmp"}));
}

TEST_F(StartupFilesTest, ARestoreThatCannotBeAppliedIsANoticeForThisStart) {
    makeBusinessDatabase(at("fernhollow.sqlite"), "device");
    // A folder with something in it stands where the restore file is expected, so it can be
    // neither read as a database nor removed like a file.
    std::filesystem::create_directories(DbLocation::pendingRestoreFile(folder(), "fernhollow.sqlite") +
                                        "/in-the-way");

    const StartupFiles::Prepared first = StartupFiles::prepare(folder());
    ASSERT_EQ(first.notices.size(), 1u);
    // rfind with start 0 gives 0 just when the text begins with these words; the cause after them
    // is left open.
    EXPECT_EQ(first.notices.front().rfind("The backup could not be restored. ", 0), 0u)
        << first.notices.front();
    EXPECT_EQ(first.registry.deviceId(), "device");
    // The failed restore is reported once and does not come back at the next start.
    EXPECT_TRUE(StartupFiles::prepare(folder()).notices.empty());
}

} // namespace
