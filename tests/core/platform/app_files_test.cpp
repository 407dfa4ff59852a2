/*
 * Exercises the AppFiles functions on real files in a temporary folder that each test gets anew.
 * The tests cover reading, replacing, copying, moving and listing files, and check that new files
 * and the data folder are open to their owner alone. The replacing writes go through a neighbour
 * named with .tmp, so several tests block that path or break the write midway, then check that the
 * old content is still there.
 */
#include "core/platform/app_files.h"
#include "core/platform/file_exception.h"
#include "support/closed_folder.h"
#include "support/file_size_limit.h"
#include "support/user_folders.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/stat.h>

namespace {

class AppFilesTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return AppFiles::join(dir.path().toStdString(), name); }

    // Writes without AppFiles, so a test's starting state does not depend on the code it checks.
    // The unnamed stream closes at the end of the statement; the parent folder must already exist.
    static void put(const std::string& path, const std::string& content) {
        std::ofstream(path, std::ios::binary) << content;
    }

    // The mask keeps just the permission bits. If stat fails, the zeroed struct gives mode 0,
    // which matches none of the modes expected here.
    static mode_t modeOf(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info.st_mode & 0777;
    }

    QTemporaryDir dir;
};

TEST_F(AppFilesTest, MissingFilesReadAsNoneAndDeleteWithoutError) {
    EXPECT_EQ(AppFiles::readText(path("none.json")), std::nullopt);
    EXPECT_EQ(AppFiles::readBytes(path("none.bin")), std::nullopt);
    EXPECT_FALSE(AppFiles::exists(path("none.bin")));
    EXPECT_NO_THROW(AppFiles::remove(path("none.bin")));
}

TEST_F(AppFilesTest, TextThatIsNotUtf8IsAnError) {
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is no continuation byte. In the good file
    // 0xC3 0xA9 is a complete character.
    put(path("bad.json"), "{\"name\": \"\xC3\x28\"}");
    EXPECT_THROW(AppFiles::readText(path("bad.json")), FileException);
    put(path("good.json"), "{\"name\": \"Caf\xC3\xA9\"}");
    EXPECT_EQ(AppFiles::readText(path("good.json")), "{\"name\": \"Caf\xC3\xA9\"}");
}

TEST_F(AppFilesTest, TextWriteCreatesFoldersReplacesTheFileAndLeavesNoTemporary) {
    const std::string target = path("a/b/prefs.json");
    AppFiles::writeText(target, "first");
    AppFiles::writeText(target, "second");
    EXPECT_EQ(AppFiles::readText(target), "second");
    EXPECT_FALSE(AppFiles::exists(target + ".tmp"));
}

TEST_F(AppFilesTest, TextWriteOverwritesATemporaryLeftBehind) {
    const std::string target = path("prefs.json");
    put(target, "old");
    // Longer than the new text, so a write that failed to truncate the leftover would show in the
    // result.
    put(target + ".tmp", "half a write that was interrupted");
    AppFiles::writeText(target, "new");
    EXPECT_EQ(AppFiles::readText(target), "new");
    EXPECT_FALSE(AppFiles::exists(target + ".tmp"));
}

TEST_F(AppFilesTest, FailedTextWriteKeepsTheOldFile) {
    const std::string target = path("prefs.json");
    put(target, "old");
    // A folder with something in it at the temporary path cannot be opened as a file. This blocks
    // the write even for root, which permission bits would not.
    std::filesystem::create_directories(target + ".tmp/blocked");
    EXPECT_THROW(AppFiles::writeText(target, "new"), FileException);
    EXPECT_EQ(AppFiles::readText(target), "old");
}

TEST_F(AppFilesTest, TextFileNeverGoesMissingWhileItIsRewritten) {
    const std::string target = path("businesses.json");
    AppFiles::writeText(target, "0");
    std::atomic<bool> done = false;
    std::atomic<int> missing = 0;
    std::thread reader([&] {
        while (!done) {
            // Deleting the target before renaming the new file into place would open a gap. The
            // reader polls through 200 rewrites to catch one.
            if (!std::filesystem::exists(target))
                ++missing;
        }
    });
    for (int i = 1; i <= 200; ++i)
        AppFiles::writeText(target, std::to_string(i));
    // Must come before join, because the reader loops until it sees this flag.
    done = true;
    reader.join();
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(AppFiles::readText(target), "200");
}

TEST_F(AppFilesTest, BytesAreWrittenInPlaceAndCopiedOverExistingFiles) {
    // A zero byte and bytes that are not valid UTF-8 show that the content is not handled as text.
    const AppFiles::Bytes bytes = {0x00, 0xFF, 0x10, 0x80};
    AppFiles::writeBytes(path("x/session.bin"), bytes);
    EXPECT_EQ(AppFiles::readBytes(path("x/session.bin")), bytes);
    // Longer than the four bytes copied over it, so leftover content would be noticed.
    put(path("copy.bin"), "something else");
    AppFiles::copy(path("x/session.bin"), path("copy.bin"));
    EXPECT_EQ(AppFiles::readBytes(path("copy.bin")), bytes);
    AppFiles::remove(path("copy.bin"));
    EXPECT_FALSE(AppFiles::exists(path("copy.bin")));
}

TEST_F(AppFilesTest, AtomicByteWriteReplacesTheFileOrKeepsTheOldOne) {
    const std::string target = path("y/fernhollow.sqlite.restore");
    AppFiles::writeBytesAtomically(target, {0x01, 0x02});
    AppFiles::writeBytesAtomically(target, {0x00, 0xFF, 0x10});
    EXPECT_EQ(AppFiles::readBytes(target), (AppFiles::Bytes{0x00, 0xFF, 0x10}));
    EXPECT_FALSE(AppFiles::exists(target + ".tmp"));

    std::filesystem::create_directories(target + ".tmp/blocked");
    EXPECT_THROW(AppFiles::writeBytesAtomically(target, {0x07}), FileException);
    EXPECT_EQ(AppFiles::readBytes(target), (AppFiles::Bytes{0x00, 0xFF, 0x10}));
}

TEST_F(AppFilesTest, ListGivesOnlyTheRegularFilesDirectlyInside) {
    EXPECT_TRUE(AppFiles::list(path("missing")).empty());
    put(path("b.sqlite"), "");
    put(path("a.json"), "");
    std::filesystem::create_directories(path("sub"));
    put(path("sub/c.bin"), "");
    // The files were made in the opposite order, so the list must be sorted. It holds full paths
    // and leaves out both sub and the file within it.
    EXPECT_EQ(AppFiles::list(dir.path().toStdString()),
              (std::vector<std::string>{path("a.json"), path("b.sqlite")}));
}

TEST_F(AppFilesTest, DataFolderIsFernhollowInTheUsersDataFolderAndIsCreated) {
    // The lambda ends the life of the UserFoldersIn object as soon as the path has been obtained.
    const std::string folder = [&] {
        const UserFoldersIn user(path("home"));
        return AppFiles::supportDir();
    }();
    EXPECT_EQ(folder, path("home/share/Fernhollow"));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(modeOf(folder), 0700u);
}

TEST_F(AppFilesTest, ADataFolderThatIsThereButCannotBeChangedIsSaidSo) {
    // The refusal is set up only when running as root; other accounts skip the test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "an account may always change the rights of its own folder";
    const UserFoldersIn user(path("home"));
    const std::string folder = path("home/share/Fernhollow");
    std::filesystem::create_directories(folder);
    const ClosedFolder closed(folder);
    // Stops here if the folder could not be closed, since the refusal expected below would then
    // have no cause.
    ASSERT_TRUE(closed.closed());
    try {
        AppFiles::supportDir();
        FAIL() << "a folder that cannot be changed was taken";
    } catch (const FileException& error) {
        EXPECT_EQ(error.message(), "The data folder " + folder + " cannot be written: this user account may not change it.");
    }
}

TEST_F(AppFilesTest, EveryWrittenFileIsReadableByTheOwnerOnly) {
    put(path("wide.bin"), "source");
    ::chmod(path("wide.bin").c_str(), 0644);
    put(path("existing.bin"), "old");
    ::chmod(path("existing.bin").c_str(), 0644);
    // The order matters: wide.bin is still 0644 when it is copied and is restricted only in the
    // last entry. The copy therefore cannot get its 0600 from the source.
    const struct {
        const char* name;
        std::function<void(const std::string&)> write;
    } writes[] = {
        {"text.json", [](const std::string& to) { AppFiles::writeText(to, "{}"); }},
        {"bytes.bin", [](const std::string& to) { AppFiles::writeBytes(to, {1, 2}); }},
        {"existing.bin", [](const std::string& to) { AppFiles::writeBytes(to, {1, 2}); }},
        {"atomic.bin", [](const std::string& to) { AppFiles::writeBytesAtomically(to, {1, 2}); }},
        {"streamed.bin",
         [](const std::string& to) {
             AppFiles::writeStreamAtomically(to, [](const AppFiles::Sink& sink) { sink(AppFiles::Bytes{1, 2}); });
         }},
        {"copy.bin", [&](const std::string& to) { AppFiles::copy(path("wide.bin"), to); }},
        {"created.sqlite", [](const std::string& to) { AppFiles::createPrivate(to); }},
        {"wide.bin", [](const std::string& to) { AppFiles::restrictToOwner(to); }},
    };
    // With this mask an ordinary new file would be 0644, so 0600 must come from AppFiles. The mask
    // belongs to the whole process and is put back after the loop.
    const mode_t saved = ::umask(022);
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        w.write(path(w.name));
        EXPECT_EQ(modeOf(path(w.name)), 0600u);
    }
    ::umask(saved);
    EXPECT_EQ(AppFiles::readText(path("copy.bin")), "source");
}

TEST_F(AppFilesTest, CreatingAPrivateFileKeepsItsContent) {
    put(path("db.sqlite"), "content");
    // Creating over an existing file must not truncate it, while restricting a missing file
    // neither fails nor creates it.
    AppFiles::createPrivate(path("db.sqlite"));
    EXPECT_EQ(AppFiles::readText(path("db.sqlite")), "content");
    EXPECT_NO_THROW(AppFiles::restrictToOwner(path("missing.sqlite")));
    EXPECT_FALSE(AppFiles::exists(path("missing.sqlite")));
}

// Files above a small size limit fail part-way, as on a full disk.
TEST_F(AppFilesTest, AtomicWriteThatFailsPartWayLeavesNoTemporary) {
    const std::string target = path("fernhollow.sqlite.restore");
    {
        // The 65536 bytes pass the 4096 limit partway through the write. The block lifts the limit
        // before the checks that follow.
        const FileSizeLimit limit(4096);
        EXPECT_THROW(AppFiles::writeBytesAtomically(target, AppFiles::Bytes(1 << 16, 7)), FileException);
    }
    EXPECT_FALSE(AppFiles::exists(target + ".tmp"));
    EXPECT_FALSE(AppFiles::exists(target));
}

TEST_F(AppFilesTest, StreamedWriteThatThrowsKeepsTheOldFileAndNoTemporary) {
    const std::string target = path("fernhollow.sqlite.restore");
    AppFiles::writeBytes(target, {9});
    const auto throwing = [](const AppFiles::Sink& sink) {
        // Some bytes are handed over before the throw, so a partly written temporary has to be
        // cleaned up.
        sink(AppFiles::Bytes(100, 1));
        throw std::runtime_error("damaged");
    };
    EXPECT_THROW(AppFiles::writeStreamAtomically(target, throwing), std::runtime_error);
    EXPECT_EQ(AppFiles::readBytes(target), AppFiles::Bytes{9});
    EXPECT_FALSE(AppFiles::exists(target + ".tmp"));
}

TEST_F(AppFilesTest, MoveRenamesOverAnExistingFile) {
    put(path("a"), "new");
    put(path("b"), "old");
    AppFiles::move(path("a"), path("b"));
    EXPECT_EQ(AppFiles::readText(path("b")), "new");
    EXPECT_FALSE(AppFiles::exists(path("a")));
    // The first move took the source away, so repeating it is an error, unlike remove, which
    // accepts a missing file.
    EXPECT_THROW(AppFiles::move(path("a"), path("b")), FileException);
}

} // namespace
