/*
 * Checks that StagedRestore finds the businesses with a restore file waiting in the registry's
 * folder, and that withdrawing one leaves the books and the other restore in place.
 */
#include "core/database/staged_restore.h"

#include "core/database/db_location.h"
#include "core/database/registry_state.h"
#include "core/platform/app_files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(StagedRestoreTest, NamesTheBooksEachWaitingRestoreReplacesAndWithdrawsOne) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const BusinessEntry main = BusinessEntry::defaultEntry(), other = BusinessEntry::blank("b"),
                        third = BusinessEntry::blank("c");
    const RegistryState registry({main, other, third}, "main", folder, "device");
    AppFiles::writeBytes(AppFiles::join(folder, main.file()), {1});
    // third has a restore but no books on disk, and other has no restore: the first must still be
    // listed and the second left out.
    for (const BusinessEntry& entry : {main, third})
        AppFiles::writeBytes(DbLocation::pendingRestoreFile(folder, entry.file()), {1, 2});

    const std::vector<StagedRestore> waiting = StagedRestore::of(registry);
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].entry.id(), "main");
    EXPECT_EQ(waiting[1].entry.id(), "c");
    // Compared in UTC, so a time given in local time would be off by the zone's offset and fail.
    EXPECT_LT(std::chrono::abs(waiting[0].stagedAt - IsoTime::utcNow()), std::chrono::minutes(1));
    EXPECT_FALSE(StagedRestore::of(registry, other));

    StagedRestore::withdraw(registry, main);
    EXPECT_FALSE(StagedRestore::of(registry, main));
    EXPECT_TRUE(AppFiles::exists(AppFiles::join(folder, main.file())));
    EXPECT_TRUE(StagedRestore::of(registry, third));
}

} // namespace
