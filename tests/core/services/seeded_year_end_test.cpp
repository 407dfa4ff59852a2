/*
 * Runs the year-end close and a customer's opening balance against the chart of accounts that the
 * fixture supplies. Closing a year that has not ended must fail with its end date in the message.
 * A past year with one sale and one cost is then closed, and its profit must land in account 3900.
 */
#include "core/services/contact_service.h"
#include "core/services/report_service.h"
#include "core/services/year_end_service.h"
#include "core/utils/fernhollow_exception.h"

#include "support/business_fixture.h"

#include <gtest/gtest.h>

namespace {

// The fixed account codes that the contact and year-end services rely on, in the shipped chart.
TEST(SeededYearEnd, ShippedChartCarriesOpeningBalancesAndTheCloseThrough) {
    BusinessFixture books;
    LocalStore& store = books.store();
    AccountService& accounts = books.accounts;
    JournalService& journal = books.journal;
    ReportService reports(store);
    YearEndService yearEnd(store, accounts, journal, reports, Clock::system(), std::nullopt);

    // Read before the past year is saved below, so row 0 cannot be that year.
    const Row current = store.list("fiscal_years").at(0);
    try {
        yearEnd.close(current["id"]);
        FAIL();
    } catch (const FernhollowException& e) {
        EXPECT_EQ(e.what(), "You can only close a year after it has ended (" +
                                current["end_date"].get<std::string>() + ").");
    }

    const Row customer = ContactService(store, accounts, journal, std::nullopt)
                             .save({{"name", "Thandi"}}, Money::units(500));
    // The wide range catches the opening balance whatever date it was posted on.
    const LedgerReport statement =
        reports.ledger(accounts.idByCode("1100"), dates::fromYmd(2000, 1, 1), dates::fromYmd(2100, 1, 1),
                       customer["id"].get<std::string>());
    EXPECT_EQ(statement.closing(), Money::units(500));

    const std::string past = store.save(
        "fiscal_years",
        {{"name", "FY 2020/2021"}, {"start_date", "2020-04-01"}, {"end_date", "2021-03-31"}})["id"];
    const Money sale = Money::units(300), cost = Money::units(120);
    journal.post({dates::fromYmd(2020, 6, 1),
                  {{accounts.idByCode("1010"), sale, Money()}, {accounts.idByCode("4000"), Money(), sale}}});
    journal.post({dates::fromYmd(2020, 7, 1),
                  {{accounts.idByCode("6900"), cost, Money()}, {accounts.idByCode("1010"), Money(), cost}}});
    yearEnd.close(past);
    // Dated on the closed year's last day. Sales of 300 less costs of 120 leave 180, held in 3900
    // and no longer counted as current earnings.
    const BalanceSheet sheet = reports.balanceSheet(dates::fromYmd(2021, 3, 31));
    EXPECT_TRUE(sheet.currentEarnings.isZero());
    ASSERT_EQ(sheet.equity.size(), 1u);
    EXPECT_EQ(sheet.equity[0].code, "3900");
    EXPECT_EQ(sheet.equity[0].amount, Money::units(180));
}

} // namespace
