#pragma once

#include "core/database/app_database.h"
#include "core/database/local_store.h"
#include "core/network/api_client.h"
#include "core/network/token_store.h"
#include "core/sync/sync_engine.h"

#include <functional>
#include <memory>
#include <string>

// The open business: its database with the row store over it, its token store, the API
// client that signs requests with those tokens and the sync engine over store and client.
// Work that outlives a switch of business holds the object by shared pointer, so what it
// uses stays alive; the database itself is closed as soon as another one replaces it.
class OpenBusiness {
public:
    struct Connection {
        std::string deviceId;
        std::string baseUrl;
        ApiClient::Timeouts timeouts;
        std::function<void()> onSessionExpired;
    };

    OpenBusiness(std::shared_ptr<AppDatabase> database, std::shared_ptr<TokenStore> tokens,
                 const Connection& connection);
    OpenBusiness(const OpenBusiness&) = delete;
    OpenBusiness& operator=(const OpenBusiness&) = delete;

    const std::shared_ptr<AppDatabase>& databaseHandle() const { return _database; }
    AppDatabase& database() const { return *_database; }
    LocalStore& store() const { return *_store; }
    TokenStore& tokens() const { return *_tokens; }
    ApiClient& api() const { return *_api; }
    SyncEngine& engine() const { return *_engine; }

    // The same database and row store with another token store, client and engine.
    std::shared_ptr<OpenBusiness> withTokens(std::shared_ptr<TokenStore> tokens,
                                             const Connection& connection) const;

private:
    OpenBusiness(std::shared_ptr<AppDatabase> database, std::shared_ptr<LocalStore> store,
                 std::shared_ptr<TokenStore> tokens, const Connection& connection);

    std::shared_ptr<AppDatabase> _database;
    std::shared_ptr<LocalStore> _store;
    std::shared_ptr<TokenStore> _tokens;
    std::unique_ptr<ApiClient> _api;
    std::unique_ptr<SyncEngine> _engine;
};
