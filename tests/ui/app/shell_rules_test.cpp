/*
 * Table-driven checks of functions that turn plain values into what the shell shows: which
 * navigation entry a location selects, what the sync indicator says, how a business is described
 * in the switcher, and how a notice lists replaced records. The tests build their inputs as values
 * and compare what comes back, so they create no widget and run in no set order. Texts are
 * compared whole, so a changed word, dash or space in a label fails here.
 */
#include "app/shell/nav_items.h"
#include "app/shell/replaced_notice.h"
#include "app/shell/sync_state.h"
#include "features/business_switcher/domain/switcher_text.h"
#include "shared/theme/app_colors.h"

#include <gtest/gtest.h>

namespace {

// Labels of the entries that a location selects.
QStringList selectedAt(const QString& location) {
    QStringList labels;
    // Collects each match instead of stopping at the first, so a location that lights two entries
    // at once gives a longer list and fails the comparison.
    for (const NavItem& item : NavItems::all()) {
        if (NavItems::isSelected(item.route, location))
            labels << item.label;
    }
    return labels;
}

TEST(NavItemsTest, LocationSelectsItsEntryOnly) {
    // The pairs sit on the edges of prefix matching. "/sales/doc/42" belongs to "/sales" because a
    // slash follows the route, while "/salesx" selects nothing. "/settings/businesses" must not
    // light "/settings/business", and "/" must match itself alone, or Dashboard would be selected
    // everywhere.
    const std::vector<std::pair<QString, QStringList>> cases{
        {"/", {"Dashboard"}},
        {"/sales", {"Sales"}},
        {"/sales/doc/42", {"Sales"}},
        {"/salesx", {}},
        {"/settings/business", {"Business settings"}},
        {"/settings/businesses", {"My businesses"}},
        {"/settings/businesses/new-online", {"My businesses"}},
        {"/payroll/run/7", {"Payroll"}},
    };
    for (const auto& [location, expected] : cases)
        EXPECT_EQ(selectedAt(location), expected) << location.toStdString();
}

TEST(NavItemsTest, EightMainEntriesThenFourSettings) {
    const auto& items = NavItems::all();
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(items[NavItems::mainCount - 1].label, "Payroll");
    EXPECT_EQ(items[NavItems::mainCount].label, "Business settings");
    EXPECT_EQ(items.back().route, "/settings/audit");
}

TEST(SyncStateTest, TextsColoursAndCountsOfEachState) {
    // 09:05 local time; just the hour and minute reach the text, as "Synced 09:05".
    const LocalDateTime at = std::chrono::local_days(std::chrono::year(2026) / 12 / 16) + std::chrono::hours(9) +
                             std::chrono::minutes(5);
    struct Case {
        std::optional<StorageMode> mode;
        SyncStatus status;
        QString text;
        QColor colour;
        std::int64_t count;
    };
    // A mode that is offline or absent overrides the rest: 4 pending or 1 rejected still reads as
    // saved here, with count 0. Online, the count follows pending and not rejected, so 2 pending
    // with 3 rejected gives the text "3 changes not accepted" and the count 2.
    const std::vector<Case> cases{
        {StorageMode::offline, {.pending = 4}, "Saved on this computer", QColor(0x14, 0xB8, 0xA6), 0},
        {std::nullopt, {}, "Saved on this computer", QColor(0x14, 0xB8, 0xA6), 0},
        {StorageMode::online, {.syncing = true, .pending = 3}, "Syncing...", AppColors::sky, 3},
        {StorageMode::online, {.pending = 2}, "Connected", AppColors::green, 2},
        {StorageMode::online, {.lastSyncedAt = at}, "Synced 09:05", AppColors::green, 0},
        {StorageMode::online, {.lastSyncedAt = at, .pending = 1, .error = "Cannot reach the server."},
         "Offline - changes saved locally", AppColors::amber, 1},
        {StorageMode::online, {.lastSyncedAt = at, .pending = 2, .rejected = 3}, "3 changes not accepted",
         AppColors::red, 2},
        {StorageMode::online, {.rejected = 1}, "1 change not accepted", AppColors::red, 0},
        {StorageMode::offline, {.rejected = 1}, "Saved on this computer", QColor(0x14, 0xB8, 0xA6), 0},
    };
    for (const Case& c : cases) {
        const SyncState state = SyncState::of(c.mode, c.status);
        EXPECT_EQ(state.text, c.text);
        EXPECT_EQ(state.colour, c.colour) << c.text.toStdString();
        EXPECT_EQ(state.count, c.count) << c.text.toStdString();
    }
}

TEST(SwitcherTextTest, SubtitleAndMenuLineOfAnEntry) {
    const BusinessEntry owner = BusinessEntry::blank("a").copyWith({.name = "Shop", .mode = "online", .role = "Owner"});
    EXPECT_EQ(SwitcherText::subtitle(owner), "Owner  -  Online");
    EXPECT_EQ(SwitcherText::menuLine(owner), "Owner  -  Online");

    // Built from the entry above with just the mode changed, so the role has to survive copyWith.
    // Offline is also where the subtitle and the longer menu line differ.
    const BusinessEntry local = owner.copyWith({.mode = "offline"});
    EXPECT_EQ(SwitcherText::subtitle(local), "Owner  -  This PC");
    EXPECT_EQ(SwitcherText::menuLine(local), "Owner  -  This PC only");

    const BusinessEntry test = BusinessEntry::blank("t").copyWith({.isTest = true});
    EXPECT_EQ(SwitcherText::subtitle(test), "Test");
    EXPECT_EQ(SwitcherText::name(test), "New business");
    EXPECT_EQ(SwitcherText::name(owner), "Shop");
}

TEST(ReplacedNoticeTest, NamesUpToThreeRecordsAndCountsTheRest) {
    // Three labels are the most that are named. Five give "A, B, C and 2 more records", four give
    // the singular "1 more record", and a single label switches the verb to "was".
    const std::vector<std::pair<std::vector<std::string>, QString>> cases{
        {{"Contact Bo"}, "Contact Bo was replaced by a newer version from another device."},
        {{"Contact Bo", "Item Pen"}, "Contact Bo and Item Pen were replaced by newer versions from another device."},
        {{"A", "B", "C"}, "A, B and C were replaced by newer versions from another device."},
        {{"A", "B", "C", "D"}, "A, B, C and 1 more record were replaced by newer versions from another device."},
        {{"A", "B", "C", "D", "E"},
         "A, B, C and 2 more records were replaced by newer versions from another device."},
    };
    for (const auto& [labels, expected] : cases)
        EXPECT_EQ(ReplacedNotice::text(labels), expected);
}

} // namespace
