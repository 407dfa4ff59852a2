#pragma once

#include "core/network/http_connection.h"
#include "core/network/refresh_flight.h"
#include "core/network/token_store.h"

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The one client of the API server. Every request carries the device id and,
// unless sent without authentication, the stored access token; a request refused
// with 401 is repeated once after a token refresh that all refused requests share.
// Replies are unwrapped from their "data" member and every failure of the HTTP
// layer becomes an ApiException with finished text.
class ApiClient {
public:
    using Json = nlohmann::ordered_json;
    using Fields = HttpConnection::Fields;
    using Timeouts = HttpConnection::Timeouts;

    ApiClient(TokenStore& tokens, std::string deviceId, std::function<void()> onSessionExpired,
              std::string baseUrl, Timeouts timeouts = {});
    ApiClient(const ApiClient&) = delete;
    ApiClient& operator=(const ApiClient&) = delete;

    QCoro::Task<Json> get(std::string path, std::optional<Fields> query = std::nullopt);
    QCoro::Task<Json> post(std::string path, Json body, bool auth = true, Fields headers = {});
    // PUT "/business".
    QCoro::Task<Json> put(Json body);
    // POST "/business/logo": the file at `path` as the multipart field "logo".
    QCoro::Task<Json> upload(std::string path);
    // GET "/business/logo" as raw bytes; empty when the reply has no body.
    QCoro::Task<std::vector<std::uint8_t>> getBytes();

private:
    struct Call {
        HttpConnection::Request request;
        bool noAuth = false;
        bool retried = false;
    };

    QCoro::Task<Json> call(Call call);
    QCoro::Task<HttpConnection::Reply> send(Call call);
    HttpConnection::Request prepare(const Call& call);
    QCoro::Task<bool> refresh();
    QCoro::Task<bool> doRefresh();

    TokenStore& _tokens;
    std::string _deviceId;
    std::function<void()> _onSessionExpired;
    HttpConnection _connection;
    // The refresh travels on a plain connection of its own: no default headers,
    // no token, no device id, no handling of refused requests.
    HttpConnection _refreshConnection;
    std::shared_ptr<RefreshFlight> _refreshInFlight;
};
