/*
 * Opens an item's stock history and reads it back from the table or, where the item never moved,
 * from a label. open() starts the coroutine, keeps it in task and returns the visible dialog. Each
 * test closes the dialog with its confirm button before awaiting task, which carries no result.
 */
#include "features/products/presentation/history_dialog.h"

#include "shared/theme/app_colors.h"
#include "shared/widgets/app_dialog.h"
#include "ui/features/products/products_fixture.h"

#include <QPushButton>

namespace {

class HistoryDialogTest : public ProductsFixture {
protected:
    AppDialog* open(const std::string& itemId) {
        page = show(new QWidget);
        task.emplace(showHistoryDialog(page, screens(), levelOf(itemId)));
        AppDialog* found = nullptr;
        // The dialog arrives as a top-level window, not as a return value, so the wait looks
        // through the application's windows until one is visible. The tests assert on a null
        // result.
        waitUntil([&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<AppDialog*>(top); dialog && dialog->isVisible())
                    found = dialog;
            return found != nullptr;
        });
        return found;
    }

    QWidget* page = nullptr;
    std::optional<QCoro::Task<>> task;
};

TEST_F(HistoryDialogTest, SalesAndPurchasesReadWithTheirSigns) {
    const std::string id = trackedItem("Trowel", "4", "12.00");
    stock().recordMovement(clock.today(), id, "Counter sale", Qty::parse("-2"), "manual", "sale", Money::parse("12.00"));
    AppDialog* dialog = open(id);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(labelTexts(dialog).contains("Trowel - stock history"));
    auto* table = dialog->findChild<AppTableView*>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 2);
    // Newest first: the sale of 2 is row 0, in red with its minus, and the purchase of 4 is row 1,
    // in green with a plus added.
    EXPECT_EQ(cellAt(table, 0, 1).text, "Sold");
    EXPECT_EQ(cellAt(table, 0, 2).text, "-2");
    EXPECT_EQ(cellAt(table, 0, 2).color, AppColors::red);
    EXPECT_EQ(cellAt(table, 0, 4).text, "Counter sale");
    EXPECT_EQ(cellAt(table, 1, 1).text, "Bought");
    EXPECT_EQ(cellAt(table, 1, 2).text, "+4");
    EXPECT_EQ(cellAt(table, 1, 2).color, AppColors::green);
    EXPECT_EQ(cellAt(table, 1, 0).text, "16 Dec 2026");
    click(dialog->confirmButton());
    awaitTask(std::move(*task));
}

TEST_F(HistoryDialogTest, AnItemWithoutMovementsSaysSo) {
    AppDialog* dialog = open(trackedItem("Rake", "0", "5.00"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(labelTexts(dialog).contains("No movements yet."));
    // With no movements the table is left out altogether, not shown empty.
    EXPECT_EQ(dialog->findChild<AppTableView*>(), nullptr);
    click(dialog->confirmButton());
    awaitTask(std::move(*task));
}

} // namespace
