/*
 * Checks what a new offline business is seeded with: the chart of accounts, number sequences,
 * statutory rates and a first fiscal year. The service reads its defaults as JSON text through a
 * loader, and tests can pass their own loader to alter or break that text before it is parsed.
 * Each fixture test starts on a fresh temporary database, runs the seed and reads the tables back.
 * The fiscal year calculation is a static function and is tested without a database.
 */
#include "core/services/seed_service.h"

#include "support/temp_database.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using testing::ElementsAre;

TEST(SeedServiceFiscalYear, SpansTheYearThatHoldsToday) {
    struct Case {
        Date today;
        int startMonth;
        const char *name, *start, *end;
    };
    // The year begins in the current calendar year once the start month is reached, and otherwise
    // in the one before: with a start in April, 2025-03-31 still belongs to 2024-04-01. The name
    // always joins two years, even when a January start keeps the whole span inside 2025. The
    // cases with a March start check that the end falls on February 29 in a leap year and on the
    // 28th otherwise.
    const Case cases[] = {
        {dates::fromYmd(2025, 3, 31), 4, "FY 2024/2025", "2024-04-01", "2025-03-31"},
        {dates::fromYmd(2025, 4, 1), 4, "FY 2025/2026", "2025-04-01", "2026-03-31"},
        {dates::fromYmd(2025, 1, 1), 1, "FY 2025/2026", "2025-01-01", "2025-12-31"},
        {dates::fromYmd(2025, 12, 31), 1, "FY 2025/2026", "2025-01-01", "2025-12-31"},
        {dates::fromYmd(2024, 2, 10), 3, "FY 2023/2024", "2023-03-01", "2024-02-29"},
        {dates::fromYmd(2024, 3, 1), 3, "FY 2024/2025", "2024-03-01", "2025-02-28"},
        {dates::fromYmd(2025, 12, 1), 12, "FY 2025/2026", "2025-12-01", "2026-11-30"},
    };
    for (const auto& c : cases) {
        const Row year = SeedService::firstFiscalYear(c.today, c.startMonth);
        EXPECT_EQ(year["name"], c.name) << dates::iso(c.today);
        EXPECT_EQ(year["start_date"], c.start) << dates::iso(c.today);
        EXPECT_EQ(year["end_date"], c.end) << dates::iso(c.today);
        EXPECT_EQ(year["status"], "open");
    }
    // A start month outside the calendar is rejected, not wrapped round into the next year.
    EXPECT_THROW(SeedService::firstFiscalYear(dates::fromYmd(2025, 1, 1), 13), std::invalid_argument);
}

class SeedServiceTest : public ::testing::Test {
protected:
    // Counts every row, with no filter on deleted ones, so zero means that the table is truly
    // empty.
    std::int64_t count(const char* table) {
        return temp.store().query(std::string("SELECT COUNT(*) AS c FROM ") + table).front()["c"];
    }

    // The shipped file with one change made to its decoded form.
    static SeedService::AssetTextLoader changed(const std::string& file, std::function<void(Row&)> change) {
        // The path and the change are captured by value because the loader is used after changed()
        // has returned. Other assets pass through untouched, so a path that does not match exactly
        // would leave the whole seed as shipped.
        return [=](const std::string& path) {
            std::string text = SeedService::shippedAsset(path);
            if (path != file)
                return text;
            // Editing the decoded form and dumping it again keeps the text valid JSON, so a test
            // fails on the content it changed and not on syntax.
            Row decoded = Row::parse(text);
            change(decoded);
            return decoded.dump();
        };
    }

    TempDatabase temp;
};

TEST_F(SeedServiceTest, SeedsTheChartOfAccounts) {
    SeedService(temp.store()).seedOfflineBusiness(4, dates::today());

    // Keyed by code, so two accounts with the same code would collapse into one and lower the size
    // checked at the end.
    std::map<std::string, Row> byCode;
    for (auto& account : temp.store().list("accounts"))
        byCode[account["code"].get<std::string>()] = account;
    for (const char* code : {"1010", "1100", "1200", "2000", "2100", "2110", "2120", "2200", "3000", "3900",
                             "4000", "4100", "4900", "5000", "6000", "6010", "6900"}) {
        // Has to come before the lookup below, since operator[] on a map would insert a missing
        // code as an empty row.
        ASSERT_TRUE(byCode.contains(code)) << code;
        EXPECT_EQ(byCode[code]["is_system"], 1) << code;
    }
    EXPECT_FALSE(byCode.contains("2210"));
    EXPECT_FALSE(byCode.contains("5100"));
    EXPECT_EQ(byCode["1000"]["is_system"], 1);
    EXPECT_EQ(byCode["6100"]["is_system"], 0);
    EXPECT_EQ(byCode["3100"]["is_system"], 0);

    // Grouping by subtype and comparing whole sets also catches an extra account that claims a
    // subtype, not just a missing one.
    std::map<std::string, std::set<std::string>> bySubtype;
    for (const auto& [code, account] : byCode) {
        EXPECT_EQ(account["is_active"], 1) << code;
        EXPECT_EQ(account["sync_state"], "pending") << code;
        EXPECT_EQ(account["id"].get<std::string>().size(), 36u) << code;
        // Accounts without a subtype hold null here, and reading null as a string would throw.
        if (account["subtype"].is_string())
            bySubtype[account["subtype"].get<std::string>()].insert(code);
    }
    EXPECT_EQ(bySubtype["cash"], std::set<std::string>({"1000"}));
    EXPECT_EQ(bySubtype["bank"], std::set<std::string>({"1010"}));
    EXPECT_EQ(bySubtype["cogs"], std::set<std::string>({"5000"}));
    EXPECT_EQ(bySubtype["payroll"], std::set<std::string>({"2110", "2120", "2200"}));
    EXPECT_EQ(byCode["3000"]["name"], "Opening Balances Equity");
    EXPECT_EQ(byCode["3000"]["type"], "equity");
    EXPECT_EQ(byCode.size(), 33u);
}

TEST_F(SeedServiceTest, SeedsSequencesRatesAndTheFirstYearWithoutActivityRecords) {
    SeedService(temp.store()).seedOfflineBusiness(4, dates::today());

    // Each row is flattened to "doc_type prefix", so one comparison covers the full list and an
    // extra sequence fails it as well.
    std::vector<std::string> sequences;
    for (const auto& row : temp.store().query("SELECT * FROM number_sequences ORDER BY doc_type")) {
        sequences.push_back(row["doc_type"].get<std::string>() + " " + row["prefix"].get<std::string>());
        EXPECT_EQ(row["next_number"], 1);
        EXPECT_EQ(row["padding"], 5);
    }
    EXPECT_THAT(sequences, ElementsAre("bill BILL-", "credit_note CN-", "debit_note DN-", "invoice INV-",
                                       "quotation QUO-", "receipt REC-"));

    // Each rate becomes one line of kind, label, lower bound, upper bound, rate and fixed amount,
    // with "-" for null. The top band reads 200000|-|33|- because it has no upper bound.
    std::vector<std::string> rates;
    for (const auto& row : temp.store().list("statutory_rates")) {
        std::string text = row["kind"].get<std::string>() + "|" + row["label"].get<std::string>();
        // get<std::string>() throws on a JSON number, so this also proves that the amounts are
        // stored as text.
        for (const char* key : {"band_from", "band_to", "rate", "fixed_amount"})
            text += "|" + (row[key].is_null() ? std::string("-") : row[key].get<std::string>());
        rates.push_back(text);
        EXPECT_EQ(row["effective_from"], "2024-01-01");
        EXPECT_TRUE(row["effective_to"].is_null());
    }
    // ElementsAre checks the order too, so the rates must be listed in the order shown here.
    EXPECT_THAT(
        rates,
        ElementsAre(
            "paye_bracket|PAYE tax band|0|100000|20|-", "paye_bracket|PAYE tax band|100000|150000|25|-",
            "paye_bracket|PAYE tax band|150000|200000|30|-", "paye_bracket|PAYE tax band|200000|-|33|-",
            "paye_rebate|PAYE yearly rebate|-|-|-|8200", "enpf_employee|ENPF - employee %|-|-|5|-",
            "enpf_employer|ENPF - employer %|-|-|5|-", "enpf_ceiling|ENPF monthly pay ceiling|-|-|-|3700"));

    const Rows years = temp.store().list("fiscal_years");
    ASSERT_EQ(years.size(), 1u);
    // The expected row comes from the same function the cases above pin down, because the seed
    // runs on the real current date and fixed text would go stale.
    const Row expected = SeedService::firstFiscalYear(dates::today(), 4);
    for (const char* key : {"name", "start_date", "end_date", "status"})
        EXPECT_EQ(years.front()[key], expected[key]) << key;

    // Seeding must not show up as user activity, although it writes to several tables.
    EXPECT_EQ(count("audit_logs"), 0);
}

TEST_F(SeedServiceTest, KeepsAnExistingSequenceAndConvertsNumericRatesToText) {
    // Inserted before the seed runs, with a prefix, number and padding that all differ from the
    // defaults, so overwriting any one of them would be noticed.
    temp.store().execute("INSERT INTO number_sequences(doc_type, prefix, next_number, padding) "
                         "VALUES('invoice','F-',42,3)");
    // Replaces the whole list with a single band whose values are JSON numbers. The inner braces
    // of key and value pairs make an object, and the outer ones make it the one element of the
    // array.
    const auto numeric = changed("assets/seeds/statutory_defaults.json", [](Row& file) {
        file["rates"] = Row::array({{{"kind", "paye_bracket"},
                                     {"band_from", 0},
                                     {"band_to", 1500.5},
                                     {"rate", 20},
                                     {"fixed_amount", nullptr}}});
    });
    SeedService(temp.store(), numeric).seedOfflineBusiness(1, dates::today());

    const Row invoice =
        temp.store().query("SELECT * FROM number_sequences WHERE doc_type = 'invoice'").front();
    EXPECT_EQ(invoice["prefix"], "F-");
    EXPECT_EQ(invoice["next_number"], 42);
    EXPECT_EQ(invoice["padding"], 3);

    const Row rate = temp.store().list("statutory_rates").at(0);
    // The text must keep the number as written: 0 stays "0" without decimals, and 1500.5 keeps its
    // fraction.
    EXPECT_EQ(rate["band_from"], "0");
    EXPECT_EQ(rate["band_to"], "1500.5");
    EXPECT_EQ(rate["rate"], "20");
    EXPECT_TRUE(rate["fixed_amount"].is_null());
    // The band above has no label, and a missing optional key is stored as null instead of failing
    // the seed.
    EXPECT_TRUE(rate["label"].is_null());
}

TEST_F(SeedServiceTest, AFailedSeedLeavesNothing) {
    // These must equal the paths the service asks for, or changed() would hand back the shipped
    // text and nothing would throw.
    const std::string chart = "assets/seeds/default_coa.json";
    const std::string rates = "assets/seeds/statutory_defaults.json";
    // Each entry breaks one thing. Some damage the rates file while the chart is still good, and
    // some remove a key from the last entry of a list, so the entries before it are valid and
    // could already have been written when the error appears.
    const std::map<std::string, SeedService::AssetTextLoader> broken = {
        {"missing file", [](const std::string& path) { return SeedService::shippedAsset(path + ".gone"); }},
        {"not JSON", [](const std::string&) { return std::string("{\"accounts\":"); }},
        {"not an object", [](const std::string&) { return std::string("[1, 2]"); }},
        {"system as text", changed(chart, [](Row& f) { f["accounts"][3]["system"] = "yes"; })},
        {"system absent", changed(chart, [](Row& f) { f["accounts"].back().erase("system"); })},
        {"accounts not a list", changed(chart, [](Row& f) { f["accounts"] = Row::object(); })},
        {"sequence not an object", changed(chart, [](Row& f) { f["sequences"].push_back("receipt"); })},
        {"sequence without prefix", changed(chart, [](Row& f) { f["sequences"].back().erase("prefix"); })},
        {"rates absent", changed(rates, [](Row& f) { f.erase("rates"); })},
        {"rate without kind", changed(rates, [](Row& f) { f["rates"].back().erase("kind"); })},
        {"rate as a list", changed(rates, [](Row& f) { f["rates"][0]["rate"] = Row::array({20}); })},
        {"no effective date", changed(rates, [](Row& f) { f.erase("effective_from"); })},
    };
    for (const auto& [name, loader] : broken) {
        // The kind of exception differs with the damage, from a missing file to a wrong type, so
        // any throw is accepted.
        EXPECT_ANY_THROW(SeedService(temp.store(), loader).seedOfflineBusiness(4, dates::today())) << name;
        // All cases share one database, so rows left behind by one failure would also show up in
        // the cases after it. The tables must be empty whichever file was at fault, which makes
        // the seed all or nothing.
        for (const char* table :
             {"accounts", "number_sequences", "statutory_rates", "fiscal_years", "audit_logs"})
            EXPECT_EQ(count(table), 0) << name << " " << table;
    }
}

} // namespace
