/*
 * Checks what a ProvidedTable shows while its list loads, after the load succeeds and after it
 * fails, both in the normal and in the quiet form. The fixture owns the list and a flag that makes
 * its loader throw. A test sets the flag, builds the table, looks at it before the event loop has
 * run to see the loading state, then calls settle() to see the outcome.
 */
#include "shared/widgets/provided_table.h"

#include "shared/widgets/banner.h"

#include <QApplication>
#include <QProgressBar>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A list of three names that fails to load while `failing` is set.
class ProvidedTableTest : public ::testing::Test {
protected:
    // With no `keep` given the table shows the whole list. Whatever should affect the first load,
    // such as `failing`, has to be set before settle() lets that load run.
    ProvidedTable* shown(ProvidedTable::Keep keep = {}, bool quiet = false) {
        std::vector<Col<Row>> columns = {
            {"Name", [](const Row& r) { return cellText(QString::fromStdString(nameOf(r))); }}};
        _table = std::make_unique<ProvidedTable>(names, std::move(columns), nullptr, nullptr, std::move(keep),
                                                 quiet);
        _table->resize(800, 400);
        _table->show();
        return _table.get();
    }

    // The list's load and the showing of what it brought run on the event loop.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    static std::string nameOf(const Row& row) { return row.at("name").get<std::string>(); }

    // findChildren also returns hidden bars, so visibility decides. A widget counts as visible
    // only when its ancestors are shown too, which is why shown() shows the table first.
    static bool barShown(QWidget* root) {
        for (QProgressBar* bar : root->findChildren<QProgressBar*>())
            if (bar->isVisible())
                return true;
        return false;
    }

    // An empty result means that no banner is visible, which is what the tests compare with
    // QString().
    static QString bannerShown(QWidget* root) {
        for (ErrorBanner* banner : root->findChildren<ErrorBanner*>())
            if (banner->isVisible())
                return banner->text();
        return {};
    }

    static std::vector<std::string> namesIn(ProvidedTable* table) {
        std::vector<std::string> names;
        for (const Row& row : table->table()->rows())
            names.push_back(nameOf(row));
        return names;
    }

    bool failing = false;
    // The loader reads `failing` at the time of each load, so changing the flag has no effect on a
    // list already loaded until it is loaded again.
    ListProvider<Rows> names{[this] {
        if (failing)
            throw std::runtime_error("database is locked");
        return Rows{{{"name", "Ama"}}, {{"name", "Kofi"}}, {{"name", "Esi"}}};
    }};

private:
    // Declared after `names`, so it is destroyed first and the table does not outlive the list it
    // was built on.
    std::unique_ptr<ProvidedTable> _table;
};

TEST_F(ProvidedTableTest, ShowsTheBarWhileTheListLoadsThenTheRowsItKeeps) {
    ProvidedTable* table = shown([](const Row& r) { return nameOf(r) != "Kofi"; });
    EXPECT_TRUE(barShown(table));
    EXPECT_FALSE(table->table()->isVisible());

    settle();
    EXPECT_FALSE(barShown(table));
    EXPECT_TRUE(table->table()->isVisible());
    EXPECT_EQ(namesIn(table), (std::vector<std::string>{"Ama", "Esi"}));
}

TEST_F(ProvidedTableTest, AFailedListShowsItsOwnTextUntilALoadSucceeds) {
    failing = true;
    ProvidedTable* table = shown();
    settle();
    EXPECT_EQ(bannerShown(table), "database is locked");
    EXPECT_FALSE(table->table()->isVisible());

    failing = false;
    // The reload goes through the list and not the table, so this also checks that a table already
    // showing an error follows its list.
    names.reload();
    settle();
    EXPECT_EQ(bannerShown(table), QString());
    EXPECT_TRUE(table->table()->isVisible());
    EXPECT_EQ(namesIn(table).size(), 3u);
}

TEST_F(ProvidedTableTest, AQuietTableShowsALoadingOrFailedListAsEmpty) {
    failing = true;
    ProvidedTable* table = shown({}, true);
    EXPECT_FALSE(barShown(table));
    EXPECT_TRUE(table->table()->isVisible());

    settle();
    EXPECT_EQ(bannerShown(table), QString());
    EXPECT_TRUE(table->table()->isVisible());
    // The failure leaves no trace in the quiet form: no banner, just a visible table without rows.
    EXPECT_TRUE(namesIn(table).empty());
}

} // namespace
