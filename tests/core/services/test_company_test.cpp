/*
 * Builds the demonstration company into a SQLite file and inspects the result by opening that file
 * again. The first test checks the profile, the number of records of each kind, the balance of the
 * books and the stock quantities. The other two pass a loader that breaks one seed file, so
 * populate fails early or partway through the sample data. In each case populate must release the
 * file, which is checked before the test opens it itself.
 */
#include "core/services/test_company.h"

#include "core/database/app_database.h"
#include "core/database/local_store.h"
#include "core/services/business_repository.h"
#include "core/services/report_service.h"
#include "core/services/seed_service.h"
#include "core/services/stock_service.h"
#include "core/utils/app_exception.h"

#include "support/await_task.h"
#include "support/manual_clock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>

namespace {

// Whether this process still holds the file open: the test company must have closed it.
bool openInThisProcess(const std::string& path) {
    const auto target = std::filesystem::canonical(path);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // A descriptor whose link cannot be read is skipped instead of ending the scan with an
        // exception.
        const auto linked = std::filesystem::read_symlink(entry.path(), error);
        if (!error && linked == target)
            return true;
    }
    return false;
}

class TestCompanyTest : public ::testing::Test {
protected:
    std::string path() const { return dir.path().toStdString() + "/test.sqlite"; }
    // Waits for the task to finish, so exceptions thrown inside it can be caught by the test.
    void populate(SeedService::AssetTextLoader loader = SeedService::shippedAsset) {
        awaitTask(TestCompany::populate(path(), clock, std::move(loader)));
    }
    // Expects the query to name its group column k and its count n.
    std::map<std::string, std::int64_t> counted(LocalStore& store, const std::string& sql) {
        std::map<std::string, std::int64_t> counts;
        for (const Row& row : store.query(sql))
            counts[row["k"].get<std::string>()] = row["n"].get<std::int64_t>();
        return counts;
    }

    QTemporaryDir dir;
    // A fixed time keeps the sample data from depending on the day the tests run.
    ManualClock clock{ManualClock::utc(dates::fromYmd(2026, 6, 17), std::chrono::hours(12))};
};

TEST_F(TestCompanyTest, BuildsTheWholeDemonstrationBusiness) {
    populate();
    // This has to come before AppDatabase::file below, which opens the same file in this process.
    EXPECT_FALSE(openInThisProcess(path()));

    const auto db = AppDatabase::file(path());
    LocalStore store(*db);
    EXPECT_EQ(store.getMeta("mode"), "offline");
    EXPECT_EQ(store.getMeta("is_test_company"), "1");
    EXPECT_EQ(store.getMeta("sample_data_loaded"), "1");

    const auto profile =
        BusinessRepository(store, StorageMode::offline, nullptr, dir.path().toStdString()).load();
    // Stops the test here when no profile was loaded, since the checks below dereference it.
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->id, "test-jacaranda-hardware");
    EXPECT_EQ(profile->name, TestCompany::name);
    EXPECT_EQ(profile->address, "Plot 12, Jacaranda Avenue, Riverside");
    EXPECT_TRUE(profile->taxEnabled);
    EXPECT_EQ(profile->taxRate, "15");
    EXPECT_EQ(profile->taxLabel, "VAT");
    EXPECT_EQ(profile->currency, AppCurrency::szl);
    EXPECT_EQ(profile->decimalPlaces, 2);
    EXPECT_EQ(profile->fiscalYearStartMonth, 4);
    EXPECT_FALSE(profile->logoPath);

    // Appended to each query. Grouping by the alias k also works where k is a constant, giving a
    // single group.
    const std::string live = " WHERE deleted_at IS NULL GROUP BY k";
    EXPECT_EQ(counted(store, "SELECT type AS k, COUNT(*) AS n FROM contacts" + live),
              (std::map<std::string, std::int64_t>{{"customer", 5}, {"supplier", 2}}));
    EXPECT_EQ(counted(store, "SELECT kind AS k, COUNT(*) AS n FROM items" + live),
              (std::map<std::string, std::int64_t>{{"product", 3}, {"service", 1}}));
    // The key joins type and status, so a wrong status shows up even when the number of documents
    // is right.
    EXPECT_EQ(counted(store, "SELECT doc_type || ' ' || status AS k, COUNT(*) AS n FROM documents" + live),
              (std::map<std::string, std::int64_t>{{"bill paid", 1},
                                                   {"bill sent", 1},
                                                   {"credit_note sent", 1},
                                                   {"invoice paid", 1},
                                                   {"invoice partial", 2},
                                                   {"invoice sent", 2},
                                                   {"quotation draft", 1},
                                                   {"receipt paid", 2}}));
    EXPECT_EQ(counted(store, "SELECT direction AS k, COUNT(*) AS n FROM payments" + live),
              (std::map<std::string, std::int64_t>{{"in", 2}, {"out", 1}}));
    EXPECT_EQ(counted(store, "SELECT status AS k, COUNT(*) AS n FROM pay_runs" + live),
              (std::map<std::string, std::int64_t>{{"calculated", 1}, {"paid", 1}}));
    EXPECT_EQ(counted(store, "SELECT status AS k, COUNT(*) AS n FROM leave_requests" + live),
              (std::map<std::string, std::int64_t>{{"approved", 1}, {"pending", 1}}));
    EXPECT_EQ(counted(store, "SELECT status AS k, COUNT(*) AS n FROM timesheets" + live),
              (std::map<std::string, std::int64_t>{{"approved", 3}}));
    EXPECT_EQ(counted(store, "SELECT 'employees' AS k, COUNT(*) AS n FROM employees" + live),
              (std::map<std::string, std::int64_t>{{"employees", 3}}));
    EXPECT_EQ(counted(store, "SELECT 'lines' AS k, COUNT(*) AS n FROM budget_lines" + live),
              (std::map<std::string, std::int64_t>{{"lines", 24}}));

    // Adds up the lines of the whole journal, so this proves the total balances and not each entry
    // by itself.
    Money debits, credits;
    for (const Row& line : store.query("SELECT debit, credit FROM journal_lines WHERE deleted_at IS NULL")) {
        debits += Money::parse(line["debit"]);
        credits += Money::parse(line["credit"]);
    }
    EXPECT_EQ(debits, credits);
    EXPECT_TRUE(ReportService(store).balanceSheet(dates::fromYmd(2026, 12, 31)).balanced());

    AccountService accounts(store);
    JournalService journal(store, std::nullopt);
    StockService stock(store, accounts, journal);
    // The quantities are worked out twice, by the service and by adding the movement rows here,
    // and both are keyed by SKU because item ids differ from run to run.
    std::map<std::string, Qty> onHand, moved;
    for (const auto& [itemId, quantity] : stock.onHandAll())
        onHand[store.find("items", itemId).value()["sku"].get<std::string>()] = quantity;
    for (const Row& movement : store.query("SELECT i.sku, m.quantity FROM stock_movements m "
                                           "JOIN items i ON i.id = m.item_id WHERE m.deleted_at IS NULL"))
        moved[movement["sku"].get<std::string>()] += Qty::parse(movement["quantity"]);
    // Opening stock, the bills, the invoices, the returned bags and one damaged bag.
    EXPECT_EQ(onHand,
              (std::map<std::string, Qty>{
                  {"CEM-50", Qty::parse("76")}, {"IBR-36", Qty::parse("44")}, {"PNT-20", Qty::parse("24")}}));
    EXPECT_EQ(moved, onHand);
}

TEST_F(TestCompanyTest, UnreadableSeedFileFailsUnchangedAndLeavesTheFileClosed) {
    // Fails for the statutory file alone and passes other paths to the shipped files, so populate
    // gets as far as that file.
    const auto loader = [](const std::string& path) -> std::string {
        if (path.find("statutory") != std::string::npos)
            throw AppException("Unable to load asset: " + path);
        return SeedService::shippedAsset(path);
    };
    try {
        populate(loader);
        FAIL() << "populate went through";
    } catch (const AppException& e) {
        // The loader's own message must arrive without any wrapping.
        EXPECT_STREQ(e.what(), "Unable to load asset: assets/seeds/statutory_defaults.json");
    }
    // The failed run leaves its file on disk. An assert is used because the next check needs the
    // file to exist.
    ASSERT_TRUE(std::filesystem::exists(path()));
    EXPECT_FALSE(openInThisProcess(path()));
    // Linux lets an open file be removed, so this does not replace the descriptor check above.
    EXPECT_TRUE(std::filesystem::remove(path()));
}

TEST_F(TestCompanyTest, SampleDataFailingHalfwayLeavesItsRecordsAndTheFileClosed) {
    // A chart without the bank-charges account stops the sample data among the running costs.
    const auto loader = [](const std::string& path) {
        std::string text = SeedService::shippedAsset(path);
        if (path.find("coa") == std::string::npos)
            return text;
        // The ordered variant keeps the keys in the order of the shipped file when the chart is
        // written out again.
        auto chart = nlohmann::ordered_json::parse(text);
        auto& accounts = chart["accounts"];
        for (auto it = accounts.begin(); it != accounts.end(); ++it)
            if ((*it)["code"] == "6170") {
                // Erasing invalidates the iterator, so the loop must end here.
                accounts.erase(it);
                break;
            }
        return chart.dump();
    };
    try {
        populate(loader);
        FAIL() << "populate went through";
    } catch (const StateError& e) {
        EXPECT_STREQ(e.what(), "Account 6170 is missing from the chart of accounts.");
    }
    EXPECT_FALSE(openInThisProcess(path()));

    const auto db = AppDatabase::file(path());
    LocalStore store(*db);
    // The marker is missing after a failure, although records saved before it remain.
    EXPECT_FALSE(store.getMeta("sample_data_loaded"));
    // Equals the full set in the first test: 1 + 1 + 1 + 1 + 2 + 2 + 1 + 2 = 11. The failure
    // therefore comes after the documents and before either of the two pay runs.
    EXPECT_EQ(store.query("SELECT COUNT(*) AS n FROM documents")[0]["n"], 11);
    EXPECT_EQ(store.query("SELECT COUNT(*) AS n FROM pay_runs")[0]["n"], 0);
}

} // namespace
