/*
 * Shows the whole products screen and reads its stat cards, its items and stock tabs and its empty
 * states the way a user would see them. Items are usually put in place with trackedItem() before
 * open(), which lets the screen settle before anything is read; one test adds an item afterwards
 * to see the open screen catch up. Expected money goes through the context's own currency format,
 * and the totals are worked out from stock levels, so the tests don't repeat the test company's
 * figures.
 */
#include "features/products/presentation/products_screen.h"

#include "features/dashboard/presentation/badge_card.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/paged_table.h"
#include "shared/widgets/search_field.h"
#include "support/themed_application.h"
#include "ui/features/products/products_fixture.h"

#include <QLabel>
#include <QLineEdit>

namespace {

class ProductsScreenTest : public ProductsFixture {
protected:
    ProductsScreen* open() {
        auto* screen = show(new ProductsScreen(screens()));
        settle();
        return screen;
    }

    // Joins figure and caption, so that comparing the list also checks the order of the cards.
    static QStringList stats(ProductsScreen* screen) {
        QStringList values;
        for (BadgeCard* card : screen->statCards())
            values.append(card->topLabel()->text() + " | " + card->bottomLabel()->text());
        return values;
    }

    // Uses key events because setText() wouldn't send the line edit's signal for user edits. The
    // old text is selected and deleted first, so a second search replaces the one before it.
    static void search(ProductsScreen* screen, const QString& text) {
        QLineEdit* line = screen->searchField()->lineEdit();
        line->setFocus();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, text);
        settle();
    }

    QString money(Money amount) { return QString::fromStdString(context->currencyFormat().format(amount)); }

    // The row of the table whose first column reads `name`, or -1.
    static int rowNamed(AppTableView* table, const QString& name) {
        return static_cast<int>(columnTexts(table, 0).indexOf(name));
    }
};

TEST_F(ProductsScreenTest, StatCardsSumUpTheTestCompanysStock) {
    ProductsScreen* screen = open();
    Money value;
    // These are the company's three tracked products. The delivery service is listed in the table
    // but adds nothing to the value or the count.
    for (const char* name : {"Cement 50kg", "IBR roofing sheet 3.6m", "PVA paint 20L white"}) {
        const StockLevel level = levelOf(JsonFields::textOrEmpty(itemNamed(name), "id"));
        value += level.costPrice.timesQty(level.onHand);
    }
    EXPECT_EQ(stats(screen), (QStringList{money(value) + " | Stock value", "3 | Products tracked",
                                          "0 | Running low", "0 | Out of stock"}));
    EXPECT_EQ(columnTexts(screen->itemsTable(), 0),
              (QStringList{"Cement 50kg", "Delivery within Riverside", "IBR roofing sheet 3.6m", "PVA paint 20L white"}));
    const int delivery = rowNamed(screen->itemsTable(), "Delivery within Riverside");
    EXPECT_EQ(cellAt(screen->itemsTable(), delivery, 1).chip->label, "Service");
    EXPECT_EQ(cellAt(screen->itemsTable(), delivery, 4).text, "");
    EXPECT_EQ(cellAt(screen->itemsTable(), delivery, 5).text, "-");
    // A service has no stock to judge, so its cell is a slate dash, not a red zero.
    EXPECT_EQ(cellAt(screen->itemsTable(), delivery, 5).color, AppColors::slate);
}

TEST_F(ProductsScreenTest, LowOutNegativeAndInactiveLevels) {
    // Taken before the new items are added, so the test company's own value can be set apart from
    // the 5.00 they bring.
    Money before;
    for (const StockLevel& level : stock().levels(false))
        before += level.costPrice.timesQty(level.onHand);
    trackedItem("A low", "3", "1.00", "5");
    trackedItem("A never low", "3", "1.00", "0");
    trackedItem("An empty", "0", "1.00", "5");
    trackedItem("A short", "-2", "1.00", "0");
    // Inactive, with 1 on hand against a reorder level of 5: the cards count it, but neither tab
    // lists it.
    trackedItem("An old", "1", "1.00", "5", 0);
    ProductsScreen* screen = open();

    // The new items are worth 3 + 3 + 0 - 2 + 1 = 5.00 and bring the 3 tracked products to 8. "A
    // low" and "An old" run low; "An empty" and "A short" are out.
    EXPECT_EQ(stats(screen), (QStringList{money(before + Money::parse("5.00")) + " | Stock value",
                                          "8 | Products tracked", "2 | Running low", "2 | Out of stock"}));
    AppTableView* items = screen->itemsTable();
    EXPECT_EQ(rowNamed(items, "An old"), -1);
    struct Case {
        const char* name;
        const char* inStock;
        QColor colour;
        const char* status;
    };
    // Being out goes before being low: "An empty" is under its reorder level of 5 but shows red. A
    // reorder level of 0 turns the low mark off, so "A never low" stays green with the same 3 on
    // hand as "A low".
    const std::vector<Case> cases = {
        {"A low", "3 pcs", AppColors::amber, "Low"},
        {"A never low", "3 pcs", AppColors::green, "OK"},
        {"An empty", "0 pcs", AppColors::red, "Out of stock"},
        {"A short", "-2 pcs", AppColors::red, "Out of stock"},
    };
    for (const Case& c : cases) {
        const Cell cell = cellAt(items, rowNamed(items, c.name), 5);
        EXPECT_EQ(cell.text, c.inStock) << c.name;
        EXPECT_EQ(cell.color, c.colour) << c.name;
    }

    // Both tables exist side by side and the tab decides which is visible, so the items pointer
    // stays usable here.
    screen->setTab("stock");
    AppTableView* levels = screen->stockTable();
    EXPECT_TRUE(levels->isVisible());
    EXPECT_FALSE(items->isVisible());
    EXPECT_EQ(rowNamed(levels, "An old"), -1);
    for (const Case& c : cases) {
        const int row = rowNamed(levels, c.name);
        // The row is used as an index below, and a missing name would give -1.
        ASSERT_GE(row, 0) << c.name;
        EXPECT_EQ(cellAt(levels, row, 1).text, c.inStock);
        // The stock tab marks only what needs attention.
        const std::optional<QColor> marked =
            c.colour == AppColors::green ? std::nullopt : std::optional<QColor>(c.colour);
        EXPECT_EQ(cellAt(levels, row, 1).color, marked) << c.name;
        EXPECT_EQ(cellAt(levels, row, 5).chip->label, c.status) << c.name;
    }
    const int shortRow = rowNamed(levels, "A short");
    // Stock below zero has a negative value, -2 x 1.00, which the cards' total takes off as well.
    EXPECT_EQ(cellAt(levels, shortRow, 3).text, money(Money::parse("-2.00")));
    // A reorder level of 0 reads as a dash, not as the number.
    EXPECT_EQ(cellAt(levels, shortRow, 4).text, "-");
    EXPECT_EQ(cellAt(levels, rowNamed(levels, "A low"), 4).text, "5");
}

TEST_F(ProductsScreenTest, TheSearchHoldsAcrossTabs) {
    ProductsScreen* screen = open();
    // The name holds no "PNT", so the hit has to come from the sku. The search isn't typed again
    // after the tab changes.
    search(screen, "PNT");
    EXPECT_EQ(columnTexts(screen->itemsTable(), 0), QStringList{"PVA paint 20L white"});
    screen->setTab("stock");
    EXPECT_EQ(columnTexts(screen->stockTable(), 0), QStringList{"PVA paint 20L white"});

    // Typed on the stock tab and still in force back on the items tab. Each tab words its empty
    // state in its own way.
    search(screen, "no such thing");
    ASSERT_NE(screen->emptyElement(), nullptr);
    EXPECT_TRUE(labelTexts(screen->emptyElement()).contains("No stock-tracked products"));
    screen->setTab("items");
    ASSERT_NE(screen->emptyElement(), nullptr);
    EXPECT_TRUE(labelTexts(screen->emptyElement()).contains("Nothing matches"));
}

TEST_F(ProductsScreenTest, ANewItemShowsOnceTheDataVersionMoves) {
    ProductsScreen* screen = open();
    trackedItem("Chisel", "2", "3.00", "5");
    settle();
    // The reload may not be done after one settle, so this waits for the row itself before the
    // cards are read.
    waitUntil([&] { return rowNamed(screen->itemsTable(), "Chisel") >= 0; });
    EXPECT_EQ(cellAt(screen->itemsTable(), rowNamed(screen->itemsTable(), "Chisel"), 5).text, "2 pcs");
    // The company's 3 tracked products and the chisel make 4. With 2 on hand against a reorder
    // level of 5, the chisel is also the one that runs low.
    EXPECT_EQ(screen->statCards()[1]->topLabel()->text(), "4");
    EXPECT_EQ(screen->statCards()[2]->topLabel()->text(), "1");
}

// A figure is never cut: a stock value wider than the usual card widens its card.
TEST_F(ProductsScreenTest, ALargeStockValueIsShownWholeOnItsCard) {
    // Stays alive until the test ends, so both window sizes are measured with it in place.
    ThemedApplication theme;
    trackedItem("Steel beams", "100000", "123.46");
    // One wide and one narrow window, each with a screen of its own; the trace adds the width to a
    // failure message.
    for (const QSize size : {QSize(1360, 840), QSize(390, 844)}) {
        SCOPED_TRACE(size.width());
        auto* screen = show(new ProductsScreen(screens()), size);
        settle();
        const BadgeCard* card = screen->statCards()[0];
        // The beams alone come to 100000 x 123.46 = 12,346,000.00. Checking just the first digits
        // leaves room for the company's other stock on top.
        ASSERT_TRUE(card->topLabel()->text().startsWith("E 12,3"));
        // The size hint is the width the card asks for with this text in it; a narrower card would
        // have to cut the figure.
        EXPECT_GE(card->width(), card->sizeHint().width()) << card->topLabel()->text().toStdString();
    }
}

} // namespace
