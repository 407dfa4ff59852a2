/*
 * Exercises AppTable in real windows, with simulated clicks, keys and resizes, and also the
 * helpers that share out column widths and judge cells. The table has two forms over the same
 * rows: a QTableView under a painted heading, and a stack of cards when the window is below 600 or
 * the columns do not fit. Tests build a host, show it, let events run so that the layout is done,
 * and only then read sizes, focus or pixels. Many go through both forms with one host, since rows
 * and actions must outlive the switch.
 */
#include "shared/widgets/app_table.h"

#include "shared/widgets/app_card.h"
#include "shared/widgets/app_table_model.h"
#include "shared/widgets/cell_label.h"
#include "shared/widgets/flex_shares.h"
#include "shared/widgets/scrolling_page.h"
#include "shared/widgets/focus_ring.h"
#include "shared/widgets/stacked_block.h"
#include "shared/widgets/table_heading.h"
#include "shared/widgets/table_rows_view.h"
#include "shared/widgets/whole_cell.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <optional>
#include <utility>

namespace {

// The status is a key, not the text shown: StatusChip::of turns "paid" into "Paid", "draft" into
// "Draft" and "sent" into "Unpaid", and the checks expect those labels.
struct Entry {
    QString name;
    QString amount;
    QString status;
};

// Tests name rows by position: 0 is Acme Traders, 1 Baobab Foods, 2 Cedar Mills. Reordering them
// breaks the click, key and reload tests.
std::vector<Entry> someEntries() {
    return {{"Acme Traders", "12.50", "paid"},
            {"Baobab Foods", "7.00", "sent"},
            {"Cedar Mills", "310.00", "void"}};
}

// The weights 3, 2 and 1 give the columns a half, a third and a sixth of the width. The name is
// free text that may be cut, while the amount and the chip must be shown whole, so the set covers
// both kinds of column.
std::vector<Col<Entry>> entryColumns() {
    return {
        {.label = "Customer",
         .cell = [](const Entry& e) { return cellText(e.name, {.bold = true}); },
         .flex = 3},
        {.label = "Amount",
         .cell = [](const Entry& e) { return cellText(e.amount); },
         .flex = 2,
         .right = true},
        {.label = "Status",
         .cell = [](const Entry& e) { return cellChip(StatusChip::of(e.status)); },
         .flex = 1},
    };
}

// A table standing in a window of its own, which the tests resize.
struct Host {
    // The layout makes the window the parent of the table, so the table goes with the host and
    // `table` is only a view of it. Leaving out onTap gives rows that cannot be tapped.
    explicit Host(std::vector<Entry> rows, std::function<void(const Entry&)> onTap = {},
                  QWidget* empty = nullptr, std::vector<Col<Entry>> columns = entryColumns()) {
        auto* layout = new QVBoxLayout(&window);
        table = new AppTable<Entry>(std::move(columns), std::move(rows), std::move(onTap), empty);
        layout->addWidget(table);
    }

    void show(int width, int height = 500) {
        window.resize(width, height);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Being exposed does not mean that the layout has run; the pending events are worked off
        // so that callers can read final sizes.
        QApplication::processEvents();
    }

    void resize(int width) {
        window.resize(width, window.height());
        QApplication::processEvents();
    }

    QWidget window;
    AppTable<Entry>* table = nullptr;
};

// The rectangle is in the coordinates of the view's viewport, so clicks and pictures that use it
// must go to the viewport and not to the view.
QRect cellRect(AppTableView& table, int row, int column) {
    return table.tableView()->visualRect(table.tableView()->model()->index(row, column));
}

void clickRow(AppTableView& table, int row) {
    QTest::mouseClick(table.tableView()->viewport(), Qt::LeftButton, {}, cellRect(table, row, 0).center());
}

// Leaves out blocks that exist but are hidden. Tests index the result by row, blocks[1] being row
// 1, and so rely on findChildren giving the cards in row order.
std::vector<StackedBlock*> visibleBlocks(QWidget& root) {
    std::vector<StackedBlock*> result;
    for (StackedBlock* block : root.findChildren<StackedBlock*>())
        if (block->isVisibleTo(&root))
            result.push_back(block);
    return result;
}

// The leftmost and rightmost columns of dark (text) pixels within `area` of the picture.
std::optional<std::pair<int, int>> inkSpan(const QImage& image, const QRect& area) {
    std::optional<std::pair<int, int>> span;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 200) {
                // Columns are walked from left to right, so the first dark one sets both ends and
                // later ones move only the right end: dark columns 4, 5 and 9 give {4, 9}. An area
                // without dark pixels gives nullopt.
                span = span ? std::pair{span->first, x} : std::pair{x, x};
                break;
            }
    return span;
}

// On a display with a scale of 2, grabbing a widget 300 wide gives 600 pixels. Scaling back lets
// callers use widget coordinates as pixel positions.
QImage pictureOf(QWidget* widget) {
    return widget->grab().toImage().scaled(widget->size()); // one pixel per logical pixel
}

TEST(FlexSharesTest, SplitsTheWidthByWeightAndAddsUpExactly) {
    struct Case {
        std::vector<int> weights;
        int total;
        std::vector<int> expected;
    };
    // For three equal weights over 100 the edges fall at 33.3, 66.7 and 100; rounded to 33, 67 and
    // 100 they give 33, 34 and 33. A total below zero counts as no room, and no weights give no
    // shares.
    const std::vector<Case> cases{
        {{3, 2, 1}, 600, {300, 200, 100}},
        {{1, 1, 1}, 100, {33, 34, 33}}, // rounding never loses or adds a pixel
        {{0, -2, 1}, 9, {3, 3, 3}},     // weights below one count as one
        {{5}, 777, {777}},
        {{2, 1}, 0, {0, 0}},
        {{2, 1}, -5, {0, 0}},
        {{}, 100, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(flexShares(c.weights, c.total), c.expected) << "total " << c.total;
}

TEST(CellTest, FiguresDatesCodesAndChipsAreShownWholeAndFreeTextMayBeCut) {
    // Such texts are recognised by their form alone, with no option set on the cell. A cut figure
    // or code could be misread as another one.
    for (const char* figure : {"E 1,250.00", "16 Dec 2026", "JE-20261203-0001", "EMP001", "-12.5%", "BILL-00012"})
        EXPECT_TRUE(isWholeCell(cellText(figure))) << figure;
    // "Invoice INV-0001" contains a code but is not one as a whole, and an empty text has nothing
    // to protect.
    for (const char* free : {"Office supplies", "Invoice INV-0001", "Cash", ""})
        EXPECT_FALSE(isWholeCell(cellText(free))) << free;
    // The same "Cash" may be cut in the loop above; here the right alignment marks the cell as a
    // figure's column.
    EXPECT_TRUE(isWholeCell(cellText("Cash", {.right = true})));
    EXPECT_TRUE(isWholeCell(cellChip({"Reversed", Qt::gray})));
}

TEST(FlexSharesTest, NoShareFallsBelowItsMinimumAndTheOthersShareTheRest) {
    struct Case {
        std::vector<int> weights;
        std::vector<int> minimums;
        int total;
        std::vector<int> expected;
    };
    // In the second case the last column would get 100 by weight, is held at 180, and the other
    // 420 is split 3 to 2 into 252 and 168. In the third, equal shares of 133 are too small for
    // two columns, which take 150 each and leave 100. In the last case the shares add up to 600
    // for a total of 400, so the sum matches the total only while the minimums fit.
    const std::vector<Case> cases{
        {{3, 2, 1}, {0, 0, 0}, 600, {300, 200, 100}},
        {{3, 2, 1}, {0, 0, 180}, 600, {252, 168, 180}},  // the held column's room comes from the others
        {{1, 1, 1}, {150, 150, 0}, 400, {150, 150, 100}}, // holding one can push another under
        {{1, 1}, {300, 300}, 400, {300, 300}},           // minimums that exceed the room are kept
    };
    for (const Case& c : cases)
        EXPECT_EQ(flexShares(c.weights, c.minimums, c.total), c.expected) << "total " << c.total;
}

TEST(AppTableTest, ShowsCardsBelow600AndTheTableFrom600) {
    // Both sides of the limit are tried, each with a new host, so that neither width inherits the
    // form of the other.
    for (const auto& [width, stacked] : {std::pair{599, true}, std::pair{600, false}}) {
        Host host(someEntries());
        host.show(width);
        EXPECT_EQ(host.table->isStacked(), stacked) << width;
        EXPECT_EQ(host.table->tableView()->isVisible(), !stacked) << width;
        // In the wide form the cards are not merely hidden, they have not been made at all.
        EXPECT_EQ(host.table->stackedBlockCount(), stacked ? 3 : 0) << width;
        EXPECT_EQ(visibleBlocks(host.window).size(), stacked ? 3u : 0u) << width;
    }
}

TEST(AppTableTest, SwitchesModeWhenTheWindowIsResizedAndKeepsTheRows) {
    Host host(someEntries());
    host.show(800);
    host.resize(599);
    EXPECT_TRUE(host.table->isStacked());
    EXPECT_EQ(visibleBlocks(host.window).size(), 3u);
    host.resize(600);
    EXPECT_FALSE(host.table->isStacked());
    EXPECT_TRUE(host.table->tableView()->isVisible());
    // The model is filled in both forms, so going back to the table needs no new setRows.
    EXPECT_EQ(host.table->tableView()->model()->rowCount(), 3);
    EXPECT_TRUE(visibleBlocks(host.window).empty());
}

// The window stays at 900, so the limit of 600 plays no part and only the table's own width
// decides. The long amount and the chip must be shown whole; they fit into 700 but not into 330.
TEST(AppTableTest, ShowsCardsOnAWideWindowWhenTheColumnsShownWholeDoNotFit) {
    const std::vector<Entry> rows{{"Acme Traders", "1,234,567,890.00", "partial"}};
    for (const auto& [width, stacked] : {std::pair{700, false}, std::pair{330, true}}) {
        SCOPED_TRACE(width);
        Host host(rows);
        // Set before showing, so the first layout already works with this width.
        host.table->setFixedWidth(width);
        host.show(900);
        EXPECT_EQ(host.table->isStacked(), stacked);
    }
}

// The width is fixed at 420, so crossing the limit does not change the table's own size. It has to
// watch the window, since its own width would never tell it to switch.
TEST(AppTableTest, FollowsTheWindowEvenWhenItsOwnWidthStaysTheSame) {
    Host host(someEntries());
    host.table->setFixedWidth(420);
    host.show(900);
    // 420 is below 600 but the window is not, and the columns fit, so the table form stays.
    EXPECT_FALSE(host.table->isStacked());
    host.resize(590);
    EXPECT_EQ(host.table->width(), 420);
    EXPECT_TRUE(host.table->isStacked());
}

// Without a parent the table is the window whose width counts, so resizing the table itself must
// cause the switch.
TEST(AppTableTest, IsItsOwnWindowToo) {
    AppTable<Entry> table(entryColumns(), someEntries());
    table.resize(700, 400);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    EXPECT_FALSE(table.isStacked());
    table.resize(599, 400);
    QApplication::processEvents();
    EXPECT_TRUE(table.isStacked());
    EXPECT_EQ(table.stackedBlockCount(), 3);
}

TEST(AppTableTest, WithoutRowsShowsTheEmptyElementInABareCardOnEveryWidth) {
    for (const int width : {599, 1000}) {
        auto* empty = new QLabel("No invoices yet");
        // The label is handed to the table, which puts it into a card of its own; the test keeps
        // the pointer only to look at it.
        Host host({}, {}, empty);
        host.show(width);
        EXPECT_TRUE(empty->isVisible()) << width;
        auto* card = qobject_cast<AppCard*>(empty->parentWidget());
        ASSERT_NE(card, nullptr) << width;
        EXPECT_TRUE(card->isVisible());
        // The empty element brings its own spacing, so the card around it adds none.
        EXPECT_EQ(card->layout()->contentsMargins(), QMargins()) << width;
        EXPECT_FALSE(host.table->tableView()->isVisible()) << width;
        EXPECT_EQ(host.table->stackedBlockCount(), 0) << width;

        // The first rows end the empty state, and only then does the width decide between cards
        // and table. The label must be hidden, not left standing above the rows.
        host.table->setRows(someEntries());
        EXPECT_FALSE(empty->isVisible()) << width;
        EXPECT_EQ(visibleBlocks(host.window).size(), width < 600 ? 3u : 0u) << width;
        EXPECT_EQ(host.table->tableView()->isVisible(), width >= 600) << width;
    }
}

// With nothing to say about the lack of rows, the wide form still shows its columns, while the
// phone form has no heading and falls back to a card with nothing in it.
TEST(AppTableTest, WithoutRowsOrEmptyElementShowsTheHeadingAloneWideAndAnEmptyCardOnAPhone) {
    Host wide({});
    wide.show(900);
    auto* heading = wide.window.findChild<TableHeading*>();
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->isVisible());
    EXPECT_TRUE(wide.table->tableView()->isVisible());
    EXPECT_EQ(wide.table->tableView()->model()->rowCount(), 0);

    Host phone({});
    phone.show(400);
    auto* card = phone.window.findChild<AppCard*>();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    // The heading exists on the phone too but is hidden, so its visibility is checked and not its
    // presence.
    EXPECT_FALSE(phone.window.findChild<TableHeading*>()->isVisible());
    EXPECT_FALSE(phone.table->tableView()->isVisible());
    EXPECT_EQ(phone.table->stackedBlockCount(), 0);
}

// Rows alone are not enough: without columns a card would have no content, so even the surrounding
// card stays hidden.
TEST(AppTableTest, OnAPhoneWithoutColumnsShowsNothing) {
    Host host(someEntries(), {}, nullptr, {});
    host.show(400);
    EXPECT_FALSE(host.window.findChild<AppCard*>()->isVisible());
    EXPECT_EQ(host.table->stackedBlockCount(), 0);
}

TEST(AppTableTest, TappingARowCallsTheActionWithThatRowInBothModes) {
    std::vector<QString> tapped;
    Host host(someEntries(), [&](const Entry& e) { tapped.push_back(e.name); });
    host.show(900);
    // The cursor is set on the viewport, since that is the widget the pointer is over.
    EXPECT_EQ(host.table->tableView()->viewport()->cursor().shape(), Qt::PointingHandCursor);
    clickRow(*host.table, 2);
    EXPECT_EQ(tapped, std::vector<QString>{"Cedar Mills"});

    // The same host is narrowed, so the action has to be carried over to the cards. Block 1 is
    // Baobab Foods, and comparing the full list also shows that no tap was counted twice.
    host.resize(500);
    const auto blocks = visibleBlocks(host.window);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_TRUE(blocks[1]->isTappable());
    QTest::mouseClick(blocks[1], Qt::LeftButton, {}, blocks[1]->rect().center());
    EXPECT_EQ(tapped, (std::vector<QString>{"Cedar Mills", "Baobab Foods"}));
}

// From the keyboard a table is one Tab stop (its row buttons included) whose rows the
// arrows walk; Return and space open the current row and the copy keys copy it.
TEST(AppTableTest, TheKeyboardWalksOpensAndCopiesTheRows) {
    std::vector<QString> opened;
    std::vector<Col<Entry>> columns = entryColumns();
    // A fourth column without a label that holds a real button, so that the focus chain contains
    // widgets inside the rows.
    columns.push_back({.label = "", .cell = [](const Entry&) { return cellWidget([] { return new QPushButton("Edit"); }); }});
    Host host(someEntries(), [&](const Entry& e) { opened.push_back(e.name); }, nullptr, std::move(columns));
    auto* before = new QPushButton("Before");
    auto* after = new QPushButton("After");
    // The table was made first by the host, so "Before" has to be put above it by position; adding
    // it would place it below.
    static_cast<QVBoxLayout*>(host.window.layout())->insertWidget(0, before);
    host.window.layout()->addWidget(after);
    host.show(1000);
    // Key focus is given only within the active window, so without this the focus checks would
    // fail for reasons outside the table.
    QApplication::setActiveWindow(&host.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));

    // The rows' buttons stand between "After" and the table in the focus chain, but are no stops.
    QTableView* rows = host.table->tableView();
    after->setFocus(Qt::TabFocusReason);
    QTest::keyClick(after, Qt::Key_Tab);
    ASSERT_TRUE(rows->hasFocus());
    // Arriving by Tab makes the first row current, so the arrows and Return have a row to work on
    // straight away.
    EXPECT_EQ(rows->currentIndex().row(), 0);
    // The third Down stays on row 2: the arrows stop at the ends and do not wrap round. Up then
    // leads to row 1, which the next keys act on.
    for (const auto& [key, row] : {std::pair{Qt::Key_Down, 1}, std::pair{Qt::Key_Down, 2}, std::pair{Qt::Key_Down, 2},
                                   std::pair{Qt::Key_Up, 1}}) {
        QTest::keyClick(rows, key);
        EXPECT_EQ(rows->currentIndex().row(), row);
    }
    QTest::keyClick(rows, Qt::Key_Return);
    QTest::keyClick(rows, Qt::Key_Space);
    EXPECT_EQ(opened, (std::vector<QString>{"Baobab Foods", "Baobab Foods"}));

    QTest::keyClick(rows, Qt::Key_C, Qt::ControlModifier);
    // The cells are joined by tabs and the copy holds what is shown, so "sent" reads "Unpaid". The
    // button column adds an empty field, hence the tab at the end.
    EXPECT_EQ(QApplication::clipboard()->text(), "Baobab Foods\t7.00\tUnpaid\t");

    // One Tab leaves the whole table, without stopping at the Edit buttons of the rows.
    QTest::keyClick(rows, Qt::Key_Tab);
    EXPECT_TRUE(before->hasFocus());
    QTest::keyClick(before, Qt::Key_Backtab);
    EXPECT_TRUE(rows->hasFocus());
}

// Whether the block shows the indigo ring of a row reached from the keyboard.
bool showsRowFocus(QWidget* block) {
    const QImage picture = pictureOf(block);
    const QColor edge = picture.pixelColor(2, picture.height() / 2);
    // Compares the channels and not an exact colour. A pixel of 80, 70, 230 leads by 150 and 160
    // and counts as the ring; a white or grey one leads by 0 and does not.
    return edge.blue() - edge.red() > 80 && edge.blue() - edge.green() > 80;
}

// On a phone each card is a Tab stop where the table stands (though made after the
// controls around it), with its row's buttons after it; Return, Enter or space opens
// it, and it wears the ring of the wide table's rows. A click opens a card as before
// and takes no focus.
TEST(AppTableTest, OnAPhoneTabReachesEachCardAndReturnOpensIt) {
    std::vector<QString> opened;
    std::vector<Col<Entry>> columns = entryColumns();
    columns.push_back({.label = "", .cell = [](const Entry&) { return cellWidget([] { return new QPushButton("Edit"); }); }});
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QPushButton("Before");
    layout->addWidget(before);
    layout->addWidget(new AppTable<Entry>(std::move(columns), someEntries(),
                                          [&](const Entry& e) { opened.push_back(e.name); }));
    auto* after = new QPushButton("After");
    layout->addWidget(after);
    // Starts wide on purpose: the cards are then made only at the narrowing, later than "After".
    // Qt's focus order follows creation, so the table has to move them to their place.
    window.resize(1000, 600);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.resize(500, 600);
    QApplication::processEvents();
    const auto blocks = visibleBlocks(window);
    ASSERT_EQ(blocks.size(), 3u);
    auto editOf = [&](int row) { return blocks[row]->findChild<QPushButton*>(); };

    before->setFocus(Qt::TabFocusReason);
    for (QWidget* reached : {static_cast<QWidget*>(blocks[0]), static_cast<QWidget*>(editOf(0)),
                             static_cast<QWidget*>(blocks[1]), static_cast<QWidget*>(editOf(1)),
                             static_cast<QWidget*>(blocks[2]), static_cast<QWidget*>(editOf(2)),
                             static_cast<QWidget*>(after)}) {
        // The key goes to whichever widget has the focus, so each stop is reached from the one
        // before and a wrong stop shows at its own step.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), reached);
    }
    // Goes back over the last Edit button to its card, so the keys below act on row 2.
    QTest::keyClick(after, Qt::Key_Backtab);
    QTest::keyClick(editOf(2), Qt::Key_Backtab);
    ASSERT_TRUE(blocks[2]->hasFocus());
    QTest::keyClick(blocks[2], Qt::Key_Return);
    // The Enter key of the number pad is a key of its own in Qt and carries the keypad modifier,
    // so it needs a check beside Return.
    QTest::keyClick(blocks[2], Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(blocks[2], Qt::Key_Space);
    QTest::keyClick(blocks[2], Qt::Key_Return, Qt::ShiftModifier);
    // Four keys were pressed but three openings are expected: Return with Shift held opens
    // nothing.
    EXPECT_EQ(opened, std::vector<QString>(3, "Cedar Mills"));

    EXPECT_TRUE(showsRowFocus(blocks[2]));
    EXPECT_FALSE(showsRowFocus(blocks[1]));
    for (const FocusRing* ring : window.findChildren<FocusRing*>())
        EXPECT_FALSE(ring->isVisible()) << "a second ring around the card";

    QTest::mouseClick(blocks[0], Qt::LeftButton, {}, blocks[0]->rect().center());
    EXPECT_EQ(opened.back(), "Acme Traders");
    // Row 0 was opened by the mouse, yet the focus is still on card 2, where the keyboard left it.
    EXPECT_TRUE(blocks[2]->hasFocus());
}

// A card opened from the keyboard whose action reloads the rows keeps the focus on
// the card of that row, not somewhere else on the page.
TEST(AppTableTest, TheFocusedCardSurvivesAReload) {
    // The action needs the host that is still being constructed, so it goes through a pointer that
    // is set right afterwards, before any key can run the action.
    Host* hostRef = nullptr;
    Host host(someEntries(), [&](const Entry&) { hostRef->table->setRows(someEntries()); });
    hostRef = &host;
    // Gives the focus somewhere else to go, so that losing the card would show.
    host.window.layout()->addWidget(new QPushButton("After"));
    host.show(500);
    QApplication::setActiveWindow(&host.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
    StackedBlock* second = visibleBlocks(host.window)[1];
    second->setFocus(Qt::TabFocusReason);
    QTest::keyClick(second, Qt::Key_Return);
    QApplication::processEvents();
    const auto blocks = visibleBlocks(host.window);
    ASSERT_EQ(blocks.size(), 3u);
    // The old pointer is only compared, never followed, since its card has been replaced by the
    // reload.
    EXPECT_NE(blocks[1], second); // built anew
    EXPECT_TRUE(blocks[1]->hasFocus());
}

TEST(AppTableTest, ATapThatReloadsTheRowsIsSafe) {
    Host* hostRef = nullptr;
    std::vector<QString> tapped;
    Host host(someEntries(), [&](const Entry& e) {
        // The name is taken before the reload, and `e` is not used after it, as setRows replaces
        // the rows the action was called for.
        tapped.push_back(e.name);
        hostRef->table->setRows({{"Fresh", "1.00", "draft"}});
    });
    hostRef = &host;
    host.show(500);
    auto blocks = visibleBlocks(host.window);
    ASSERT_EQ(blocks.size(), 3u);
    // The action replaces all cards while the clicked one is still handling its mouse event, so
    // the table must not destroy that card beneath its own handler.
    QTest::mouseClick(blocks[2], Qt::LeftButton, {}, blocks[2]->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(tapped, std::vector<QString>{"Cedar Mills"});
    EXPECT_EQ(host.table->stackedBlockCount(), 1);

    // The wide form takes over the single new row. Its click reloads as well, this time from
    // within the view.
    host.resize(900);
    clickRow(*host.table, 0);
    EXPECT_EQ(tapped, (std::vector<QString>{"Cedar Mills", "Fresh"}));
}

TEST(AppTableTest, WithoutAnActionNothingIsTappable) {
    Host host(someEntries());
    host.show(900);
    // A hand cursor would promise an action that the rows do not have.
    EXPECT_NE(host.table->tableView()->viewport()->cursor().shape(), Qt::PointingHandCursor);
    clickRow(*host.table, 1); // nothing to call, nothing breaks
    host.resize(500);
    for (StackedBlock* block : visibleBlocks(host.window)) {
        EXPECT_FALSE(block->isTappable());
        EXPECT_NE(block->cursor().shape(), Qt::PointingHandCursor);
    }
}

TEST(AppTableTest, HeadingShowsUpperCaseLabelsAndRightColumnsStandRight) {
    Host host(someEntries());
    host.show(900);
    const QAbstractItemModel* model = host.table->tableView()->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "CUSTOMER");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "AMOUNT");
    // The alignment is stored in the variant as Qt::Alignment; asking for an int or another type
    // could yield an empty value and fail the check.
    EXPECT_TRUE(model->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
                Qt::AlignRight);
    EXPECT_TRUE(model->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
                Qt::AlignLeft);

    // What is painted: the left column's text starts at its padding, the right column's
    // text ends at its padding, both in the heading and in the line below it.
    QTableView* view = host.table->tableView();
    const QImage lines = pictureOf(view->viewport());
    const QImage heading = pictureOf(host.window.findChild<TableHeading*>());
    const QRect left = cellRect(*host.table, 0, 0);
    const QRect right = cellRect(*host.table, 0, 1);
    // The heading and the lines share the same column edges, so the rectangles taken from row 0
    // serve both pictures; only the height of the middle differs.
    for (const QImage* image : {&lines, &heading}) {
        const int middle = image == &lines ? left.center().y() : heading.height() / 2;
        // The band of 12 pixels about the middle keeps the borders of the row and the heading out
        // of the search for text.
        const auto leftInk = inkSpan(*image, QRect(left.left(), middle - 6, left.width(), 12));
        const auto rightInk = inkSpan(*image, QRect(right.left(), middle - 6, right.width(), 12));
        ASSERT_TRUE(leftInk && rightInk);
        // The padding is 16 on either side. The tolerance of 2 is for the small gap a letter has
        // beside its ink.
        EXPECT_NEAR(leftInk->first, left.left() + 16, 2);
        EXPECT_NEAR(rightInk->second, right.right() - 16, 2);
        EXPECT_GT(rightInk->first, right.center().x()); // short text, pushed to the right
    }
}

TEST(AppTableTest, ColumnsShareTheWidthByFlexAndFollowResizes) {
    Host host(someEntries());
    host.show(900);
    QTableView* view = host.table->tableView();
    // The first width is the one already shown; the second makes the columns grow and shows that
    // they are shared out anew.
    for (const int width : {900, 1300}) {
        host.resize(width);
        const int total = view->viewport()->width();
        EXPECT_EQ(view->columnWidth(0) + view->columnWidth(1) + view->columnWidth(2), total) << width;
        // For a viewport of 850 the shares are 425, 283 and 142. Rounding can move an edge by one
        // pixel, but the sum must match exactly, or a gap or a scroll bar would appear.
        EXPECT_NEAR(view->columnWidth(0), total / 2, 1) << width;
        EXPECT_NEAR(view->columnWidth(1), total / 3, 1) << width;
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    }
}

// Chips and figures keep the room they need and no more while a name would be cut.
TEST(AppTableTest, FreeTextThatWouldBeCutTakesTheRoomTheWholeColumnsDoNotNeed) {
    const QString name = "Riverside Primary School Trust";
    std::vector<Col<Entry>> columns = entryColumns();
    // The weights are now 3, 2 and 5, so by weight alone the name would get three tenths and the
    // chip half of the width.
    columns[2].flex = 5;
    Host host({{name, "12.50", "paid"}, {"Baobab Foods", "7.00", "sent"}}, {}, nullptr, std::move(columns));
    host.show(640);
    QTableView* view = host.table->tableView();
    ASSERT_TRUE(view->isVisible());
    const int total = view->viewport()->width();
    // Measured in bold, as the name column is drawn bold; the plain font would come out too
    // narrow.
    const int nameWidth = QFontMetrics(CellLabel::textFont(view->font(), true)).horizontalAdvance(name);
    // Guards the test itself: if the name fitted its plain share, the checks below would pass
    // without any room having moved.
    ASSERT_GT(nameWidth, total * 3 / 10); // its share by weight would cut it
    EXPECT_GE(view->columnWidth(0), nameWidth);
    EXPECT_EQ(view->columnWidth(0) + view->columnWidth(1) + view->columnWidth(2), total);
    EXPECT_LT(view->columnWidth(2), total / 4); // not the half its weight would give it
}

// With weights of 1 and 12 in a window of 700, the first column would get little more than 50
// pixels. "Opening balance" is free text that could be cut there; only the `whole` option makes
// the column hold its width.
TEST(AppTableTest, AFixedTextMarkedWholeHoldsItsNarrowColumnOpen) {
    const QString label = "Opening balance";
    std::vector<Col<Entry>> columns{
        {.label = "Date", .cell = [](const Entry& e) { return cellText(e.name, {.bold = true, .whole = true}); }, .flex = 1},
        {.label = "Description", .cell = [](const Entry& e) { return cellText(e.amount); }, .flex = 12},
    };
    Host host({{label, "Rent for the month of December", ""}}, {}, nullptr, std::move(columns));
    host.show(700);
    QTableView* view = host.table->tableView();
    const QFont bold = CellLabel::textFont(view->font(), true);
    EXPECT_GE(view->columnWidth(0), QFontMetrics(bold).horizontalAdvance(label));
}

TEST(AppTableTest, SetRowsReplacesTheContentInTheSameView) {
    Host host(someEntries());
    host.show(900);
    QTableView* view = host.table->tableView();
    host.table->setRows({{"Zebra Co", "1.00", "draft"}});
    // The view is kept across reloads, so a pointer from tableView() stays good and the scroll
    // position and focus have something to live on in.
    EXPECT_EQ(host.table->tableView(), view);
    ASSERT_EQ(view->model()->rowCount(), 1);
    EXPECT_EQ(view->model()->index(0, 0).data().toString(), "Zebra Co");
    // The model gives a chip's label as its text, so "draft" reads "Draft" here too.
    EXPECT_EQ(view->model()->index(0, 2).data().toString(), "Draft");

    host.resize(500);
    // Loads again while the cards are showing, so the one card of "Zebra Co" must give way to
    // three.
    host.table->setRows(someEntries());
    QApplication::processEvents();
    EXPECT_EQ(host.table->stackedBlockCount(), 3);
    EXPECT_EQ(visibleBlocks(host.window).size(), 3u);
}

TEST(AppTableTest, PhoneBlockHeadsWithTheFirstCellAndLinesUpTheRest) {
    bool buttonPressed = false;
    std::vector<Col<Entry>> columns = entryColumns();
    // A button in a column without a label checks two things at once: where such a cell stands in
    // the card, and who gets its click.
    columns.push_back({.label = "",
                       .cell =
                           [&](const Entry&) {
                               return cellWidget([&] {
                                   auto* button = new QPushButton("Edit");
                                   QObject::connect(button, &QPushButton::clicked,
                                                    [&] { buttonPressed = true; });
                                   return button;
                               });
                           },
                       .flex = 1});
    int taps = 0;
    Host host(
        {someEntries()[0]}, [&](const Entry&) { ++taps; }, nullptr, columns);
    host.show(400);
    const auto blocks = visibleBlocks(host.window);
    ASSERT_EQ(blocks.size(), 1u);
    StackedBlock* block = blocks[0];

    // Finds a cell by its text and gives null if there is none, so the results are checked before
    // use.
    auto cellNamed = [&](const QString& text) -> CellLabel* {
        for (CellLabel* label : block->findChildren<CellLabel*>())
            if (label->text() == text)
                return label;
        return nullptr;
    };
    CellLabel* head = cellNamed("Acme Traders");
    CellLabel* amount = cellNamed("12.50");
    ASSERT_TRUE(head && amount);
    QLabel* amountLabel = nullptr;
    // In a card the label keeps its own spelling, "Amount"; the upper case belongs to the heading
    // of the wide form.
    for (QLabel* label : block->findChildren<QLabel*>())
        if (label->text() == "Amount")
            amountLabel = label;
    ASSERT_NE(amountLabel, nullptr);
    auto* chip = block->findChild<StatusChip*>();
    auto* button = block->findChild<QPushButton*>();
    ASSERT_TRUE(chip && button);

    for (const auto& [cell, bold] :
         {std::pair{head, true}, std::pair{amount, false}}) { // room for every letter
        const QFontMetrics metrics(CellLabel::textFont(cell->font(), bold));
        // elidedText returns the text unchanged only if it fits the given width, so equality means
        // that nothing is cut.
        EXPECT_EQ(metrics.elidedText(cell->text(), Qt::ElideRight, cell->width()), cell->text());
    }
    // x() is relative to the parent, so these comparisons hold only while the cells and labels of
    // a card have the same parent. The button is measured with mapTo, which does not depend on
    // that.
    EXPECT_EQ(head->x(), amountLabel->x());
    EXPECT_LT(head->geometry().bottom(), amountLabel->y());
    // Labels have one fixed width, so that the values of all lines begin at the same place however
    // long a label is.
    EXPECT_EQ(amountLabel->width(), 104);
    EXPECT_EQ(amount->x(), amountLabel->x() + 104); // after the label, at its start
    EXPECT_EQ(chip->x(), amountLabel->x() + 104);
    EXPECT_EQ(chip->look().label, "Paid");
    EXPECT_EQ(button->mapTo(block, QPoint(button->width(), 0)).x(),
              block->width() - 16); // no label: at the end
    const int amountLine = amount->mapTo(block, QPoint()).y();
    const int chipLine = chip->mapTo(block, QPoint()).y();
    // The distance between two tops less the height of the first line leaves the gap: with a label
    // 20 high, tops at 60 and 86 leave 6.
    EXPECT_EQ(chipLine - amountLine - amountLabel->height(), 6) << "lines 6 apart";

    // The button lies on a card that can be tapped, so it has to keep the click to itself, or
    // pressing Edit would open the row as well.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(buttonPressed);
    EXPECT_EQ(taps, 0); // the row's button is not a tap on the row
}

TEST(AppTableTest, RowWidgetsAreBuiltOnlyForRowsInView) {
    int built = 0;
    std::vector<Col<Entry>> columns = entryColumns();
    columns.push_back({.label = "", .cell = [&](const Entry&) {
                           return cellWidget(
                               [&] {
                                   ++built;
                                   return new QPushButton("Open");
                               },
                               true);
                       }});
    Host host(std::vector<Entry>(300, someEntries()[0]), {}, nullptr, columns);
    host.show(900, 400);
    QTableView* view = host.table->tableView();
    const QAbstractItemModel* model = view->model();
    // Column 3 is the button column; row 0 is in view and has its widget, row 250 is far below and
    // has none.
    EXPECT_NE(view->indexWidget(model->index(0, 3)), nullptr);
    EXPECT_EQ(view->indexWidget(model->index(250, 3)), nullptr);
    // Rows are 48 high, so a window of 400 shows eight or so. The limit leaves some slack for rows
    // made ahead, but is far from 300.
    EXPECT_LT(built, 20);

    view->scrollTo(model->index(250, 3));
    QApplication::processEvents();
    // The view holds a widget that fills the cell, with the button inside it; that is why the
    // button is searched for and not expected directly.
    QWidget* holder = view->indexWidget(model->index(250, 3));
    ASSERT_NE(holder, nullptr);
    auto* button = holder->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    // A right-aligned widget ends at the cell's padding.
    EXPECT_EQ(button->mapTo(holder, QPoint(button->width(), 0)).x(), holder->width() - 16);
    // The jump passes over some 240 rows without building their buttons; only those around row 250
    // are added.
    EXPECT_LT(built, 40);
}

// Rows with a button each, on a scrolling page of `width`.
struct RowsOnAPage {
    // The table starts without rows. They come through load() after the page is on screen, when
    // the table can tell which part of it is in view.
    explicit RowsOnAPage(int width) {
        std::vector<Col<Entry>> columns = entryColumns();
        columns.push_back(
            {.label = "", .cell = [](const Entry&) { return cellWidget([] { return new QPushButton("Open"); }); }});
        QVBoxLayout* column = scrollingColumn(&window);
        column->addWidget(new QLabel("Invoices"));
        table = new AppTable<Entry>(std::move(columns), {}, [](const Entry&) {});
        column->addWidget(table);
        window.resize(width, 600);
        // QTableView is a QAbstractScrollArea but not a QScrollArea, so this finds the page and
        // not the inside of the table.
        page = window.findChild<QScrollArea*>();
    }

    void show() {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }

    void load(int rows) {
        table->setRows(std::vector<Entry>(rows, someEntries()[0]));
        settle();
    }

    // One round of events can queue work for the next, such as a layout after new cards, so
    // several rounds are run before anything is read.
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    QWidget window;
    AppTable<Entry>* table = nullptr;
    QScrollArea* page = nullptr;
};

// On a phone the cards of the rows in view are made, and a screen's height more below
// them; more follow as the page scrolls, and Tab goes on from card to card past them.
TEST(AppTableTest, OnAPhoneCardsAreMadeAsThePageNearsThem) {
    RowsOnAPage phone(390);
    phone.show();
    phone.load(300);
    ASSERT_TRUE(phone.table->isStacked());
    const int made = phone.table->stackedBlockCount();
    // Far below 300: making every card at once is what this test is there to rule out.
    EXPECT_LT(made, 60);
    QWidget* viewport = phone.page->viewport();
    // The last card made must start below the view, so that a short scroll finds cards waiting and
    // no blank space.
    StackedBlock* last = visibleBlocks(phone.window).back();
    EXPECT_GT(last->mapTo(viewport, QPoint()).y(), viewport->height()) << "cards wait below the view";

    QScrollBar* bar = phone.page->verticalScrollBar();
    bar->setValue(bar->maximum());
    phone.settle();
    EXPECT_GT(phone.table->stackedBlockCount(), made);
    // New cards can lengthen the page and move its maximum, so the bottom is sought again each
    // time until all 300 are made. The limit of 100 rounds ends the loop if they stop coming.
    for (int i = 0; i < 100 && phone.table->stackedBlockCount() < 300; ++i) {
        bar->setValue(bar->maximum());
        phone.settle();
    }
    EXPECT_EQ(phone.table->stackedBlockCount(), 300);
    bar->setValue(bar->maximum() / 2);
    // Read back from the bar, which is what the page really shows, and compared after the reload.
    const int scrolledTo = bar->value();
    phone.load(300);
    EXPECT_EQ(bar->value(), scrolledTo) << "a reload keeps the page where it was scrolled to";

    // A second page with only its first batch of cards, since on the one above all have been made
    // by now.
    RowsOnAPage tabbed(390);
    tabbed.show();
    tabbed.load(300);
    QApplication::setActiveWindow(&tabbed.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tabbed.window));
    const int madeFirst = tabbed.table->stackedBlockCount();
    auto blocks = visibleBlocks(tabbed.window);
    blocks.front()->setFocus(Qt::TabFocusReason);
    // Goes 20 cards past the first batch, so Tab has to bring new ones into being; if it did not,
    // the focus would leave the table at the last card made.
    for (int card = 1; card < madeFirst + 20; ++card) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // to the card's button
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        tabbed.settle();
        // Fetched again on every pass, because cards are added while the focus moves down.
        blocks = visibleBlocks(tabbed.window);
        ASSERT_LT(card, static_cast<int>(blocks.size()));
        ASSERT_TRUE(blocks[card]->hasFocus()) << card;
    }
}

TEST(AppTableTest, FitToRowsMakesTheTableAsTallAsItsRows) {
    Host host(someEntries());
    host.table->setFitToRows(true);
    // The window is much taller than the rows need, so a table that simply fills its space would
    // fail the checks.
    host.show(900, 800);
    QTableView* view = host.table->tableView();
    // Three rows of 48 make 144, and the whole table with its heading must stay below 204 in a
    // window of 800.
    EXPECT_EQ(view->height(), 3 * 48);
    EXPECT_LT(host.table->height(), 3 * 48 + 60); // heading, no room left over

    host.table->setRows(std::vector<Entry>(12, someEntries()[1]));
    QApplication::processEvents();
    // Twelve rows make 576, which still fits into the window; the view must grow with the rows and
    // not begin to scroll.
    EXPECT_EQ(view->height(), 12 * 48);
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
}

TEST(AppTableTest, ALongListScrollsInsideTheTableByDefault) {
    // Sixty rows of 48 need 2880 pixels, far more than the window of 500, so the view has to
    // scroll.
    Host host(std::vector<Entry>(60, someEntries()[2]));
    host.show(900, 500);
    QTableView* view = host.table->tableView();
    EXPECT_LT(host.table->height(), 500);
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
}

TEST(AppTableTest, AHundredThousandRowsBuildNoWidgetsAndOnlyTheCellsInView) {
    int cellsBuilt = 0;
    int highestRow = -1;
    std::vector<Col<int>> columns;
    for (const char* label : {"Date", "Account", "Debit", "Credit"})
        columns.push_back({.label = label,
                           .cell =
                               [&](const int& row) {
                                   ++cellsBuilt;
                                   // Each row's value is its own index, so the highest value seen
                                   // tells how far down the table has asked for cells.
                                   highestRow = std::max(highestRow, row);
                                   return cellText(QString::number(row));
                               },
                           .flex = 1});
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Starts with three rows to learn how many widgets the table needs for itself; the count must
    // be the same with the full ledger.
    auto* table = new AppTable<int>(columns, {1, 2, 3});
    layout->addWidget(table);
    window.resize(1100, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    const auto widgetsForThreeRows = window.findChildren<QWidget*>().size();

    std::vector<int> ledger(100000);
    std::iota(ledger.begin(), ledger.end(), 0);
    // Set back to zero so that the cells of the first three rows do not count towards the limit.
    cellsBuilt = 0;
    table->setRows(std::move(ledger));
    QApplication::processEvents();
    EXPECT_EQ(window.findChildren<QWidget*>().size(), widgetsForThreeRows);
    // A window of 700 shows about 14 rows of four cells. The limit of 400 leaves room for a cell
    // being asked for several times, to measure and to paint it.
    EXPECT_LT(cellsBuilt, 4 * 100); // a screenful, not the ledger
    EXPECT_LT(highestRow, 100);

    QTableView* view = table->tableView();
    view->scrollToBottom();
    QApplication::processEvents();
    // Only now may the last row have been asked for, and reaching it must not have added a widget
    // either.
    EXPECT_EQ(highestRow, 99999);
    EXPECT_EQ(view->model()->index(99999, 1).data().toString(), "99999");
    EXPECT_EQ(window.findChildren<QWidget*>().size(), widgetsForThreeRows);
}

} // namespace

namespace {

// A table whose rows hold a "Count" and a "History" button, as a stock list does.
struct ButtonRows {
    ButtonRows() {
        std::vector<Col<Entry>> columns = entryColumns();
        // The entry is copied into the inner function, because the buttons are built and pressed
        // later than the cell is asked for. `this` is captured as well, so the object has to stay
        // where it was constructed.
        columns.push_back({.label = "", .cell = [this](const Entry& e) {
                               return cellWidget([this, e] {
                                   auto* buttons = new QWidget;
                                   auto* row = new QHBoxLayout(buttons);
                                   for (const QString name : {"Count", "History"}) {
                                       auto* button = new QPushButton(name);
                                       QObject::connect(button, &QPushButton::clicked, [this, e, name] {
                                           pressed.push_back(name + " " + e.name);
                                       });
                                       row->addWidget(button);
                                   }
                                   return buttons;
                               });
                           }});
        // The first nullptr is the row action: without one, Return has nothing to open and falls
        // to the buttons of the row.
        host.emplace(someEntries(), nullptr, nullptr, std::move(columns));
        host->show(1000);
        QApplication::setActiveWindow(&host->window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&host->window));
        rows = host->table->tableView();
        rows->setFocus(Qt::TabFocusReason);
    }

    // Declared before the host and so destroyed after it: the buttons write into this list and
    // must not outlive it.
    std::vector<QString> pressed;
    // Optional because the columns have to be put together before the host can be constructed from
    // them.
    std::optional<Host> host;
    QTableView* rows = nullptr;
};

} // namespace

// Rows that do not open themselves are worked from the keyboard through their buttons:
// Return or space presses the first, the menu key or Shift+F10 offers them all.
TEST(AppTableTest, TheKeyboardPressesARowsButtons) {
    ButtonRows table;
    // Setting the focus made row 0 current, so one Down leads to Baobab Foods.
    QTest::keyClick(table.rows, Qt::Key_Down);
    QTest::keyClick(table.rows, Qt::Key_Return);
    QTest::keyClick(table.rows, Qt::Key_Space);
    EXPECT_EQ(table.pressed, (std::vector<QString>{"Count Baobab Foods", "Count Baobab Foods"}));

    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
                                         std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        // Emptied for each key, so that each round shows what its own menu pressed.
        table.pressed.clear();
        QTest::keyClick(table.rows, key, modifiers);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QStringList offered;
        for (const QAction* action : menu->actions())
            offered.append(action->text());
        EXPECT_EQ(offered, (QStringList{"Count", "History"}));
        // The menu opens with its first action current, so one Down goes on to "History". Return
        // alone would press "Count".
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(table.pressed, std::vector<QString>{"History Baobab Foods"});
        // The menu must be gone before the next round; an open popup would take the keys meant for
        // the table.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

// A button that removes or reverses is offered by the menu only: Return alone on the
// row presses nothing.
TEST(AppTableTest, ReturnLeavesARowsDangerousButtonToTheMenu) {
    std::vector<QString> cancelled;
    std::vector<Col<Entry>> columns = entryColumns();
    columns.push_back({.label = "", .cell = [&cancelled](const Entry& e) {
                           return cellWidget([&cancelled, e] {
                               auto* cancel = new QPushButton("Cancel");
                               // This property is what sets the button apart for the table; its
                               // text plays no part in the test.
                               cancel->setProperty("danger", true);
                               QObject::connect(cancel, &QPushButton::clicked, [&cancelled, e] { cancelled.push_back(e.name); });
                               return cancel;
                           });
                       }});
    Host host(someEntries(), nullptr, nullptr, std::move(columns));
    host.show(1000);
    QApplication::setActiveWindow(&host.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
    QTableView* rows = host.table->tableView();
    rows->setFocus(Qt::TabFocusReason);
    // Cancel is the first and only button of the row, so an ordinary button in its place would
    // have been pressed here.
    QTest::keyClick(rows, Qt::Key_Return);
    EXPECT_TRUE(cancelled.empty());
    QTest::keyClick(rows, Qt::Key_Menu);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // Opening the menu and confirming its entry takes two deliberate keys, which is enough to let
    // the button through.
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(cancelled, std::vector<QString>{"Acme Traders"});
}

// A reload (a tick that rebuilds the rows, rows that arrive from elsewhere) keeps the
// current row on the same record; a record gone leaves the current row where it was.
TEST(AppTableTest, TheCurrentRowSurvivesAReload) {
    ButtonRows table;
    QTest::keyClick(table.rows, Qt::Key_Down);
    QTest::keyClick(table.rows, Qt::Key_Down);
    ASSERT_EQ(table.rows->currentIndex().row(), 2);

    table.host->table->setRows(someEntries());
    // someEntries() builds new objects, so the row cannot have been recognised by its address.
    EXPECT_EQ(table.rows->currentIndex().row(), 2);
    std::vector<Entry> added = someEntries();
    added.insert(added.begin(), {"Aloe Supplies", "1.00", "draft"});
    table.host->table->setRows(added);
    // One row was put in front, so Cedar Mills has moved from 2 to 3 and the current row with it.
    // Keeping the number would have landed on Baobab Foods.
    EXPECT_EQ(table.rows->currentIndex().row(), 3);
    QTest::keyClick(table.rows, Qt::Key_Up);
    QTest::keyClick(table.rows, Qt::Key_Return);
    EXPECT_EQ(table.pressed, std::vector<QString>{"Count Baobab Foods"});

    // Up had made Baobab Foods current, in row 2. It is gone from the new list, which has only
    // rows 0 and 1, so the current row falls back to the last one.
    table.host->table->setRows({added[0], added[1]});
    EXPECT_EQ(table.rows->currentIndex().row(), 1);
}

namespace {

// The number in the name comes from `from`, not from the position: a count of 2 from 9 gives
// "Customer 009" and "Customer 010". Lists with different starts therefore share the records where
// they overlap.
std::vector<Entry> manyEntries(int count, int from = 0) {
    std::vector<Entry> entries;
    for (int i = from; i < from + count; ++i)
        entries.push_back({QString("Customer %1").arg(i, 3, 10, QChar('0')), "1.00", "sent"});
    return entries;
}

// A fitted table in a scrolling page, the pointer resting on one of its rows.
struct PointedPage {
    PointedPage(std::vector<Entry> entries, int pageHeight) {
        auto* scroll = new QScrollArea(&window);
        scroll->setWidgetResizable(true);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->addWidget(new QLabel("Customers"));
        table = new AppTable<Entry>(entryColumns(), std::move(entries), [this](const Entry& e) { opened.push_back(e.name); });
        // The table takes its full height, so the page scrolls and not the table; a reload can
        // then keep a row in place only by moving the page.
        table->setFitToRows(true);
        column->addWidget(table);
        // Takes up the height left over on a tall page, so that the rows stay at the top and are
        // not spread out.
        column->addStretch(1);
        scroll->setWidget(content);
        (new QVBoxLayout(&window))->addWidget(scroll);
        page = scroll;
        window.resize(1000, pageHeight);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
    }

    QPoint pointAt(int row) { return cellRect(*table, row, 0).center(); }
    QString nameAt(QPoint point) {
        // rowAt gives -1 where there is no row; that becomes an empty name, which callers can tell
        // from a real one.
        const int row = table->tableView()->rowAt(point.y());
        return row < 0 ? QString() : table->rows()[static_cast<std::size_t>(row)].name;
    }
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    QWidget window;
    QScrollArea* page = nullptr;
    AppTable<Entry>* table = nullptr;
    std::vector<QString> opened;
};

} // namespace

// Rows added above the one under the pointer scroll the page so that the pointed row
// stays where it stood, and the click opens it.
TEST(AppTableTest, AReloadLeavesThePointedRowUnderThePointer) {
    // Begins with customers 010 to 049. The reload below brings 005 to 049, so five rows come in
    // above all the others.
    PointedPage screen(manyEntries(40, 10), 500);
    screen.page->verticalScrollBar()->setValue(600);
    PointedPage::settle();
    // The pointer stands still on the screen while the table under it moves.
    QWidget* viewport = screen.table->tableView()->viewport();
    // A fixed point of the page, worked out anew on each call, because its place within the table
    // changes as the page scrolls.
    auto pointer = [&] { return viewport->mapFrom(screen.page->viewport(), QPoint(100, 250)); };
    QTest::mouseMove(viewport, pointer());
    const QString pointed = screen.nameAt(pointer());
    ASSERT_FALSE(pointed.isEmpty());

    screen.table->setRows(manyEntries(45, 5));
    PointedPage::settle();
    // Five rows of 48 are 240, so the page moves from 600 to 840, just as far as the rows were
    // pushed down.
    EXPECT_EQ(screen.page->verticalScrollBar()->value(), 600 + 5 * TableRowsView::rowHeight);
    EXPECT_EQ(screen.nameAt(pointer()).toStdString(), pointed.toStdString());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pointer());
    EXPECT_EQ(screen.opened, std::vector<QString>{pointed});
}

// With no room to scroll, the rows shift; a click made before the pointer moves still
// opens the row it was aimed at, and one after the pointer moved opens what it is on.
TEST(AppTableTest, AClickRightAfterAReloadOpensTheRowItWasAimedAt) {
    // Three or four rows fit easily into 600, so the page has no scroll range to make up for an
    // added row.
    PointedPage screen(someEntries(), 600);
    QWidget* viewport = screen.table->tableView()->viewport();
    const QPoint pointer = screen.pointAt(1);
    QTest::mouseMove(viewport, pointer);
    std::vector<Entry> added = someEntries();
    // Goes in at row 1, under the pointer, and pushes Baobab Foods down to row 2.
    added.insert(added.begin() + 1, {"Offline Buyer", "1.00", "draft"});
    screen.table->setRows(added);
    PointedPage::settle();
    ASSERT_EQ(screen.nameAt(pointer).toStdString(), "Offline Buyer");
    // No mouse move has come since the reload, so the user cannot have aimed at the new row yet,
    // and the click counts for Baobab Foods.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pointer);
    EXPECT_EQ(screen.opened, std::vector<QString>{"Baobab Foods"});

    // The move stays within the same row; it is the movement, not a change of row, that makes the
    // click count for what is now under the pointer.
    QTest::mouseMove(viewport, pointer + QPoint(20, 0));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pointer + QPoint(20, 0));
    EXPECT_EQ(screen.opened, (std::vector<QString>{"Baobab Foods", "Offline Buyer"}));
}
