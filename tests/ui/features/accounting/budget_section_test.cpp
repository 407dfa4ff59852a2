/*
 * Edits a budget in its monthly grid, saves it and compares the stored amounts with the grid as it
 * is read back. Amounts are kept per account id with one entry per month, index 0 being the first
 * month of the fiscal year. The tests type into the real boxes and click the row buttons, then
 * look at the store through the budget service or switch to the comparison and back to get a grid
 * loaded afresh. The last cases need no screen and check only how a used share is rounded.
 */
#include "features/accounting/presentation/budget_section.h"

#include "core/providers/app_context.h"
#include "core/services/budget_service.h"
#include "core/utils/json_fields.h"
#include "features/accounting/domain/budget_months.h"
#include "features/accounting/presentation/budget_comparison.h"
#include "features/accounting/presentation/budget_grid_editor.h"
#include "shared/widgets/app_table.h"
#include "support/screen_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class BudgetSectionTest : public ScreenFixture {
protected:
    // The grid and the budget service go by account id, so the codes are turned into ids once,
    // before any screen is shown.
    BudgetSectionTest() {
        openTestCompany();
        sales = context->accountService().idByCode("4000");
        rent = context->accountService().idByCode("6100");
    }

    BudgetSection* section() {
        if (!_section) {
            _section = show(new BudgetSection(screens()));
            waitUntil([this] { return _section->grid() != nullptr; });
        }
        return _section;
    }

    BudgetGridEditor* grid() { return section()->grid(); }

    // The account must be in the grid, since the optional is read without a check. Index 0 is
    // April here and 11 is March.
    QLineEdit* month(const std::string& accountId, int index) { return (*grid()->monthsOf(accountId))[index]; }

    // Select and delete come first because typing an empty text sends no keys; without them an
    // empty text would leave the old amount standing.
    static void typeInto(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    // The row button with the tooltip, in the account's row.
    QPushButton* rowButton(const std::string& accountId, const QString& tip) {
        // The search stays within the parent of the account's first month box, since other rows
        // have buttons with the same tooltips. Null means that no button matched.
        for (auto* button : month(accountId, 0)->parentWidget()->findChildren<QPushButton*>())
            if (button->toolTip() == tip)
                return button;
        return nullptr;
    }

    // Opens the grid afresh, as another budget and back would.
    BudgetGridEditor* reopened() {
        // Pointers taken from the grid before this call should not be used after it; the new grid
        // is returned for that reason.
        section()->setCompare(true);
        section()->setCompare(false);
        settle();
        return grid();
    }

    // An account that is not in the budget gives default amounts, not a failure. Tests that care
    // whether it is there ask count() or monthsOf() instead.
    MonthlyAmounts stored(const std::string& accountId) {
        const BudgetGrid amounts = context->budgetService().grid(*section()->selectedBudget());
        const auto found = amounts.find(accountId);
        return found == amounts.end() ? MonthlyAmounts{} : found->second;
    }

    std::string sales;
    std::string rent;
    BudgetSection* _section = nullptr;
};

// The test company's year starts in April: the first amount of a budget is April's.
TEST_F(BudgetSectionTest, MonthColumnsFollowTheFiscalYear) {
    EXPECT_EQ(grid()->monthLabels().first(), "Apr");
    EXPECT_EQ(grid()->monthLabels().last(), "Mar");
    EXPECT_EQ(month(rent, 0)->text(), QString::fromStdString(stored(rent)[0].toDecimalString()));
}

TEST_F(BudgetSectionTest, TheGridRoundTripsThroughTheStore) {
    typeInto(month(rent, 0), "5000");
    click(rowButton(rent, "Copy April across the year"));
    EXPECT_EQ(month(rent, 11)->text(), "5000");
    // Twelve months of 5,000 make 60,000.00.
    EXPECT_EQ(grid()->totalOf(rent), "60,000.00");
    typeInto(month(sales, 2), "");
    const std::string supplies = context->accountService().idByCode("6170");
    grid()->addAccount(supplies);
    typeInto(month(supplies, 0), "");

    click(grid()->saveButton());
    EXPECT_EQ(grid()->message(), "Budget saved.");
    EXPECT_EQ(stored(rent)[11], Money::parse("5000.00"));
    // A cleared month is stored as zero and the account stays in the budget.
    EXPECT_TRUE(stored(sales)[2].isZero());

    BudgetGridEditor* again = reopened();
    // Typed as 5000 and shown as 5000.00: the text now comes from the stored amount, not from the
    // old box.
    EXPECT_EQ((*again->monthsOf(rent))[11]->text(), "5000.00");
    EXPECT_EQ((*again->monthsOf(sales))[2]->text(), "");
    EXPECT_TRUE(again->monthsOf(sales).has_value());
    // An account left at zero throughout is not stored.
    EXPECT_FALSE(again->monthsOf(supplies).has_value());
}

TEST_F(BudgetSectionTest, AMonthThatIsNoAmountRefusesTheSaveAndKeepsTheGrid) {
    const MonthlyAmounts before = stored(rent);
    // A valid change goes along with the bad one, to show that a refused save stores neither.
    typeInto(month(rent, 0), "9000");
    typeInto(month(rent, 1), "12..5");
    click(grid()->saveButton());

    ASSERT_TRUE(grid()->message().has_value());
    EXPECT_TRUE(grid()->message()->contains("6100"));
    // Index 1 is the second fiscal month, so the message has to say May, not February.
    EXPECT_TRUE(grid()->message()->contains("May"));
    EXPECT_TRUE(grid()->message()->contains("\"12..5\""));
    EXPECT_EQ(stored(rent), before);
    EXPECT_EQ(month(rent, 0)->text(), "9000");
    EXPECT_EQ(month(rent, 1)->text(), "12..5");
}

TEST_F(BudgetSectionTest, RemovingAnAccountDeletesItsLinesOnSave) {
    click(rowButton(rent, "Remove from the budget"));
    EXPECT_FALSE(grid()->monthsOf(rent).has_value());
    click(grid()->saveButton());
    // Asks for the key itself, because stored() would not tell a removed account from one left at
    // zero.
    EXPECT_EQ(context->budgetService().grid(*section()->selectedBudget()).count(rent), 0u);
}

struct UsedCase {
    const char* budget;
    const char* actual;
    const char* shown;
};

class BudgetUsedTest : public ::testing::TestWithParam<UsedCase> {};

TEST_P(BudgetUsedTest, RoundsHalvesAwayFromZero) {
    const UsedCase c = GetParam();
    EXPECT_EQ(budget_months::usedText(Money::parse(c.budget), Money::parse(c.actual)), c.shown);
}

// 246.90 of 200.00 is 123.45% and rounds down, 247.00 is 123.5% and rounds up, and -1.00 is -0.5%
// and becomes -1%. A budget of zero has no share to divide by and shows a dash.
INSTANTIATE_TEST_SUITE_P(Shares, BudgetUsedTest,
                         ::testing::Values(UsedCase{"200.00", "246.90", "123%"}, UsedCase{"200.00", "247.00", "124%"},
                                           UsedCase{"0", "50.00", "-"}, UsedCase{"200.00", "-1.00", "-1%"},
                                           UsedCase{"200.00", "0", "0%"}));

} // namespace
