/*
 * Exercises the chart of accounts and the balances read from it, over a temporary database.
 * Accounts are saved directly to the store, while entries go through the journal service, so the
 * ledger sums rows written the way the program writes them. Balances are signed, debits less
 * credits, and the trial balance splits that sign into two columns.
 */
#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/accounting/ledger_repository.h"
#include "core/utils/app_exception.h"

#include "support/temp_database.h"

#include <gtest/gtest.h>

namespace {

class LedgerTest : public ::testing::Test {
protected:
    std::string account(const char* code, const char* type, const char* subtype = nullptr, int active = 1) {
        // Going round `AccountService` allows what `ensure` would not do, such as two accounts
        // with one code, and leaves no audit row. A null `subtype` is stored as SQL null.
        return temp.store().save("accounts", {{"code", code},
                                              {"name", std::string("Account ") + code},
                                              {"type", type},
                                              {"subtype", subtype ? SqlValue(subtype) : SqlValue()},
                                              {"is_active", active}})["id"];
    }

    Row post(const std::string& debitAccount, const std::string& creditAccount, const char* amount,
             Date date) {
        const Money value = Money::parse(amount);
        // One amount on both sides, so each entry balances by construction.
        return journal.post({date, {{debitAccount, value, Money()}, {creditAccount, Money(), value}}});
    }

    // Must come first: the three services below are built from its store and are destroyed before
    // it.
    TempDatabase temp;
    JournalService journal{temp.store(), std::nullopt};
    AccountService accounts{temp.store()};
    LedgerRepository ledger{temp.store()};
};

TEST_F(LedgerTest, AccountLookupsByCodeAndSubtype) {
    const std::string cash = account("1000", "asset", "cash");
    // The final 0 makes this bank account inactive. Lookups by code still find it; the lookup by
    // subtype leaves it out.
    const std::string oldBank = account("1010", "asset", "bank", 0);
    account("4000", "income");
    EXPECT_EQ(accounts.idByCode("1000"), cash);
    EXPECT_EQ((*accounts.byCode("1010"))["id"], oldBank);
    // `byCode` answers an unknown code with an empty result, where `idByCode` throws.
    EXPECT_FALSE(accounts.byCode("9999"));
    try {
        accounts.idByCode("9999");
        FAIL();
    } catch (const StateError& e) {
        EXPECT_STREQ(e.what(), "Account 9999 is missing from the chart of accounts.");
    }
    // Counts the inactive bank account as well: 1000, 1010 and 4000.
    EXPECT_EQ(accounts.idsByCode().size(), 3u);
    EXPECT_EQ(accounts.idsByCode().at("1010"), oldBank);
    const Rows cashAndBank = accounts.ofSubtypes({"cash", "bank"});
    ASSERT_EQ(cashAndBank.size(), 1u);
    EXPECT_EQ(cashAndBank[0]["id"], cash);
    // No subtypes asked for gives no rows, rather than every account.
    EXPECT_TRUE(accounts.ofSubtypes({}).empty());
}

// The map every posting reads: live accounts only, and of two with one code the later.
TEST_F(LedgerTest, IdsByCodeKeepTheLaterOfTwoLiveAccountsWithOneCode) {
    account("1000", "asset", "cash");
    const std::string newerCash = account("1000", "asset", "cash");
    const std::string closedBank = account("1010", "asset", "bank");
    // A soft-deleted account disappears from the map, unlike the merely inactive one in the test
    // above.
    temp.store().softDelete("accounts", closedBank);
    const auto ids = accounts.idsByCode();
    EXPECT_EQ(ids, (std::map<std::string, std::string>{{"1000", newerCash}}));
}

TEST_F(LedgerTest, EnsureCreatesAMissingAccountOnce) {
    const std::string existing = account("2210", "liability", "payroll");
    // Found by its code, so the existing id comes back and nothing is written.
    EXPECT_EQ(accounts.ensure("2210", "Payroll Deductions Payable", "liability", "payroll"), existing);
    const std::string created =
        accounts.ensure("5100", "Stock Adjustments and Write-offs", "expense", "cogs");
    // The second call must return the id made by the first, not add another 5100.
    EXPECT_EQ(accounts.ensure("5100", "Stock Adjustments and Write-offs", "expense", "cogs"), created);
    const Row row = *accounts.byCode("5100");
    EXPECT_EQ(row["is_system"], 0);
    EXPECT_EQ(row["subtype"], "cogs");
    // Two rows: the 2210 saved by the helper and the 5100 that `ensure` made.
    EXPECT_EQ(temp.store().query("SELECT COUNT(*) AS n FROM accounts").at(0)["n"], 2);
    // Only the creation by `ensure` is audited; its two calls that found an account add nothing.
    EXPECT_EQ(temp.store().query("SELECT COUNT(*) AS n FROM audit_logs").at(0)["n"], 1);
}

TEST_F(LedgerTest, BalancesCountEntriesUpToTheDate) {
    const std::string a = account("1000", "asset");
    const std::string b = account("4000", "income");
    const std::string c = account("5000", "expense");
    post(a, b, "100.00", dates::fromYmd(2026, 1, 10));
    // Dated on the cut-off day itself, so it shows that day is included; the 999.00 one day later
    // must not count.
    post(b, a, "40.00", dates::fromYmd(2026, 1, 31));
    post(a, b, "999.00", dates::fromYmd(2026, 2, 1));
    const Row deleted = post(c, b, "7.00", dates::fromYmd(2026, 1, 5));
    // Any non-null `deleted_at` takes the entry out of the balances; the lines themselves are left
    // in place.
    temp.store().execute("UPDATE journal_entries SET deleted_at = 'x' WHERE id = ?", {deleted["id"]});

    // 100.00 debit less 40.00 credit gives 60.00.
    EXPECT_EQ(ledger.accountBalance(a, dates::fromYmd(2026, 1, 31)), Money::parse("60.00"));
    // The same two entries from the other side. Had the deleted one counted, this would be -67.00.
    EXPECT_EQ(ledger.accountBalance(b, dates::fromYmd(2026, 1, 31)), Money::parse("-60.00"));
    EXPECT_EQ(ledger.accountBalance(c, dates::fromYmd(2026, 1, 31)), Money());

    const TrialBalance tb = ledger.trialBalance(dates::fromYmd(2026, 1, 31));
    // Account 5000 is not listed, as its only entry was deleted.
    ASSERT_EQ(tb.lines.size(), 2u);
    EXPECT_EQ(tb.lines[0].code, "1000");
    EXPECT_EQ(tb.lines[0].debit, Money::parse("60.00"));
    EXPECT_EQ(tb.lines[0].credit, Money());
    // The balance of -60.00 appears as a positive 60.00 in the credit column.
    EXPECT_EQ(tb.lines[1].credit, Money::parse("60.00"));
    EXPECT_EQ(tb.totalDebit, Money::parse("60.00"));
    EXPECT_TRUE(tb.balanced());

    // A line that nets to zero is still listed, with zero in both columns.
    post(c, a, "60.00", dates::fromYmd(2026, 1, 31));
    // Cancels the entry above: 5000 has 60.00 on each side, and 1000 is back at 60.00.
    post(a, c, "60.00", dates::fromYmd(2026, 1, 31));
    const TrialBalance later = ledger.trialBalance(dates::fromYmd(2026, 1, 31));
    // Lines come in order of code, so 5000 is the third. Having live entries is what gets it
    // listed, not a balance other than zero.
    ASSERT_EQ(later.lines.size(), 3u);
    EXPECT_EQ(later.lines[2].debit, Money());
    EXPECT_EQ(later.lines[2].credit, Money());
}

} // namespace
