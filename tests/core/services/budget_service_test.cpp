/*
 * Saves and reads yearly budgets as a grid that maps each account id to twelve monthly amounts,
 * where index 0 is month 1. The fixture creates a fiscal year and a budget for it, and the tests
 * save grids and compare them with the raw budget_lines rows. They show which lines a save writes,
 * leaves alone or deletes, and that a save which fails changes nothing.
 */
#include "core/services/budget_service.h"

#include "core/services/books_fixture.h"
#include "core/utils/format_exception.h"

#include <gtest/gtest.h>

namespace {

class BudgetServiceTest : public BooksFixture {
protected:
    BudgetServiceTest() {
        year = temp.store().save(
            "fiscal_years",
            {{"name", "FY 2025/2026"}, {"start_date", "2025-04-01"}, {"end_date", "2026-03-31"}})["id"];
        budget = budgets.create("Plan 2025", year)["id"];
    }

    Rows lines(bool withDeleted = false) {
        // Ordered by account and then by month, so tests can pick rows by position. Deleted lines
        // stay in the table with deleted_at set and show up only on request.
        return temp.store().query(std::string("SELECT account_id, month, amount, updated_at, deleted_at "
                                              "FROM budget_lines") +
                                  (withDeleted ? "" : " WHERE deleted_at IS NULL") +
                                  " ORDER BY account_id, month");
    }

    std::int64_t auditCount() { return temp.store().query("SELECT COUNT(*) AS n FROM audit_logs")[0]["n"]; }

    BudgetService budgets{temp.store(), std::string("user-3")};
    std::string year;
    std::string budget;
};

TEST_F(BudgetServiceTest, CreateStoresTheBudgetWithTheActingUser) {
    const Row stored = *temp.store().find("budgets", budget);
    EXPECT_EQ(stored["name"], "Plan 2025");
    EXPECT_EQ(stored["fiscal_year_id"], year);
    const Rows audit = temp.store().query("SELECT event, user_id FROM audit_logs WHERE entity = 'budgets'");
    ASSERT_EQ(audit.size(), 1u);
    EXPECT_EQ(audit[0]["event"], "create");
    EXPECT_EQ(audit[0]["user_id"], "user-3");
}

TEST_F(BudgetServiceTest, SavedGridReadsBackAndSavingItAgainWritesNothing) {
    BudgetGrid grid;
    grid[ids.at("4000")][0] = m("1000.00");
    grid[ids.at("4000")][11] = m("1200.50");
    grid[ids.at("6900")][5] = m("80.00");
    // Naming the account is enough to add twelve zeros for it. Zeros without a stored line are not
    // written, so this account is missing when the grid is read back: two accounts, three lines.
    grid[ids.at("4100")];
    const auto before = auditCount();
    budgets.saveGrid(budget, grid);

    const Rows stored = lines();
    ASSERT_EQ(stored.size(), 3u);
    // New budget lines leave no audit record, so the count stays as it was.
    EXPECT_EQ(auditCount(), before);
    const BudgetGrid read = budgets.grid(budget);
    EXPECT_EQ(read.size(), 2u);
    EXPECT_EQ(read.at(ids.at("4000")), grid.at(ids.at("4000")));
    EXPECT_EQ(read.at(ids.at("6900")), grid.at(ids.at("6900")));

    budgets.saveGrid(budget, grid);
    // The rows include updated_at, so equality shows that unchanged lines were not written again.
    EXPECT_EQ(lines(), stored);
}

TEST_F(BudgetServiceTest, ZeroedMonthKeepsItsLineAndRemovedAccountLosesItsLines) {
    BudgetGrid grid;
    grid[ids.at("4000")][0] = m("1000.00");
    grid[ids.at("6900")][0] = m("50.00");
    grid[ids.at("6900")][1] = m("60.00");
    budgets.saveGrid(budget, grid);

    // A month that already has a line is set to 0.00 and not deleted. Taking the whole account out
    // of the grid, as below, is what deletes lines.
    grid[ids.at("4000")][0] = Money();
    grid[ids.at("4000")][2] = m("30.00");
    grid.erase(ids.at("6900"));
    budgets.saveGrid(budget, grid);

    const Rows live = lines();
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0]["month"], 1);
    EXPECT_EQ(live[0]["amount"], "0.00");
    EXPECT_EQ(live[1]["month"], 3);
    // Two live lines of account 4000 and the two deleted ones of 6900 make four.
    EXPECT_EQ(lines(true).size(), 4u);
    const Rows deletions = temp.store().query(
        "SELECT user_id FROM audit_logs WHERE event = 'delete' AND entity = 'budget_lines'");
    ASSERT_EQ(deletions.size(), 2u);
    // Unlike new lines, deletions are audited, but without the acting user, even though the
    // service was given one.
    EXPECT_TRUE(deletions[0]["user_id"].is_null());
    EXPECT_EQ(budgets.grid(budget).at(ids.at("4000"))[0], Money());
}

TEST_F(BudgetServiceTest, StoredLinesOutsideTheTwelveMonthsAreReadAsZerosAndRemovedOnSave) {
    const auto stored = [&](int month, const char* amount) {
        temp.store().save(
            "budget_lines",
            {{"budget_id", budget}, {"account_id", ids.at("6900")}, {"month", month}, {"amount", amount}});
    };
    // Month 13 has no place in the grid, and month 4 is stored twice. Reading skips the first and
    // lets the later 12.00 win over 10.00, so index 3 and the total of the year are both 12.00.
    stored(13, "5.00");
    stored(4, "10.00");
    stored(4, "12.00");
    const BudgetGrid read = budgets.grid(budget);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.at(ids.at("6900"))[3], m("12.00"));
    EXPECT_EQ(Money::sum(read.at(ids.at("6900"))), m("12.00"));

    // The later of two lines of one month is the one kept up to date.
    BudgetGrid changed = read;
    changed[ids.at("6900")][3] = m("14.00");
    budgets.saveGrid(budget, changed);
    const Rows live = lines();
    // The save deletes the line of month 13 and keeps both lines of month 4, so two remain.
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0]["month"], 4);
    EXPECT_EQ(live[1]["month"], 4);
    EXPECT_EQ(budgets.grid(budget).at(ids.at("6900"))[3], m("14.00"));
}

TEST_F(BudgetServiceTest, FailedSaveLeavesNoHalfWrittenGrid) {
    // This amount is not a number, so saving fails when the stored line is read.
    temp.store().save(
        "budget_lines",
        {{"budget_id", budget}, {"account_id", ids.at("6900")}, {"month", 1}, {"amount", "lots"}});
    BudgetGrid grid;
    grid[ids.at("4000")][0] = m("1000.00");
    grid[ids.at("6900")][0] = m("5.00");
    EXPECT_THROW(budgets.saveGrid(budget, grid), FormatException);
    // Only the line planted above is left; the new line for account 4000 must not survive the
    // failed save.
    EXPECT_EQ(lines().size(), 1u);
}

} // namespace
