#include "core/providers/app_context.h"

#include "core/data_providers/app_lists.h"
#include "core/platform/app_files.h"
#include "core/session/session_controller.h"
#include "core/sync/sync_controller.h"

#include <QPointer>

AppContext::AppContext(RegistryController& registry, std::string deviceId, AppContextOptions options,
                       QObject* parent)
    : QObject(parent), _registry(registry), _deviceId(std::move(deviceId)), _options(std::move(options)) {
    follow();
    _session = std::make_unique<SessionController>(*this);
    _sync = std::make_unique<SyncController>(*this);
    _lists = std::make_unique<AppLists>(*this);
    connect(&_registry, &RegistryController::changed, this, &AppContext::follow);
    connect(this, &AppContext::businessChanged, _session.get(), &SessionController::build);
    connect(_session.get(), &SessionController::changed, this, [this] { _services.reset(); });
    connect(_session.get(), &SessionController::changed, _sync.get(), &SyncController::build);
    _session->build();
}

AppContext::~AppContext() {
    _lists.reset();
    _sync.reset();
    _session.reset();
    _services.reset();
    if (_business)
        _business->database().close();
}

std::string AppContext::tokenPath(const BusinessEntry& entry) const {
    const std::string& folder = dataFolder();
    return AppFiles::join(folder.empty() ? AppFiles::supportDir() : folder, entry.tokens());
}

OpenBusiness::Connection AppContext::connection(std::function<void()> onSessionExpired) const {
    return {.deviceId = _deviceId,
            .baseUrl = _options.baseUrl,
            .timeouts = _options.timeouts,
            .onSessionExpired = std::move(onSessionExpired)};
}

std::shared_ptr<ServiceSet> AppContext::services() {
    if (!_services)
        _services =
            std::make_shared<ServiceSet>(_business, _session->value(), _options.syncPollInterval, clock());
    return _services;
}

void AppContext::afterWrite() {
    _dataVersion.bump();
    _sync->refreshPending();
    _sync->syncNow();
}

// Reopens only what the registry change touched: the database when the data folder or
// the active entry's file changed, the token store (with client and engine) when its
// token file did. Any other change of the registry leaves the open business alone.
void AppContext::follow() {
    const RegistryState& state = _registry.state();
    const std::string databasePath = AppFiles::join(state.directory(), state.active().file());
    const std::string tokens = tokenPath(state.active());
    const bool sameDatabase = _business && _business->database().path() == databasePath;
    if (sameDatabase && _business->tokens().path() == tokens)
        return;
    auto tokenStore = std::make_shared<TokenStore>(tokens, protection());
    const TokenStore* identity = tokenStore.get();
    const auto link = connection([self = QPointer<AppContext>(this), identity] {
        if (self)
            self->sessionExpiredFrom(identity);
    });
    if (sameDatabase) {
        _business = _business->withTokens(std::move(tokenStore), link);
    } else {
        if (_business)
            _business->database().close();
        _business = std::make_shared<OpenBusiness>(std::make_shared<AppDatabase>(databasePath),
                                                   std::move(tokenStore), link);
    }
    _services.reset();
    emit businessChanged();
}

// A client of a business that is no longer open (still finishing a call) must not end
// the session of the one that is.
void AppContext::sessionExpiredFrom(const TokenStore* tokens) {
    if (_session && &_business->tokens() == tokens)
        _session->sessionExpired();
}
