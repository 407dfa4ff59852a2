/*
 * Exercises bank accounts in the ledger: how a new one gets its account code, how its opening
 * balance is posted, and how its lines are matched against bank statements. The helpers write
 * accounts, journal lines and stored reconciliations into a temporary database, and the tests read
 * the result through BankService or by plain SQL. Reconciling goes in a fixed order: uncleared()
 * lists the open lines, difference() shows what the ticked ones leave unexplained, and save()
 * accepts them only when nothing is left. A completed reconciliation then becomes the starting
 * point of the next one.
 */
#include "core/services/bank_service.h"

#include "core/accounting/ledger_repository.h"
#include "core/accounting/unbalanced_entry_exception.h"
#include "core/utils/app_exception.h"
#include "core/utils/fernhollow_exception.h"

#include "support/failure_message.h"
#include "support/temp_database.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;

Money m(const char* text) {
    return Money::parse(text);
}

class BankServiceTest : public ::testing::Test {
protected:
    BankServiceTest() {
        // The first item is spelled out as std::pair so that the type of the list can be deduced;
        // the other two are converted to it. The code is also passed as the name, which lets a
        // test see later that account 1010 was not renamed.
        for (const auto& [code, type] : {std::pair{"1010", "asset"}, {"3000", "equity"}, {"4000", "income"}})
            account(code, code, type);
    }

    std::string account(const char* code, const char* name, const char* type) {
        // Saved straight into the store without an audit record, so setting up accounts leaves no
        // trace in audit_logs.
        return temp.store()
            .save("accounts", {{"code", code}, {"name", name}, {"type", type}}, {.audit = false})["id"]
            .get<std::string>();
    }

    Row add(const char* name, const char* opening = "0") {
        // The order is account number, opening date, bank name, own name and opening balance. The
        // default of "0" posts no journal entry, so tests that only need an account start with an
        // empty journal.
        return bank.addBankAccount({"ACC-1", day, "First Bank", name, m(opening)});
    }

    std::string codeOf(const Row& bankAccount) {
        return temp.store().find("accounts", bankAccount["account_id"]).value()["code"].get<std::string>();
    }

    std::int64_t count(const char* table) {
        // The table name is joined into the text because SQL cannot bind a table name as a
        // parameter. Soft-deleted rows are counted too, as nothing filters them out.
        return temp.store().query(std::string("SELECT COUNT(*) AS c FROM ") + table).front()["c"];
    }

    // "code debit credit" per line of the entries, in posting and line order.
    std::vector<std::string> journalLines() {
        std::vector<std::string> lines;
        for (const auto& row :
             temp.store().query("SELECT a.code, jl.debit, jl.credit FROM journal_lines jl "
                                "JOIN accounts a ON a.id = jl.account_id ORDER BY jl.rowid"))
            lines.push_back(row["code"].get<std::string>() + " " + row["debit"].get<std::string>() + " " +
                            row["credit"].get<std::string>());
        return lines;
    }

    // Money moved in (positive) or out of the bank's ledger account against sales.
    void bankLine(const Row& bankAccount, Date date, const char* amount, std::optional<std::string> lineMemo,
                  std::optional<std::string> entryMemo = std::nullopt) {
        // The draft lines carry amounts without a sign, so the sign decides the side. 40.00 debits
        // the bank and credits sales, while -15.25 becomes 15.25 and both lines are swapped, which
        // credits the bank and debits sales. Both must be swapped together or the entry would not
        // balance.
        const Money value = m(amount);
        JournalLineDraft bankSide{bankAccount["account_id"].get<std::string>(), value.abs(), Money(),
                                  lineMemo};
        JournalLineDraft other{salesId(), Money(), value.abs()};
        if (value.isNegative()) {
            bankSide = bankSide.swapped();
            other = other.swapped();
        }
        journal.post({date, {bankSide, other}, entryMemo, "manual", std::nullopt, std::nullopt});
    }

    // A reconciliation stored as another device might have sent it.
    std::string reconciliation(const std::string& bankAccountId, const char* status, const Row& clearedIds) {
        // Goes past BankService and its checks, so a test can store states that save() would not
        // produce, such as a draft or ids of lines that do not exist.
        return temp.store()
            .save("bank_reconciliations", {{"bank_account_id", bankAccountId},
                                           {"statement_date", "2025-05-01"},
                                           {"statement_balance", "100.00"},
                                           {"status", status},
                                           {"cleared_line_ids", clearedIds}})["id"]
            .get<std::string>();
    }

    std::string salesId() { return accounts.idByCode("4000"); }

    // The order of these fields matters, because members are built in the order they are declared:
    // the store comes first, then the two services made from it, and last the bank service, which
    // is given both of them.
    const Date day = dates::fromYmd(2025, 5, 1);
    TempDatabase temp;
    AccountService accounts{temp.store()};
    JournalService journal{temp.store(), std::string("user-3")};
    BankService bank{temp.store(), accounts, journal, std::string("user-3")};
};

TEST_F(BankServiceTest, BankAccountsTake1010ThenTheNextFreeCode) {
    // Account 1010 already exists and no bank uses it yet, so the first bank takes it over instead
    // of creating an account.
    const Row first = add("Current");
    EXPECT_EQ(codeOf(first), "1010");
    EXPECT_EQ(accounts.byCode("1010").value()["name"], "1010") << "the existing account keeps its name";

    const Row second = add("Savings");
    EXPECT_EQ(codeOf(second), "1011");
    const Row created = accounts.byCode("1011").value();
    EXPECT_EQ(created["name"], "Savings");
    EXPECT_EQ(created["type"], "asset");
    EXPECT_EQ(created["subtype"], "bank");

    // An ordinary account now holds 1012, so the search for a free code has to step over it and
    // ends at 1013.
    account("1012", "Petty cash tin", "asset");
    EXPECT_EQ(codeOf(add("Payroll")), "1013");

    // Deleting the bank that used 1010 frees that account, and the next bank takes it over again.
    temp.store().softDelete("bank_accounts", first["id"]);
    EXPECT_EQ(codeOf(add("Replacement")), "1010");
    // Deleting the second bank does not free 1011. With 1010 in use again and 1011 to 1013 taken,
    // the next code is 1014.
    temp.store().softDelete("bank_accounts", second["id"]);
    EXPECT_EQ(codeOf(add("Another")), "1014") << "codes from 1011 on are never reused";
}

TEST_F(BankServiceTest, WithoutAccount1010TheFirstBankTakes1011) {
    // A missing account 1010 is not created anew; numbering simply starts at 1011.
    temp.store().softDelete("accounts", accounts.idByCode("1010"));
    EXPECT_EQ(codeOf(add("Current")), "1011");
}

TEST_F(BankServiceTest, StoresTheRowAndPostsTheOpeningBalance) {
    const Row row = add("Current", "1500.50");
    EXPECT_EQ(row["name"], "Current");
    EXPECT_EQ(row["bank_name"], "First Bank");
    EXPECT_EQ(row["account_number"], "ACC-1");
    EXPECT_EQ(row["opening_balance"], "1500.50");
    const Rows audit = temp.store().query("SELECT * FROM audit_logs WHERE entity = 'bank_accounts'");
    ASSERT_EQ(audit.size(), 1u);
    EXPECT_EQ(audit[0]["event"], "create");
    // The user comes from the id handed to BankService when the fixture built it.
    EXPECT_EQ(audit[0]["user_id"], "user-3");

    const Row entry = temp.store().list("journal_entries").at(0);
    EXPECT_EQ(entry["memo"], "Opening balance - Current");
    EXPECT_EQ(entry["source_type"], "opening");
    EXPECT_EQ(entry["source_id"], row["id"]);
    EXPECT_EQ(entry["entry_date"], "2025-05-01");
    // Money in the bank is an asset, so the opening balance is a debit on the bank's account, with
    // the opening equity account 3000 on the other side.
    EXPECT_THAT(journalLines(), ElementsAre("1010 1500.50 0.00", "3000 0.00 1500.50"));

    // The bank name and account number may be left out and are then stored as null, while the
    // balance is still written with two decimals.
    const Row bare = bank.addBankAccount({std::nullopt, day, std::nullopt, "Cash box", Money()});
    EXPECT_TRUE(bare["bank_name"].is_null());
    EXPECT_TRUE(bare["account_number"].is_null());
    EXPECT_EQ(bare["opening_balance"], "0.00");
    EXPECT_EQ(count("journal_entries"), 1) << "a zero opening balance posts nothing";
}

TEST_F(BankServiceTest, AnOverdrawnOpeningBalanceIsPostedOnTheCreditSide) {
    const Row row = add("Overdraft", "-250.00");
    EXPECT_EQ(row["opening_balance"], "-250.00");
    // A negative balance swaps the sides and is posted without its sign. The ledger gives debits
    // minus credits, so the balance reads 0 - 250 = -250.00.
    EXPECT_THAT(journalLines(), ElementsAre("1010 0.00 250.00", "3000 250.00 0.00"));
    EXPECT_EQ(LedgerRepository(temp.store()).accountBalance(row["account_id"], day), m("-250.00"));
}

TEST_F(BankServiceTest, AnOpeningBalanceThatCannotBePostedLeavesNothing) {
    // This account has a zero opening balance, so it adds one bank row and no journal entry. The
    // counts at the end rely on that.
    add("Current");
    temp.store().save("fiscal_years", {{"name", "FY 2024/2025"},
                                       {"start_date", "2024-04-01"},
                                       {"end_date", "2025-03-31"},
                                       {"status", "closed"}});
    // 31 January 2025 lies inside the closed year, so the opening entry is refused. Both signs are
    // tried, because an overdrawn balance is posted the other way round and must be refused as
    // well.
    EXPECT_THROW(
        bank.addBankAccount({std::nullopt, dates::fromYmd(2025, 1, 31), std::nullopt, "Late", m("10")}),
        UnbalancedEntryException);
    EXPECT_THROW(
        bank.addBankAccount({std::nullopt, dates::fromYmd(2025, 1, 31), std::nullopt, "Late", m("-10")}),
        UnbalancedEntryException);

    // The default opening day, 1 May 2025, is after the closed year, so from here on the missing
    // equity account is what makes the posting fail.
    temp.store().softDelete("accounts", accounts.idByCode("3000"));
    try {
        add("Savings", "100.00");
        FAIL();
    } catch (const StateError& e) {
        EXPECT_STREQ(e.what(), "Account 3000 is missing from the chart of accounts.");
    }
    // Only "Current" is left. A failed attempt must leave no bank row, no new ledger account and
    // no entry, otherwise code 1011 would be taken by an account that no bank uses.
    EXPECT_EQ(temp.store().list("bank_accounts").size(), 1u);
    EXPECT_FALSE(accounts.byCode("1011"));
    EXPECT_EQ(count("journal_entries"), 0);
}

TEST_F(BankServiceTest, UnclearedListsTheBanksLinesUpToTheStatementDate) {
    const Row current = add("Current", "100.00");
    const Row other = add("Savings", "900.00");
    // The lines are posted out of date order on purpose, so the expected list also proves the
    // sorting by date. The line of 1 June is past the statement date and the one on the other bank
    // does not belong here, so both must be missing.
    bankLine(current, dates::fromYmd(2025, 5, 10), "40.00", "Deposit");
    bankLine(current, dates::fromYmd(2025, 5, 3), "-15.25", std::nullopt, "Fuel");
    bankLine(current, dates::fromYmd(2025, 5, 20), "-5.00", std::nullopt);
    bankLine(current, dates::fromYmd(2025, 6, 1), "70.00", "Too late");
    bankLine(other, dates::fromYmd(2025, 5, 4), "1.00", "Elsewhere");

    std::vector<std::string> listed;
    for (const auto& line : bank.uncleared(current["id"], dates::fromYmd(2025, 5, 31))) {
        // The memo of the line comes first, then that of the entry, as for "Fuel" and the opening
        // balance. With neither it is empty, which is why the last expected text has two spaces in
        // a row.
        listed.push_back(line.entryDate + " " + line.memo + " " + line.amount.toDecimalString());
        EXPECT_EQ(line.entryNumber.substr(0, 3), "JE-");
        // 36 characters is the length of a UUID written with its hyphens.
        EXPECT_EQ(line.lineId.size(), 36u);
    }
    EXPECT_THAT(listed, ElementsAre("2025-05-01 Opening balance - Current 100.00", "2025-05-03 Fuel -15.25",
                                    "2025-05-10 Deposit 40.00", "2025-05-20  -5.00"));
}

TEST_F(BankServiceTest, ReconcilesAStatementAndStartsTheNextFromIt) {
    const Row current = add("Current", "100.00");
    bankLine(current, dates::fromYmd(2025, 5, 10), "40.00", "Deposit");
    bankLine(current, dates::fromYmd(2025, 5, 12), "-30.00", "Rent");
    const std::string id = current["id"];
    const Date statement = dates::fromYmd(2025, 5, 31);

    const auto lines = bank.uncleared(id, statement);
    ASSERT_EQ(lines.size(), 3u);
    // The difference is the statement balance less the lines cleared earlier and those ticked now.
    // With nothing cleared or ticked, the whole 110.00 is unexplained.
    EXPECT_EQ(bank.difference(id, m("110.00"), {}), m("110.00"));
    // In date order the lines are 100.00, 40.00 and -30.00. Ticking the first and the last gives
    // 70.00, which leaves the deposit open for the next statement.
    const std::vector<RecLine> ticked = {lines[0], lines[2]};
    EXPECT_EQ(bank.difference(id, m("70.00"), ticked), Money());

    // 20.00 - 70.00 = -50.00, so the save is refused, and the count below shows that nothing was
    // stored.
    EXPECT_EQ(messageOf<FernhollowException>([&] { bank.save(id, m("20.00"), statement, ticked); }),
              "The statement does not agree yet: -50.00 is unexplained.");
    EXPECT_EQ(count("bank_reconciliations"), 0);

    const Row saved = bank.save(id, m("70.00"), statement, ticked);
    EXPECT_EQ(saved["bank_account_id"], id);
    EXPECT_EQ(saved["statement_date"], "2025-05-31");
    EXPECT_EQ(saved["statement_balance"], "70.00");
    EXPECT_EQ(saved["reconciled_balance"], "70.00");
    EXPECT_EQ(saved["status"], "completed");
    // The ids are stored as JSON text in one column, so they have to be parsed before they can be
    // compared.
    EXPECT_EQ(Row::parse(saved["cleared_line_ids"].get<std::string>()),
              Row::array({lines[0].lineId, lines[2].lineId}));
    EXPECT_EQ(temp.store()
                  .query("SELECT user_id FROM audit_logs WHERE entity = 'bank_reconciliations'")
                  .at(0)["user_id"],
              "user-3");

    bankLine(current, dates::fromYmd(2025, 6, 2), "5.00", "Interest");
    // The deposit that was not ticked in May comes back together with the new interest line; the
    // two cleared lines do not.
    const auto next = bank.uncleared(id, dates::fromYmd(2025, 6, 30));
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0].memo, "Deposit");
    EXPECT_EQ(next[1].memo, "Interest");
    // The 70.00 cleared in May counts without being ticked again: 115.00 - 70.00 = 45.00, which is
    // exactly the 40.00 and 5.00 still open.
    EXPECT_EQ(bank.difference(id, m("115.00"), {}), m("45.00"));
    EXPECT_EQ(bank.save(id, m("115.00"), dates::fromYmd(2025, 6, 30), next)["reconciled_balance"], "115.00");
    EXPECT_TRUE(bank.uncleared(id, dates::fromYmd(2025, 6, 30)).empty());
}

TEST_F(BankServiceTest, OnlyCompletedReconciliationsOfTheSameBankClearLines) {
    const Row current = add("Current", "100.00");
    const std::string other = add("Savings")["id"];
    // All of the first three reconciliations name this same opening line, but one is a draft, one
    // belongs to another bank and one is deleted, so none of them may clear it.
    const Row cleared = Row::array({bank.uncleared(current["id"], day).at(0).lineId});
    reconciliation(current["id"], "draft", cleared);
    reconciliation(other, "completed", cleared);
    temp.store().softDelete("bank_reconciliations", reconciliation(current["id"], "completed", cleared));
    reconciliation(current["id"], "completed", "");

    EXPECT_EQ(bank.uncleared(current["id"], day).size(), 1u);
    // Had one of them counted, the opening 100.00 would be cleared already and the difference
    // would be zero.
    EXPECT_EQ(bank.difference(current["id"], m("100.00"), {}), m("100.00"));
}

TEST_F(BankServiceTest, AnyNumberOfClearedLinesIsSummed) {
    const Row current = add("Current", "100.00");
    Row cleared = Row::array({bank.uncleared(current["id"], day).at(0).lineId});
    // More ids than any SQLite build lets one statement bind as separate parameters.
    for (int i = 0; i < 260000; ++i)
        cleared.push_back("missing-line-" + std::to_string(i));
    reconciliation(current["id"], "completed", cleared);
    // Only the first id belongs to a real line, so 100.00 is cleared and 130.00 - 100.00 = 30.00
    // remains. Ids without a line add nothing and cause no error.
    EXPECT_EQ(bank.difference(current["id"], m("130.00"), {}), m("30.00"));
}

TEST_F(BankServiceTest, AMissingBankAccountIsRefused) {
    const Row gone = add("Gone");
    temp.store().softDelete("bank_accounts", gone["id"]);
    // A deleted account and one that never existed get the same answer from all three calls. Even
    // a save that would agree at zero is refused.
    for (const std::string& id : {gone["id"].get<std::string>(), std::string("no-such-bank")}) {
        EXPECT_EQ(messageOf<FernhollowException>([&] { bank.uncleared(id, day); }), "Bank account not found.");
        EXPECT_EQ(messageOf<FernhollowException>([&] { bank.difference(id, Money(), {}); }), "Bank account not found.");
        EXPECT_EQ(messageOf<FernhollowException>([&] { bank.save(id, Money(), day, {}); }), "Bank account not found.");
    }
    EXPECT_EQ(count("bank_reconciliations"), 0);
}

} // namespace
