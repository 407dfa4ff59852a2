/*
 * Checks that a data folder has at most one live holder, using real lock files in a temporary
 * folder and real child processes. The tests leave a lock file or a forked holder behind,
 * construct a DataFolderLock in this process, and look at whether it starts, which exception it
 * throws and with what text. AlreadyOpenException stands for a live holder, FileException for a
 * folder or file that could not be used. The forked holder is shared state in _holder, and it has
 * to be killed before another case uses the folder.
 */
#include "core/platform/data_folder_lock.h"

#include "core/platform/app_files.h"
#include "core/platform/file_exception.h"
#include "support/closed_folder.h"
#include "support/file_size_limit.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <optional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class DataFolderLockTest : public ::testing::Test {
protected:
    std::string folder() const { return dir.path().toStdString(); }
    std::string lockPath() const { return AppFiles::join(folder(), DataFolderLock::fileName); }
    // The stream is a temporary, so the file is written and closed before its rights change. The
    // other order would make the write fail for rights such as 0444.
    void leaveLockFile(const std::string& content, std::filesystem::perms rights = std::filesystem::perms(0644)) {
        std::ofstream(lockPath(), std::ios::binary) << content;
        std::filesystem::permissions(lockPath(), rights);
    }
    std::string lockContent() const { return AppFiles::readText(lockPath()).value_or("(none)"); }

    // A copy that runs on until the test ends.
    void holdInAnotherProcess() {
        // The pipe makes the parent wait: the child sends 'y' once it holds the lock and 'n' if
        // the constructor threw, so no check runs before the lock is taken.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        _holder = ::fork();
        ASSERT_NE(_holder, -1);
        if (_holder == 0) {
            try {
                // pause() keeps this object in scope, so the lock is held until TearDown kills the
                // child.
                DataFolderLock held(folder());
                (void)!::write(ready[1], "y", 1);
                ::pause();
            } catch (...) {
                (void)!::write(ready[1], "n", 1);
            }
            // _exit skips the exit handlers and output buffers copied from the parent, which would
            // otherwise run or print a second time.
            _exit(0);
        }
        char answer = 0;
        ASSERT_EQ(::read(ready[0], &answer, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        ASSERT_EQ(answer, 'y');
    }
    void TearDown() override {
        // Zero means no child and -1 a failed fork. Passed to kill, either would signal a whole
        // group of processes instead of one. Waiting afterwards makes sure the holder is gone
        // before the folder is used again.
        if (_holder > 0) {
            ::kill(_holder, SIGKILL);
            ::waitpid(_holder, nullptr, 0);
        }
    }

    QTemporaryDir dir;
    pid_t _holder = 0;
};

TEST_F(DataFolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    // An optional lets the test end the first lock at a chosen moment with reset().
    std::optional<DataFolderLock> first;
    first.emplace(folder());
    try {
        DataFolderLock second(folder());
        FAIL() << "a second copy took the folder";
    } catch (const AlreadyOpenException& error) {
        EXPECT_STREQ(error.what(), DataFolderLock::heldMessage);
    }
    first.reset();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(lockPath())));
    EXPECT_NO_THROW(DataFolderLock again(folder()));
}

TEST_F(DataFolderLockTest, TheLockOfACopyThatWasKilledIsTakenOver) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Ends like a killed copy: no destructor runs, the lock file stays.
        try {
            // Made on the heap because a local would be destroyed at the end of the try block and
            // would take its lock file with it.
            auto* held = new DataFolderLock(folder());
            (void)held;
        } catch (...) {
            // A different exit code keeps a lock that was never taken from passing as a killed
            // holder.
            _exit(2);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFile::exists(QString::fromStdString(lockPath())));
    EXPECT_NO_THROW(DataFolderLock after(folder()));
}

// Whatever a lock file says, only a process that holds it keeps a start out.
TEST_F(DataFolderLockTest, ALockFileNoProcessHoldsIsTakenOverWhateverItSays) {
    const std::string here = QSysInfo::machineHostName().toStdString();
    const std::string ownPid = std::to_string(::getpid());
    const std::string program = QCoreApplication::applicationName().toStdString();
    struct Case {
        const char* what;
        std::function<void()> leave;
        bool refused = false;
    };
    // The garbled text gives its length, 5, because it contains a zero byte and would otherwise
    // stop after two.
    const std::vector<Case> cases = {
        {"empty, as a power cut can leave it", [&] { leaveLockFile(""); }},
        {"garbled", [&] { leaveLockFile(std::string("\x01\xff\x00zz", 5)); }},
        {"left by another account, not writable here",
         [&] {
             leaveLockFile("4242\nquillmere\n" + here + "\n", std::filesystem::perms(0444));
             // Rights of 0444 do not stop the superuser, so in that case the file is also given to
             // another account.
             if (::geteuid() == 0)
                 ASSERT_EQ(::chown(lockPath().c_str(), 65534, 65534), 0);
         }},
        {"written by another computer", [&] { leaveLockFile("1\nquillmere\nsome-other-computer\n"); }},
        {"naming this very process", [&] { leaveLockFile(ownPid + "\n" + program + "\n" + here + "\n"); }},
        {"held by a running copy", [&] { holdInAnotherProcess(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ends the holder of the case before. Clearing _holder then keeps the final TearDown from
        // signalling a pid that has already been reaped.
        TearDown();
        _holder = 0;
        std::filesystem::remove(lockPath());
        c.leave();
        try {
            DataFolderLock lock(folder());
            EXPECT_FALSE(c.refused) << "started beside a running copy";
            // The line break is part of the comparison: for pid 4242 the first five characters
            // must be "4242" and the break, so 42421 would not match.
            EXPECT_EQ(lockContent().substr(0, ownPid.size() + 1), ownPid + "\n");
            EXPECT_THROW(DataFolderLock second(folder()), AlreadyOpenException);
        } catch (const AlreadyOpenException& error) {
            EXPECT_TRUE(c.refused) << error.what();
            EXPECT_STREQ(error.what(), DataFolderLock::heldMessage);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

TEST_F(DataFolderLockTest, AFolderThatCannotBeWrittenIsNamedAndNeverCalledOpen) {
    const std::string diskFull = "The disk is full: Quillmere could not write " + lockPath() +
                                 ". Make room on the disk, then start Quillmere again.";
    // Compares the whole message, so a refusal with other wording fails the test even if its type
    // fits.
    const auto expectRefusal = [&](const std::string& expected) {
        try {
            DataFolderLock lock(folder());
            ADD_FAILURE() << "started";
        } catch (const FileException& error) {
            EXPECT_EQ(error.message(), expected);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    };
    {
        SCOPED_TRACE("a full disk and no lock file");
        const FileSizeLimit full(0);
        expectRefusal(diskFull);
    }
    {
        SCOPED_TRACE("a full disk and the lock file of a run that ended");
        // Written before the size limit starts, or the fixture's own write would be cut off too.
        leaveLockFile("4242\nquillmere\nhere\n");
        const FileSizeLimit full(0);
        expectRefusal(diskFull);
    }
    // Without a leftover lock file, the next case depends on the folder alone.
    std::filesystem::remove(lockPath());
    {
        SCOPED_TRACE("a folder closed to writing");
        const ClosedFolder closed(folder());
        ASSERT_TRUE(closed.closed());
        expectRefusal("The data folder " + folder() + " cannot be written: this user account may not change it.");
    }
}

TEST_F(DataFolderLockTest, ALockFileThatCannotEvenBeReadIsNamed) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file";
    // With no rights at all the file cannot be opened to see whether it is held, so the start must
    // fail and name the path.
    leaveLockFile("4242\nquillmere\nhere\n", std::filesystem::perms::none);
    try {
        DataFolderLock lock(folder());
        FAIL() << "took over a lock it could not test";
    } catch (const FileException& error) {
        EXPECT_NE(error.message().find(lockPath()), std::string::npos) << error.what();
    }
}

} // namespace
