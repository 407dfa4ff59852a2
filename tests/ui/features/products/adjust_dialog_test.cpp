/*
 * Opens the stock count dialog over a bare page and checks its wording and what a saved count
 * writes. open() starts the dialog's coroutine, holds it in task and returns the form found inside
 * the dialog. A test then types into the form and either rejects or saves, and awaits task last:
 * it gives false after a reject and true after a saved adjustment.
 */
#include "features/products/presentation/adjust_dialog.h"

#include "features/products/presentation/count_form.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/banner.h"
#include "shared/widgets/date_field.h"
#include "ui/features/products/products_fixture.h"

#include <QDate>

namespace {

class AdjustDialogTest : public ProductsFixture {
protected:
    CountForm* open(const std::string& itemId) {
        page = show(new QWidget);
        task.emplace(showAdjustDialog(page, screens(), levelOf(itemId)));
        dialog = openFormDialog();
        return dialog ? dialog->findChild<CountForm*>() : nullptr;
    }

    QString money(const char* amount) {
        return QString::fromStdString(context->currencyFormat().format(Money::parse(amount)));
    }

    QWidget* page = nullptr;
    std::optional<QCoro::Task<bool>> task;
    FormDialog* dialog = nullptr;
};

TEST_F(AdjustDialogTest, TheBannerTellsWhatTheCountChanges) {
    const std::string id = trackedItem("Tile cutter", "10", "2.00");
    CountForm* form = open(id);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(labelTexts(dialog).contains("Stock count: Tile cutter"));
    EXPECT_TRUE(labelTexts(form).contains("The books say you have 10 pcs."));
    EXPECT_EQ(form->countedField()->text(), "10");
    EXPECT_EQ(form->dateField()->value(), QDate(2026, 12, 16));
    EXPECT_EQ(form->banner(), nullptr);

    struct Case {
        const char* typed;
        std::optional<QString> text;
    };
    // The books hold 10 at a cost of 2.00. Counting 7 is 3 short, 3 x 2.00 = 6.00 lost; 12.5 is
    // 2.5 over, worth 5.00. An equal count and an empty field both leave banner() null.
    const std::vector<Case> cases = {
        {"7", "Removes 3 from stock, a loss of " + money("6.00") + "."},
        {"12.5", "Adds 2.5 to stock, worth " + money("5.00") + "."},
        {"10", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        type(form->countedField(), c.typed);
        settle();
        if (!c.text) {
            EXPECT_EQ(form->banner(), nullptr) << c.typed;
            continue;
        }
        ASSERT_NE(form->banner(), nullptr) << c.typed;
        EXPECT_EQ(form->banner()->text(), *c.text);
    }
    dialog->reject();
    EXPECT_FALSE(awaitTask(std::move(*task)));
}

TEST_F(AdjustDialogTest, ACountThatMatchesTheBooksIsRefused) {
    const std::string id = trackedItem("Spirit level", "4", "30.00");
    CountForm* form = open(id);
    ASSERT_NE(form, nullptr);
    // The field opens holding the book figure, so saving it untouched is a matching count.
    save(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->errorBanner()->text(), "The count matches what the books say. Nothing to change.");
    // The one movement is the purchase trackedItem made to put 4 on hand.
    EXPECT_EQ(movementsOf(id).size(), 1u);

    type(form->countedField(), "3");
    save(dialog);
    ASSERT_TRUE(awaitTask(std::move(*task)));
    const Rows moves = movementsOf(id);
    ASSERT_EQ(moves.size(), 2u);
    // The newest movement comes first, so the adjustment sits ahead of that purchase.
    EXPECT_EQ(moves[0]["movement_type"], "adjustment");
    EXPECT_EQ(stock().onHand(id), Qty::parse("3"));
}

} // namespace
