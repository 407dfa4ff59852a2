#include "shared/widgets/paged_table.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// A table over the numbers 0 to 449, read ten at a time, that counts its reads.
class PagedTableTest : public ::testing::Test {
protected:
    PagedTableTest()
        : table({{"Number", [](const int& n) { return cellText(QString::number(n)); }}},
                [this](const std::vector<int>& read, int count) {
                    ++reads;
                    std::vector<int> page;
                    for (int n = static_cast<int>(read.size()); n < total && static_cast<int>(page.size()) < count; ++n)
                        page.push_back(n);
                    return page;
                },
                {}, nullptr, 10) {
        table.resize(800, 400);
        table.show();
        QApplication::processEvents();
    }

    void scrollToEnd() {
        QScrollBar* bar = table.tableView()->verticalScrollBar();
        bar->setValue(bar->maximum());
        QApplication::processEvents();
    }

    int total = 450;
    int reads = 0;
    PagedTable<int> table;
};

TEST_F(PagedTableTest, ReadsAPageAtATimeAsTheViewScrollsToTheEnd) {
    table.restart();
    QApplication::processEvents();
    // The first page fills less than the view, so the view asks for more until it is full.
    const int shown = table.rowCount();
    EXPECT_GE(shown, 10);
    EXPECT_LT(shown, total);
    EXPECT_EQ(shown % 10, 0);

    scrollToEnd();
    EXPECT_GT(table.rowCount(), shown);
    EXPECT_EQ(table.rows()[static_cast<std::size_t>(table.rowCount() - 1)], table.rowCount() - 1);
    for (int i = 0; i < 100 && !table.atEnd(); ++i)
        scrollToEnd();
    EXPECT_TRUE(table.atEnd());
    EXPECT_EQ(table.rowCount(), total);
    EXPECT_EQ(reads, total / 10 + 1);

    table.restart();
    EXPECT_EQ(table.rowCount(), 10);
    EXPECT_FALSE(table.atEnd());
}

TEST_F(PagedTableTest, AShortFirstPageEndsTheList) {
    total = 4;
    table.restart();
    QApplication::processEvents();
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_TRUE(table.atEnd());
    EXPECT_EQ(reads, 1);
}

} // namespace
