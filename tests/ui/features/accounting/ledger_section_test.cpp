/*
 * Checks the ledger section in both its forms: the ledger of one given account, with its CSV
 * export, and the cash book, which picks an account itself. Entries are posted with fixed dates
 * before and inside the period shown, so opening balance, rows and closing balance can be worked
 * out by hand.
 */
#include "features/accounting/presentation/ledger_section.h"

#include "features/accounting/presentation/ledger_table.h"
#include "shared/widgets/empty_state.h"
#include "ui/features/accounting/accounting_fixture.h"

#include <QFile>
#include <QPushButton>

namespace {

class LedgerSectionTest : public AccountingFixture {
protected:
    LedgerSection* showLedger(bool cashBook, std::optional<std::string> account) {
        auto* section = show(new LedgerSection(screens(), cashBook, std::move(account)));
        // One settle() may not be enough for the table to appear, so tests that need it also wait
        // for ledgerTable().
        settle();
        return section;
    }

    static std::string entryNumber(const Row& entry) { return entry.value("entry_number", ""); }
};

// Plain decimals for the amounts, balances as on screen (quoted when grouped), CR LF
// line ends after a byte-order mark; the file name keeps only letters, digits and blanks.
TEST_F(LedgerSectionTest, TheCsvFileHoldsTheLedgerRows) {
    openEmptyBusiness();
    Row bank = context->localStore().find("accounts", accountId("1010")).value();
    bank["name"] = "Bank (main) / FNB & Co";
    context->localStore().save("accounts", bank);
    // Falls before the period shown, so it goes into the opening balance and gets no row of its
    // own.
    postEntry("1010", "3000", "1500.00", "manual", dates::fromYmd(2026, 3, 10));
    const Row rent = postEntry("6100", "1010", "2000.00", "manual", dates::fromYmd(2026, 5, 2));
    const Row sale = postEntry("1010", "4900", "200.00", "manual", dates::fromYmd(2026, 6, 1));
    LedgerSection* section = showLedger(false, accountId("1010"));
    ASSERT_TRUE(waitUntil([&] { return section->ledgerTable() != nullptr; }));
    // The opening row and two entries. The closing balance is a line in the file but not a row of
    // this table.
    EXPECT_EQ(section->ledgerTable()->table()->rowCount(), 3);

    const std::string path = at("saved.csv");
    // Has to be set before the click, which asks for the path to save to.
    dialogs.saveAnswer = path;
    click(section->ledgerTable()->csvButton());
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(QString::fromStdString(path)); }));
    // A file can exist before its content is complete, so the pending work finishes before it is
    // read.
    settle();
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Running balance: 1,500.00 Dr less 2000.00 gives 500.00 Cr, and 200.00 more on the debit side
    // leaves 300.00 Cr. The closing line totals only the period's own debits and credits, without
    // the 1,500.00 brought forward.
    const std::string expected = "\xEF\xBB\xBF"
                                 "Date,Number,Description,Debit,Credit,Balance\r\n"
                                 ",,Opening balance,,,\"1,500.00 Dr\"\r\n"
                                 "2026-05-02," + entryNumber(rent) + ",Test entry,0.00,2000.00,500.00 Cr\r\n"
                                 "2026-06-01," + entryNumber(sale) + ",Test entry,200.00,0.00,300.00 Cr\r\n"
                                 ",,Closing balance,200.00,2000.00,300.00 Cr\r\n";
    EXPECT_EQ(file.readAll().toStdString(), expected);
    ASSERT_FALSE(dialogs.suggestedNames.empty());
    // Brackets, slash and ampersand go but the blanks around them stay, hence the double blanks.
    EXPECT_EQ(dialogs.suggestedNames.back(), "1010 Bank main  FNB  Co ledger.csv");
}

TEST_F(LedgerSectionTest, AnEmptyPeriodShowsOnlyTheOpeningRow) {
    openEmptyBusiness();
    postEntry("1010", "3000", "100.00", "manual", dates::fromYmd(2026, 3, 10));
    LedgerSection* section = showLedger(false, accountId("1010"));
    // April holds no entries, so the 100.00 posted in March is all there is to show, as the
    // opening balance.
    section->setPeriod(QDate(2026, 4, 1), QDate(2026, 4, 30));
    ASSERT_TRUE(waitUntil([&] { return section->ledgerTable() != nullptr; }));
    settle();
    PagedTable<LedgerTable::Line>* table = section->ledgerTable()->table();
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(cellAt(table, 0, 0).text, "Opening balance");
    EXPECT_EQ(cellAt(table, 0, 5).text, "100.00 Dr");
}

TEST_F(LedgerSectionTest, TheCashBookChoosesTheFirstActiveCashAccount) {
    openEmptyBusiness();
    LedgerSection* cash = showLedger(true, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return cash->account().has_value(); }));
    EXPECT_EQ(cash->account(), accountId("1000"));

    // With both accounts inactive the picker has nothing left to offer.
    for (const char* code : {"1000", "1010"}) {
        Row account = context->localStore().find("accounts", accountId(code)).value();
        account["is_active"] = 0;
        context->localStore().save("accounts", account);
    }
    context->afterWrite();
    LedgerSection* none = showLedger(true, std::nullopt);
    settle();
    // No account is chosen in this case, not even an inactive one, and an empty state stands where
    // the table would be.
    EXPECT_FALSE(none->account().has_value());
    EXPECT_TRUE(none->picker()->options().empty());
    EXPECT_EQ(none->ledgerTable(), nullptr);
    EXPECT_NE(none->findChild<EmptyState*>(), nullptr);
}

} // namespace
