#include "core/platform/data_folder_lock.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class DataFolderLockTest : public ::testing::Test {
protected:
    std::string folder() const { return dir.path().toStdString(); }
    QTemporaryDir dir;
};

TEST_F(DataFolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    std::optional<DataFolderLock> first;
    first.emplace(folder());
    try {
        DataFolderLock second(folder());
        FAIL() << "a second copy took the folder";
    } catch (const AlreadyOpenException& error) {
        EXPECT_STREQ(error.what(), DataFolderLock::heldMessage);
    }
    first.reset();
    EXPECT_NO_THROW(DataFolderLock again(folder()));
}

TEST_F(DataFolderLockTest, TheLockOfACopyThatWasKilledIsTakenOver) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Ends like a killed copy: no destructor runs, the lock file stays.
        try {
            auto* held = new DataFolderLock(folder());
            (void)held;
        } catch (...) {
            _exit(2);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFile::exists(dir.filePath(DataFolderLock::fileName)));
    EXPECT_NO_THROW(DataFolderLock after(folder()));
}

} // namespace
