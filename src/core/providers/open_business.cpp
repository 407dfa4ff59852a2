/*
 * Wires up the objects one open business works with, and can rewire them for new tokens while
 * keeping the database and row store.
 */
#include "core/providers/open_business.h"

// `database` is copied, not moved, because the argument beside it dereferences the same pointer
// and arguments have no fixed order of evaluation.
OpenBusiness::OpenBusiness(std::shared_ptr<AppDatabase> database, std::shared_ptr<TokenStore> tokens,
                           const Connection& connection)
    : OpenBusiness(database, std::make_shared<LocalStore>(*database), std::move(tokens), connection) {}

OpenBusiness::OpenBusiness(std::shared_ptr<AppDatabase> database, std::shared_ptr<LocalStore> store,
                           std::shared_ptr<TokenStore> tokens, const Connection& connection)
    : _database(std::move(database)), _store(std::move(store)), _tokens(std::move(tokens)),
      _api(std::make_unique<ApiClient>(*_tokens, connection.deviceId, connection.onSessionExpired,
                                       connection.baseUrl, connection.timeouts)),
      _engine(std::make_unique<SyncEngine>(*_store, *_api)) {}

std::shared_ptr<OpenBusiness> OpenBusiness::withTokens(std::shared_ptr<TokenStore> tokens,
                                                       const Connection& connection) const {
    // The constructor that shares a store is private, out of reach of make_shared.
    return std::shared_ptr<OpenBusiness>(new OpenBusiness(_database, _store, std::move(tokens), connection));
}
