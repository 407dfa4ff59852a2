/*
 * Checks that SafetyCopy::newest names the latest finished copy kept for one database file, and
 * nothing when there is none.
 */
#include "core/database/safety_copy.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

namespace {

class SafetyCopyTest : public ::testing::Test {
protected:
    std::string folder() const { return dir.path().toStdString(); }
    void put(const std::string& name) const { std::ofstream(dir.filePath(QString::fromStdString(name)).toStdString()); }
    QTemporaryDir dir;
};

TEST_F(SafetyCopyTest, NoneWhenNoRestoreReplacedTheBooks) {
    put("fernhollow.sqlite");
    // A copy of another business's file, whose name also begins with fernhollow, must not be
    // taken.
    put("fernhollow_b.sqlite.before-restore-2026-12-01T10-00-00.000Z");
    EXPECT_EQ(SafetyCopy::newest(folder(), "fernhollow.sqlite"), std::nullopt);
}

TEST_F(SafetyCopyTest, TheNewestCompleteCopyOfThatFileIsNamed) {
    put("fernhollow.sqlite.before-restore-2026-03-09T08-15-00.000Z");
    put("fernhollow.sqlite.before-restore-2026-11-30T22-04-56.049567Z");
    // Dated latest but still ending in .tmp, so the November copy has to win over it.
    put("fernhollow.sqlite.before-restore-2026-12-17T09-00-00.000Z.tmp");
    // What SQLite leaves beside a copy that was opened is not the copy.
    for (const char* side : {"-wal", "-shm", "-journal"})
        put(std::string("fernhollow.sqlite.before-restore-2026-11-30T22-04-56.049567Z") + side);
    EXPECT_EQ(SafetyCopy::newest(folder(), "fernhollow.sqlite"),
              "fernhollow.sqlite.before-restore-2026-11-30T22-04-56.049567Z");
}

} // namespace
