/*
 * Drives the reports screen in a real window: a test opens a company, opens the screen, picks a
 * report kind by its chip and then checks the control, the report, the saved files or the table's
 * measurements. The company has to be open before the screen is made. The view can be missing or
 * still show the former report for a while, so the fixture remembers the last title and waits for
 * another one. The closing test posts to the journal and expects the open report to follow.
 */
#include "features/reports/presentation/reports_screen.h"

#include "features/reports/presentation/report_view.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/date_field.h"
#include "shared/widgets/range_bar.h"
#include "shared/widgets/search_picker.h"
#include "shared/widgets/section_tabs.h"

#include "support/screen_fixture.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Tests switch reports through chooseAndRemember, which sets the title that choose compares with.
// The screen pointer refers to the screen opened last.
class ReportsScreenTest : public ScreenFixture {
protected:
    // view() is null until the first report has been worked out, so waiting here lets tests use it
    // straight away.
    ReportsScreen* open(QSize size = {1360, 840}) {
        screen = show(new ReportsScreen(screens()), size);
        waitUntil([&] { return screen->view() != nullptr; });
        return screen;
    }

    // The wait ends when the title differs from the remembered one, so it relies on report kinds
    // having different titles. Choosing the kind already shown would leave it waiting. With an
    // outdated remembered title the old view could satisfy it at once.
    void choose(const QString& kind) {
        click(screen->tabs()->chip(kind));
        waitUntil([&] { return screen->view() && screen->view()->report().title != previousTitle(); });
        settle();
    }

    QString previousTitle() const { return _lastTitle; }

    // The title has to be read before the click, while the old report is still there. Without a
    // view it is empty.
    void chooseAndRemember(const QString& kind) {
        _lastTitle = screen->view() ? screen->view()->report().title : QString();
        choose(kind);
    }

    // EXPECT_TRUE does not stop the test, so a file that cannot be opened is reported and then
    // read as empty bytes, which the caller's comparison rejects as well.
    QByteArray savedFile(const char* name) {
        QFile file(folderPath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QString folderPath(const char* name) { return saveFolder.filePath(name); }

    ReportsScreen* screen = nullptr;
    // The folder is deleted together with the fixture, so a waitUntil on a file name cannot be
    // satisfied by another test's file.
    QTemporaryDir saveFolder;

private:
    QString _lastTitle;
};

TEST_F(ReportsScreenTest, EachKindHasItsControlAndSharesTheDates) {
    openTestCompany();
    open();
    EXPECT_EQ(screen->key().kind, "pl");
    EXPECT_EQ(screen->key().from, QDate(2026, 4, 1));
    EXPECT_EQ(screen->key().to, QDate(2026, 12, 16));
    // qobject_cast gives null for any other widget class, so the assertion is what proves which
    // control is shown.
    auto* range = qobject_cast<RangeBar*>(screen->control());
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->from(), QDate(2026, 4, 1));
    EXPECT_EQ(screen->view()->report().title, "Profit and loss");

    const struct {
        const char* kind;
        const char* title;
        // True means the report covers a range of dates, false that it needs a single "as at"
        // date.
        bool period;
    } kinds[] = {{"bs", "Balance sheet", false},       {"trial", "Trial balance", false},
                 {"equity", "Statement of owner's equity", true}, {"tax", "VAT report", true},
                 {"ar", "Customers who owe you", false}, {"ap", "Suppliers you owe", false},
                 {"stock", "Stock valuation", false}};
    // All kinds are visited on the same screen, so each turn also checks that the dates outlast
    // the switch.
    for (const auto& k : kinds) {
        chooseAndRemember(k.kind);
        SCOPED_TRACE(k.kind);
        EXPECT_EQ(screen->view()->report().title, k.title);
        EXPECT_EQ(ReportsScreen::isPeriod(k.kind), k.period);
        if (k.period) {
            EXPECT_NE(qobject_cast<RangeBar*>(screen->control()), nullptr);
        } else {
            // The single date takes over the end of the range, 16 Dec 2026.
            auto* asAt = qobject_cast<DateField*>(screen->control());
            ASSERT_NE(asAt, nullptr);
            EXPECT_EQ(asAt->width(), 190);
            EXPECT_EQ(asAt->value(), QDate(2026, 12, 16));
        }
        // The start date is kept even while the control has no box for it, so it is still there
        // for the next period report.
        EXPECT_EQ(screen->key().from, QDate(2026, 4, 1));
        EXPECT_FALSE(screen->view()->report().rows.empty());
    }

    chooseAndRemember("budget");
    // SearchPicker is a template and Qt's Q_OBJECT does not support templates, so qobject_cast
    // could not tell it apart; dynamic_cast can.
    auto* picker = dynamic_cast<SearchPicker<QString>*>(screen->control());
    ASSERT_NE(picker, nullptr);
    ASSERT_FALSE(picker->options().empty());
    // An option is a label with its value, here the budget id. The first budget is selected
    // without any action by the user.
    EXPECT_EQ(screen->key().budgetId, picker->options().front().second);
    EXPECT_EQ(picker->selected(), picker->options().front().second);
    EXPECT_EQ(screen->view()->report().subtitle, "Whole financial year");
}

TEST_F(ReportsScreenTest, BudgetReportWithoutBudgetsAsksForOne) {
    openEmptyBusiness();
    open();
    chooseAndRemember("budget");
    auto* banner = qobject_cast<InfoBanner*>(screen->control());
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->text(), "Create a budget under Accounting > Budgets first.");
    // No budget id is set, so the report has no rows and the view shows its empty text under the
    // banner.
    EXPECT_FALSE(screen->key().budgetId);
    ASSERT_NE(screen->view()->emptyText(), nullptr);
    EXPECT_EQ(screen->view()->emptyText()->text(), "Nothing to show for this report yet.");
    EXPECT_TRUE(screen->view()->report().rows.empty());
}

TEST_F(ReportsScreenTest, TrialBalanceCsvOfAnEmptyBusiness) {
    openEmptyBusiness();
    open();
    chooseAndRemember("trial");
    // The lone zero total row counts as content, so the table is shown instead of the empty text.
    EXPECT_EQ(screen->view()->emptyText(), nullptr);
    // The save dialog's answer must be in place before the click that asks for it.
    dialogs.saveAnswer = folderPath("trial.csv").toStdString();
    click(screen->view()->csvButton());
    waitUntil([&] { return QFile::exists(folderPath("trial.csv")); });
    EXPECT_EQ(dialogs.suggestedNames.back(), "Trial balance.csv");
    EXPECT_EQ(dialogs.saveTitles.back(), "Save report for Excel");
    // The literal is split after \xBF because a hex escape swallows every hex digit that follows,
    // and the "A" of Account is one.
    EXPECT_EQ(savedFile("trial.csv"), QByteArray("\xEF\xBB\xBF"
                                                 "Account,Debit,Credit\r\nTotal,0.00,0.00\r\n"));
}

TEST_F(ReportsScreenTest, ProfitAndLossPdfIsOfferedUnderItsTitle) {
    openTestCompany();
    open();
    dialogs.saveAnswer = folderPath("pl.pdf").toStdString();
    ASSERT_TRUE(screen->view()->pdfButton()->isEnabled());
    click(screen->view()->pdfButton());
    waitUntil([&] { return QFile::exists(folderPath("pl.pdf")); });
    EXPECT_EQ(dialogs.suggestedNames.back(), "Profit and loss.pdf");
    EXPECT_EQ(dialogs.saveTitles.back(), "Save report as PDF");
    // PDF files begin with this signature; the rest of the content is not compared.
    EXPECT_TRUE(savedFile("pl.pdf").startsWith("%PDF-"));
}

TEST_F(ReportsScreenTest, WideReportsScrollSidewaysAndNarrowOnesNever) {
    openTestCompany();
    open({560, 840});
    QTableView* twoColumns = screen->view()->table();
    // A scroll bar maximum of 0 means that nothing lies outside the viewport.
    EXPECT_EQ(twoColumns->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(twoColumns->columnWidth(0) + twoColumns->columnWidth(1), twoColumns->viewport()->width());

    chooseAndRemember("ar");
    QTableView* aging = screen->view()->table();
    const std::vector<int> needs = screen->view()->minimumColumnWidths();
    // Seven columns are the name, five age buckets and the row's sum. The assertion guards the
    // indexing below.
    ASSERT_EQ(needs.size(), 7u);
    int width = 0;
    for (int column = 0; column < 7; ++column) {
        // Columns keep at least the width they need even where the window is too small, and that
        // is what forces the sideways scrolling checked below.
        EXPECT_GE(aging->columnWidth(column), needs[static_cast<std::size_t>(column)]) << column;
        width += aging->columnWidth(column);
    }
    EXPECT_GT(width, aging->viewport()->width());
    EXPECT_GT(aging->horizontalScrollBar()->maximum(), 0);
}

TEST_F(ReportsScreenTest, TheAgingReportFitsTheSmallestDesktopWindowWithoutScrolling) {
    openTestCompany();
    // The subtraction leaves the screen 794 pixels of width.
    open({1100 - 250 - 56, 700});
    chooseAndRemember("ar");
    QTableView* aging = screen->view()->table();
    EXPECT_EQ(aging->horizontalScrollBar()->maximum(), 0);
    // No scrolling alone could also come from squeezed columns, so the minimum widths are checked
    // too.
    const std::vector<int> needs = screen->view()->minimumColumnWidths();
    for (int column = 0; column < 7; ++column)
        EXPECT_GE(aging->columnWidth(column), needs[static_cast<std::size_t>(column)]) << column;
}

// A report of three columns or fewer takes the width it has, on a phone too: its names
// give way, and every figure, the bold totals too, is shown whole.
TEST_F(ReportsScreenTest, ANarrowReportShowsLargeFiguresWholeInTheWidthItHas) {
    AppContext& ctx = openTestCompany();
    // The same amount is debited to 1010 and credited to 3000, so the entry balances and large
    // figures appear in both reports below.
    ctx.journalService().post({dates::fromYmd(2026, 12, 1),
                               {{ctx.accountService().idByCode("1010"), Money::parse("15550566.88"), Money(),
                                 std::nullopt, std::nullopt},
                                {ctx.accountService().idByCode("3000"), Money(), Money::parse("15550566.88"),
                                 std::nullopt, std::nullopt}},
                               "Owner's money",
                               "manual"});
    ctx.afterWrite();
    for (const QSize size : {QSize(390, 844), QSize(1100 - 250 - 56, 700)}) {
        SCOPED_TRACE(size.width());
        // Each size gets a new screen, which starts on profit and loss, so "trial" is again a
        // change of title for the wait to notice.
        open(size);
        for (const char* kind : {"trial", "bs"}) {
            SCOPED_TRACE(kind);
            chooseAndRemember(kind);
            const QTableView* table = screen->view()->table();
            EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
            // Column 0 is left out because it holds the names, which may be cut short.
            for (int row = 0; row < table->model()->rowCount(); ++row)
                for (int column = 1; column < table->model()->columnCount(); ++column) {
                    const QModelIndex index = table->model()->index(row, column);
                    // The delegate's size hint is the width the cell asks for to show its text
                    // whole, so a column narrower than that would cut a figure.
                    EXPECT_LE(table->itemDelegate()->sizeHint(QStyleOptionViewItem(), index).width(),
                              table->columnWidth(column))
                        << index.data().toString().toStdString();
                }
        }
    }
}

// The page scrolls, not the table: every row, the total row last, stays in sight.
TEST_F(ReportsScreenTest, TheTableIsAsTallAsItsRows) {
    openTestCompany();
    open();
    for (const char* kind : {"stock", "ar", "bs"}) {
        SCOPED_TRACE(kind);
        chooseAndRemember(kind);
        QTableView* table = screen->view()->table();
        // The viewport excludes the header, so its height can be compared with the rows alone.
        EXPECT_GE(table->viewport()->height(), table->model()->rowCount() * ReportView::rowHeight);
        EXPECT_EQ(table->verticalScrollBar()->maximum(), 0);
    }
}

TEST_F(ReportsScreenTest, AWriteWorksTheReportOutAgain) {
    AppContext& ctx = openEmptyBusiness();
    open();
    chooseAndRemember("trial");
    // An empty business has just the total row, so the later count shows what the posting added.
    ASSERT_EQ(screen->view()->report().rows.size(), 1u);
    ctx.journalService().post({dates::fromYmd(2026, 12, 1),
                               {{ctx.accountService().idByCode("1010"), Money::parse("10"), Money(), std::nullopt,
                                 std::nullopt},
                                {ctx.accountService().idByCode("3000"), Money(), Money::parse("10"), std::nullopt,
                                 std::nullopt}},
                               "Owner's money",
                               "manual"});
    ctx.afterWrite();
    // The posting touches two accounts, giving two rows and the total. The view is tested for null
    // first because it may be gone while the report is worked out again.
    waitUntil([&] { return screen->view() && screen->view()->report().rows.size() == 3u; });
    EXPECT_EQ(screen->view()->report().rows[0].cells[1], "10.00");
}

} // namespace
