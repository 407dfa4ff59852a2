#include "shared/widgets/paged_table.h"

#include "shared/widgets/scrolling_page.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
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

// As a new search does: the rows read so far go, and the list shows from its first row.
TEST_F(PagedTableTest, ARestartShowsTheListFromItsFirstRow) {
    table.restart();
    QApplication::processEvents();
    for (int i = 0; i < 5; ++i)
        scrollToEnd();
    ASSERT_GT(table.tableView()->verticalScrollBar()->value(), 0);

    table.restart();
    QApplication::processEvents();
    EXPECT_EQ(table.tableView()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(table.tableView()->rowAt(0), 0);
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

namespace {

// The same numbers in a table fitted to its rows on a scrolling page, the window as
// wide as a desktop or as a phone, which shows them as cards.
class PagedTableOnAPageTest : public ::testing::TestWithParam<int> {
protected:
    PagedTableOnAPageTest() {
        QVBoxLayout* column = scrollingColumn(&window);
        table = new PagedTable<int>({{"Number", [](const int& n) { return cellText(QString::number(n)); }}},
                                    [this](const std::vector<int>& read, int count) {
                                        ++reads;
                                        std::vector<int> page;
                                        for (int n = static_cast<int>(read.size());
                                             n < total && static_cast<int>(page.size()) < count; ++n)
                                            page.push_back(n);
                                        return page;
                                    },
                                    {}, nullptr, 10);
        table->setFitToRows(true);
        column->addWidget(table);
        column->addStretch(1);
        window.resize(GetParam(), 600);
        window.show();
        table->restart();
        settle();
    }

    static void settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    void scrollToEnd() {
        QScrollBar* bar = window.findChild<QScrollArea*>()->verticalScrollBar();
        bar->setValue(bar->maximum());
        settle();
    }

    int shownRows() const { return table->isStacked() ? table->stackedBlockCount() : table->rowCount(); }

    int total = 450;
    int reads = 0;
    QWidget window;
    PagedTable<int>* table;
};

TEST_P(PagedTableOnAPageTest, ReadsOnAsThePageScrollsToTheEndOfTheRowsOrCards) {
    EXPECT_EQ(table->isStacked(), GetParam() < 600);
    // The page is filled, and no further: a fitted table always has its last row in its own view.
    const int filled = shownRows();
    EXPECT_GE(filled, 10);
    EXPECT_LT(filled, 100);
    EXPECT_EQ(filled % 10, 0);
    EXPECT_EQ(reads, filled / 10);

    scrollToEnd();
    EXPECT_GT(shownRows(), filled);
    EXPECT_EQ(shownRows(), table->rowCount());
    for (int i = 0; i < 100 && !table->atEnd(); ++i)
        scrollToEnd();
    EXPECT_TRUE(table->atEnd());
    EXPECT_EQ(shownRows(), total);
    EXPECT_EQ(reads, total / 10 + 1);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, PagedTableOnAPageTest, ::testing::Values(1000, 390));

} // namespace
