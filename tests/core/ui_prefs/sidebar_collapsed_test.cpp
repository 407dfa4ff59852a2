/*
 * Checks that a collapsed flag survives in a JSON file and is read back only once the event loop
 * runs. Each test gets its own temporary folder, so a file exists there only if the test writes
 * one, and it must do so before calling `loaded`. That helper notes the value before the read,
 * runs the event loop, and hands back the holder, while the shared `changes` counter records its
 * announcements.
 */
#include "core/platform/app_files.h"
#include "core/ui_prefs/sidebar_collapsed.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class SidebarCollapsedTest : public ::testing::Test {
protected:
    std::string folder() const { return dir.path().toStdString(); }
    std::string prefsPath() const { return AppFiles::join(folder(), "ui_prefs.json"); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // holder is built.
    void writePrefs(const std::string& text) const { std::ofstream(prefsPath(), std::ios::binary) << text; }

    // Builds the holder and lets its deferred load run; counts the changes it announces.
    std::unique_ptr<SidebarCollapsed> loaded(bool& valueBeforeLoad) {
        auto prefs = std::make_unique<SidebarCollapsed>(folder());
        // Connected before events are processed, so a change announced by the deferred read is
        // counted too.
        QObject::connect(prefs.get(), &SidebarCollapsed::changed, [this] { ++changes; });
        valueBeforeLoad = prefs->value();
        QCoreApplication::processEvents();
        return prefs;
    }

    QTemporaryDir dir;
    int changes = 0;
};

TEST_F(SidebarCollapsedTest, WithoutAFileStartsExpandedAndTheFirstToggleWritesIt) {
    bool before = true;
    auto prefs = loaded(before);
    EXPECT_FALSE(before);
    EXPECT_FALSE(prefs->value());
    EXPECT_FALSE(AppFiles::exists(prefsPath()));

    prefs->toggle();
    EXPECT_TRUE(prefs->value());
    EXPECT_EQ(AppFiles::readText(prefsPath()), R"({"sidebar_collapsed":true})");
    prefs->toggle();
    EXPECT_EQ(AppFiles::readText(prefsPath()), R"({"sidebar_collapsed":false})");
    EXPECT_EQ(changes, 2);
}

TEST_F(SidebarCollapsedTest, StoredCollapseIsTakenOnceTheFileIsRead) {
    writePrefs(R"({"sidebar_collapsed": true})");
    bool before = true;
    auto prefs = loaded(before);
    EXPECT_FALSE(before);
    EXPECT_TRUE(prefs->value());
    EXPECT_EQ(changes, 1);
}

TEST_F(SidebarCollapsedTest, AnythingButTheValueTrueLeavesTheMenuExpanded) {
    for (const char* text : {R"({"sidebar_collapsed": "true"})", R"([true])", R"({"sidebar_collapsed": 1})",
                             "{}", R"({"sidebar_collapsed": false})", "", "not json", "\xFF"}) {
        writePrefs(text);
        bool before = true;
        auto prefs = loaded(before);
        EXPECT_FALSE(prefs->value()) << text;
    }
    // The counter runs across the holders of the whole loop, so one false announcement in any
    // round fails here.
    EXPECT_EQ(changes, 0);
}

TEST_F(SidebarCollapsedTest, ToggleThatCannotBeSavedStillFlips) {
    // A directory that is not empty stands at the file's own path, so it can be neither opened for
    // writing nor replaced by a file.
    std::filesystem::create_directories(prefsPath() + "/blocked");
    bool before = true;
    auto prefs = loaded(before);
    EXPECT_NO_THROW(prefs->toggle());
    EXPECT_TRUE(prefs->value());
}

} // namespace
