#pragma once

#include "core/config/api_config.h"
#include "core/database/registry_controller.h"
#include "core/network/api_client.h"
#include "core/platform/data_protection.h"
#include "core/providers/data_version.h"
#include "core/providers/open_business.h"
#include "core/providers/service_set.h"
#include "core/services/seed_service.h"
#include "core/utils/clock.h"

#include <QObject>

#include <chrono>
#include <memory>
#include <string>

class SessionController;
class SyncController;
class AppLists;

struct AppContextOptions {
    std::string baseUrl = ApiConfig::baseUrl;
    // Where the key that protects the token files lives.
    std::string keyFolder = DataProtection::defaultKeyFolder();
    ApiClient::Timeouts timeouts = {};
    SeedService::AssetTextLoader assets = SeedService::shippedAsset;
    std::chrono::milliseconds syncPeriod{60000};
    // How often server-side posting looks whether the sync engine is free again.
    std::chrono::milliseconds syncPollInterval{200};
    // Today's date for the services and lists, the same clock the screens read.
    const Clock* clock = &Clock::system();
};

// The application-wide container: the registry, the open business (database, row
// store, token store, API client and sync engine of the active entry, opened anew only
// when the active file or the data folder changes), the session, the sync controller,
// the data version, the services and the shared lists.
class AppContext : public QObject {
    Q_OBJECT
public:
    AppContext(RegistryController& registry, std::string deviceId, AppContextOptions options = {},
               QObject* parent = nullptr);
    ~AppContext() override;

    RegistryController& registry() const { return _registry; }
    const std::string& deviceId() const { return _deviceId; }
    const AppContextOptions& options() const { return _options; }
    const Clock& clock() const { return *_options.clock; }
    const std::string& dataFolder() const { return _registry.state().directory(); }

    std::shared_ptr<OpenBusiness> openBusiness() const { return _business; }
    AppDatabase& database() const { return _business->database(); }
    LocalStore& localStore() const { return _business->store(); }
    TokenStore& tokenStore() const { return _business->tokens(); }
    ApiClient& apiClient() const { return _business->api(); }
    SyncEngine& syncEngine() const { return _business->engine(); }

    // The token file of any entry: in the data folder, or the default one when that is empty.
    std::string tokenPath(const BusinessEntry& entry) const;
    DataProtection protection() const { return DataProtection(_options.keyFolder); }
    OpenBusiness::Connection connection(std::function<void()> onSessionExpired) const;

    SessionController& session() const { return *_session; }
    SyncController& syncController() const { return *_sync; }
    DataVersion& dataVersion() { return _dataVersion; }
    AppLists& lists() const { return *_lists; }

    // The services of the open business and the current session; hold the pointer to
    // keep them across a wait.
    std::shared_ptr<ServiceSet> services();
    AccountService& accountService() { return services()->accounts; }
    JournalService& journalService() { return services()->journal; }
    ContactService& contactService() { return services()->contacts; }
    StockService& stockService() { return services()->stock; }
    PayrollService& payrollService() { return services()->payroll; }
    const CurrencyFormat& currencyFormat() { return services()->currencyFormat; }
    ReportService& reportService() { return services()->reports; }
    BankService& bankService() { return services()->bank; }
    LedgerRepository& ledgerRepository() { return services()->ledger; }
    NumberService& numberService() { return services()->numbers; }
    RemotePosting* remotePosting() { return services()->remotePosting.get(); }
    DocumentService& documentService() { return services()->documents; }
    BudgetService& budgetService() { return services()->budgets; }
    YearEndService& yearEndService() { return services()->yearEnd; }
    LeaveService& leaveService() { return services()->leave; }

    // Ends every successful write: the lists on screen reload, the pending count is
    // taken again and a sync starts; neither request is waited for.
    void afterWrite();

signals:
    // Another database or token store is open now.
    void businessChanged();

private:
    void follow();
    void sessionExpiredFrom(const TokenStore* tokens);

    RegistryController& _registry;
    std::string _deviceId;
    AppContextOptions _options;
    DataVersion _dataVersion;
    std::shared_ptr<OpenBusiness> _business;
    std::shared_ptr<ServiceSet> _services;
    std::unique_ptr<SessionController> _session;
    std::unique_ptr<SyncController> _sync;
    std::unique_ptr<AppLists> _lists;
};
