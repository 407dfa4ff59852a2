/*
 * Turns the public coroutines into HTTP exchanges and their replies into JSON, bytes or an
 * ApiException. The JSON calls run through call(), which judges the reply that send() brings back,
 * while getBytes() uses send() directly. On a 401, send() awaits refresh(), where concurrent
 * callers share one RefreshFlight around doRefresh(). New tokens reach the repeated request
 * through the TokenStore, which prepare() reads anew each time.
 */
#include "core/network/api_client.h"

#include "core/network/api_exception.h"
#include "core/platform/app_files.h"

#include <filesystem>

namespace {

using Json = ApiClient::Json;

constexpr const char* unreachable = "Cannot reach the server. Check your internet connection.";

// An empty body is a valid null value, as a 204 reply has none; nullopt is kept for text that is
// not JSON. The last argument of parse turns exceptions off, so bad text comes back as a discarded
// value.
std::optional<Json> decode(const std::string& body) {
    if (body.empty())
        return Json();
    Json json = Json::parse(body, nullptr, false);
    if (json.is_discarded())
        return std::nullopt;
    return json;
}

// A missing or null member gives nothing, and a value that is not a string is passed on as its
// JSON text: a code of 42 becomes "42".
std::optional<std::string> textOf(const Json& object, const char* key) {
    if (!object.contains(key) || object[key].is_null())
        return std::nullopt;
    const Json& value = object[key];
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Without a status, `sent` decides whether the caller learns that the server may have acted. With
// one, the server's own error text wins; a body without an "error" object, such as an HTML page
// sent with 502, becomes "Server error (502)".
ApiException failureOf(const HttpConnection::Reply& reply) {
    if (!reply.status)
        return reply.sent ? ApiException::unanswered(unreachable) : ApiException(unreachable);
    const auto json = decode(reply.body);
    if (json && json->is_object() && json->contains("error") && (*json)["error"].is_object()) {
        const Json& error = (*json)["error"];
        std::optional<Json> details;
        if (error.contains("details") && !error["details"].is_null())
            details = error["details"];
        return ApiException(textOf(error, "message").value_or("Request failed"), reply.status,
                            textOf(error, "code"), std::move(details));
    }
    return ApiException("Server error (" + std::to_string(*reply.status) + ")", reply.status);
}

// Called only for succeeded replies, so the status can be dereferenced. {"data": [1]} gives [1],
// an object without "data" or a bare array is returned whole, and an empty body gives null.
Json unwrapped(const HttpConnection::Reply& reply) {
    auto json = decode(reply.body);
    if (!json)
        throw ApiException("Server error (" + std::to_string(*reply.status) + ")", reply.status);
    if (json->is_object() && json->contains("data"))
        return (*json)["data"];
    return std::move(*json);
}

// A reply that gives the server's verdict on the refresh token: new tokens (or a success
// without them, which is as good as a refusal), or a refusal of the request or the token.
bool judgesToken(const HttpConnection::Reply& reply) {
    return reply.succeeded() || reply.status == 400 || reply.status == 401 || reply.status == 403;
}

// Both tokens must be present as strings; half a pair counts as none, and doRefresh() then clears
// the store.
std::optional<std::pair<std::string, std::string>> refreshedTokens(const HttpConnection::Reply& reply) {
    if (!reply.succeeded())
        return std::nullopt;
    const auto json = decode(reply.body);
    if (!json || !json->is_object() || !json->contains("data") || !(*json)["data"].is_object())
        return std::nullopt;
    const Json& data = (*json)["data"];
    if (!data.contains("access_token") || !data["access_token"].is_string() ||
        !data.contains("refresh_token") || !data["refresh_token"].is_string())
        return std::nullopt;
    return std::pair{data["access_token"].get<std::string>(), data["refresh_token"].get<std::string>()};
}

} // namespace

ApiClient::ApiClient(TokenStore& tokens, std::string deviceId, std::function<void()> onSessionExpired,
                     std::string baseUrl, Timeouts timeouts)
    : _tokens(tokens), _deviceId(std::move(deviceId)), _onSessionExpired(std::move(onSessionExpired)),
      _connection(baseUrl, timeouts, {{"Accept", "application/json"}}),
      _refreshConnection(baseUrl, timeouts) {}

QCoro::Task<Json> ApiClient::get(std::string path, std::optional<Fields> query) {
    Call call{.request = {.method = "GET", .path = std::move(path)}};
    if (query)
        call.request.query = std::move(*query);
    co_return co_await this->call(std::move(call));
}

QCoro::Task<Json> ApiClient::post(std::string path, Json body, bool auth, Fields headers) {
    Call call{.request = {.method = "POST",
                          .path = std::move(path),
                          .headers = std::move(headers),
                          .json = body.dump()},
              .noAuth = !auth};
    co_return co_await this->call(std::move(call));
}

QCoro::Task<Json> ApiClient::put(Json body) {
    Call put{.request = {.method = "PUT", .path = "/business", .json = body.dump()}};
    co_return co_await call(std::move(put));
}

QCoro::Task<Json> ApiClient::upload(std::string path) {
    auto bytes = AppFiles::readBytes(path);
    if (!bytes)
        throw ApiException("That file could not be read");
    HttpConnection::File file{"logo", std::filesystem::path(path).filename().string(), std::move(*bytes)};
    Call upload{.request = {.method = "POST", .path = "/business/logo", .file = std::move(file)}};
    co_return co_await call(std::move(upload));
}

QCoro::Task<std::vector<std::uint8_t>> ApiClient::getBytes() {
    Call download{.request = {.method = "GET", .path = "/business/logo"}};
    // Not through call(), which would try to parse the file as JSON.
    const auto reply = co_await send(std::move(download));
    if (!reply.succeeded())
        throw ApiException("Download failed", reply.status);
    co_return std::vector<std::uint8_t>(reply.body.begin(), reply.body.end());
}

QCoro::Task<Json> ApiClient::call(Call call) {
    const auto reply = co_await send(std::move(call));
    if (!reply.succeeded())
        throw failureOf(reply);
    co_return unwrapped(reply);
}

QCoro::Task<HttpConnection::Reply> ApiClient::send(Call call) {
    auto reply = co_await _connection.send(prepare(call));
    if (reply.status != 401 || call.noAuth || call.retried)
        co_return reply;
    // A refresh that ends without a verdict on the token throws through here, so the session goes
    // on; only `false` leads to the code below.
    if (co_await refresh()) {
        call.retried = true;
        // prepare() runs again because the first request carried the old token. The second reply
        // is final, even another 401, so there is no loop.
        co_return co_await _connection.send(prepare(call));
    }
    // A copy: ending the session may end this client too.
    const auto expired = _onSessionExpired;
    if (expired)
        expired();
    // The reply lives in the coroutine frame, so this needs no member of a client that may be
    // gone.
    co_return reply;
}

HttpConnection::Request ApiClient::prepare(const Call& call) {
    HttpConnection::Request request = call.request;
    if (!call.noAuth)
        if (const auto token = _tokens.accessToken())
            request.headers.emplace_back("Authorization", "Bearer " + *token);
    request.headers.emplace_back("X-Device-Id", _deviceId);
    return request;
}

QCoro::Task<bool> ApiClient::refresh() {
    if (const auto running = _refreshInFlight)
        co_return co_await running->outcome();
    const auto flight = std::make_shared<RefreshFlight>();
    // Set before the first suspension, so that a request refused while doRefresh() waits finds
    // this flight and does not spend the refresh token a second time.
    _refreshInFlight = flight;
    bool succeeded = false;
    std::exception_ptr error;
    try {
        succeeded = co_await doRefresh();
    } catch (...) {
        // Held back so that the cleanup below still runs and the waiters get the failure too.
        error = std::current_exception();
    }
    // Reset before finish(): a woken request that is refused again later must start a new refresh,
    // not join this finished one. The local `flight` keeps the object alive meanwhile.
    _refreshInFlight.reset();
    flight->finish(succeeded, error);
    co_return co_await flight->outcome();
}

QCoro::Task<bool> ApiClient::doRefresh() {
    const auto refreshToken = _tokens.refreshToken();
    if (!refreshToken)
        co_return false;
    const Json body = {{"refresh_token", *refreshToken}};
    HttpConnection::Request request{.method = "POST", .path = "/auth/refresh", .json = body.dump()};
    const auto reply = co_await _refreshConnection.send(std::move(request));
    // Only the server's refusal of the token ends the sign-in. Without an answer (no
    // connection, a dropped one, a time-out) or with any other failure (a restart, too
    // many requests) the tokens stand, every request waiting on this refresh fails with
    // that, and the next call refreshes again.
    if (!judgesToken(reply))
        throw failureOf(reply);
    const auto tokens = refreshedTokens(reply);
    if (!tokens) {
        _tokens.clear();
        co_return false;
    }
    _tokens.save(tokens->first, tokens->second);
    co_return true;
}
