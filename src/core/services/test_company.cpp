/*
 * Fills a new database file with the demonstration business. populate opens the file and hands it
 * to fill, which writes the mode and the profile, then the seeded defaults, and then loads the
 * sample data through services that all share one LocalStore. The connection is closed before
 * populate ends, and a failure on the way is rethrown only after that.
 */
#include "core/services/test_company.h"

#include "core/accounting/account_service.h"
#include "core/accounting/journal_service.h"
#include "core/database/app_database.h"
#include "core/database/local_store.h"
#include "core/payroll/leave_service.h"
#include "core/payroll/payroll_service.h"
#include "core/services/bank_service.h"
#include "core/services/budget_service.h"
#include "core/services/business_repository.h"
#include "core/services/contact_service.h"
#include "core/services/document_service.h"
#include "core/services/sample_data_service.h"
#include "core/services/stock_service.h"
#include "core/sync/number_service.h"

#include <cctype>
#include <exception>
#include <filesystem>
#include <sstream>

namespace {

BusinessProfile demonstrationProfile() {
    BusinessProfile profile;
    profile.id = TestCompany::businessId();
    profile.name = TestCompany::name;
    profile.tin = "204817365";
    profile.address = "Plot 12, Jacaranda Avenue, Riverside";
    profile.phone = "2404 5521";
    profile.email = "accounts@jacaranda-hardware.example";
    profile.taxEnabled = true;
    profile.taxRate = "15";
    profile.taxLabel = "VAT";
    profile.currency = AppCurrency::szl;
    profile.decimalPlaces = 2;
    profile.fiscalYearStartMonth = 4;
    return profile;
}

// The store and the services live in this coroutine's frame, so the references they hold stay
// valid while sample.load is suspended. The database and the clock belong to the caller and must
// outlive the task.
QCoro::Task<void> fill(AppDatabase& db, std::string folder, const Clock& clock,
                       SeedService::AssetTextLoader loadAsset) {
    LocalStore store(db);
    store.setMeta("mode", "offline");
    store.setMeta("is_test_company", "1");
    BusinessRepository(store, StorageMode::offline, nullptr, std::move(folder))
        .saveLocal(demonstrationProfile());
    // The 4 here and the "15" and "SZL" further down repeat the start month, tax rate and currency
    // of demonstrationProfile, so a change there has to be made here as well.
    SeedService(store, std::move(loadAsset)).seedOfflineBusiness(4, clock.today());

    AccountService accounts(store);
    JournalService journal(store, std::nullopt);
    StockService stock(store, accounts, journal);
    NumberService numbers(store, StorageMode::offline);
    DocumentService documents(nullptr, store, accounts, journal, stock, numbers, std::nullopt, "SZL");
    ContactService contacts(store, accounts, journal, std::nullopt);
    BankService banks(store, accounts, journal, std::nullopt);
    BudgetService budgets(store, std::nullopt);
    PayrollService payroll(store, accounts, journal, std::nullopt);
    LeaveService leave(store, std::nullopt);
    SampleDataService sample(store, accounts, journal, stock, documents, contacts, banks, budgets, payroll,
                             leave, "15", clock);
    co_await sample.load();
}

} // namespace

std::string TestCompany::businessId() {
    std::string shopName = name;
    // The name must contain " (TEST)": without it rfind returns npos and erase throws. "Jacaranda
    // Hardware (TEST)" becomes "Jacaranda Hardware", and in the end "test-jacaranda-hardware".
    shopName.erase(shopName.rfind(" (TEST)"));
    std::istringstream words(shopName);
    std::string id = "test", word;
    while (words >> word) {
        // std::tolower is undefined for negative values, hence the step through unsigned char.
        for (char& c : word)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        id += "-" + word;
    }
    return id;
}

QCoro::Task<void> TestCompany::populate(std::string path, const Clock& clock,
                                        SeedService::AssetTextLoader loadAsset) {
    const auto db = AppDatabase::file(path);
    std::exception_ptr failure;
    try {
        const std::string folder = std::filesystem::path(path).parent_path().string();
        co_await fill(*db, folder, clock, std::move(loadAsset));
    } catch (...) {
        // The exception is kept rather than left to fly, so that one close call serves both
        // success and failure.
        failure = std::current_exception();
    }
    db->close();
    if (failure)
        std::rethrow_exception(failure);
}
