/*
 * Runs an HTTP server on a local port in its own thread and answers from a table of handlers that
 * tests fill in. Each request is turned into a TestRequest, logged and matched by method and path
 * in dispatch(), and the handler's TestResponse is sent back. One mutex guards the routes, the log
 * and the stopping flag, because tests and server threads use them at the same time.
 */
#include "support/test_server.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>
#include <strings.h>

namespace {

TestRequest toTestRequest(const httplib::Request& in, const std::string& basePath) {
    TestRequest out;
    out.method = in.method;
    // With base path "/api", "/api/sync/push" becomes "/sync/push", while "/apix" stays whole
    // because the slash is part of the test.
    out.path = in.path.starts_with(basePath + "/") ? in.path.substr(basePath.size()) : in.path;
    out.query.assign(in.params.begin(), in.params.end());
    out.headers.assign(in.headers.begin(), in.headers.end());
    out.body = in.body;
    for (const auto& [name, file] : in.files)
        out.files.push_back({file.name, file.filename, file.content_type, file.content});
    return out;
}

} // namespace

std::optional<std::string> TestRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    return std::nullopt;
}

std::optional<std::string> TestRequest::param(const std::string& name) const {
    for (const auto& [key, value] : query)
        if (key == name)
            return value;
    return std::nullopt;
}

// The pointer leads into this request's own list, so it is valid only while the request lives
// unchanged.
const TestRequest::File* TestRequest::file(const std::string& name) const {
    for (const auto& file : files)
        if (file.name == name)
            return &file;
    return nullptr;
}

nlohmann::ordered_json TestRequest::json() const {
    // Throws when the body is not valid JSON, an empty one included.
    return nlohmann::ordered_json::parse(body);
}

TestResponse TestResponse::json(const nlohmann::ordered_json& body, int status) {
    return {status, body.dump(), "application/json"};
}

TestResponse TestResponse::text(std::string body, int status, std::string contentType) {
    return {status, std::move(body), std::move(contentType)};
}

TestResponse TestResponse::bytes(std::string body, int status) {
    return {status, std::move(body), "application/octet-stream"};
}

TestServer::TestServer(std::string basePath) : _basePath(std::move(basePath)), _server(new httplib::Server) {
    const auto handle = [this](const httplib::Request& in, httplib::Response& out) {
        const TestResponse response = dispatch(toTestRequest(in, _basePath));
        // A status of 0 stands for no reply: the connection drops after the headers,
        // before the body they announce.
        if (response.status == 0) {
            out.status = 200;
            // Announces 64 bytes, then the provider returns false without writing any, which makes
            // the library break off the transfer.
            out.set_content_provider(64, response.contentType.c_str(),
                                     [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return;
        }
        out.status = response.status;
        out.set_content(response.body, response.contentType.c_str());
    };
    // One handler takes every path of these methods, so routing is left to dispatch() and routes
    // can be added while the server runs.
    const httplib::Server::Handler handler(handle);
    _server->Get(".*", handler);
    _server->Post(".*", handler);
    _server->Put(".*", handler);
    _server->Patch(".*", handler);
    _server->Delete(".*", handler);
    _server->set_keep_alive_timeout(1);

    // Bound before the thread starts, so the port is known to baseUrl() once the constructor
    // returns.
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0)
        throw std::runtime_error("The test server could not bind to 127.0.0.1");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // stop() is a no-op until the server runs, so the destructor must not get there first.
    for (int i = 0; i < 5000 && !_server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestServer::~TestServer() {
    {
        std::lock_guard lock(_mutex);
        // Set and announced before the join: a handler held in waitForStop() would otherwise keep
        // the server thread from ending. The lock is released first, since the waiters need it to
        // wake.
        _stopping = true;
    }
    _stopped.notify_all();
    _server->stop();
    _thread.join();
}

std::string TestServer::unreachableUrl() {
    // The temporary server is destroyed once its address has been built, so the port returned has
    // just been closed.
    return TestServer().baseUrl();
}

std::string TestServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(_port) + _basePath;
}

void TestServer::on(const std::string& method, const std::string& path, TestHandler handler) {
    std::lock_guard lock(_mutex);
    // A second handler for the same method and path replaces the first.
    _routes[{method, path}] = std::move(handler);
}

void TestServer::hang(const std::string& method, const std::string& path) {
    on(method, path, [this](const TestRequest&) {
        waitForStop();
        return TestResponse::text("", 503);
    });
}

std::vector<TestRequest> TestServer::requests() const {
    std::lock_guard lock(_mutex);
    return _log;
}

std::vector<TestRequest> TestServer::requests(const std::string& method, const std::string& path) const {
    std::vector<TestRequest> matching;
    // Works on the copy that requests() returns, so moving entries out leaves the log intact.
    for (auto& request : requests())
        if (request.method == method && request.path == path)
            matching.push_back(std::move(request));
    return matching;
}

std::size_t TestServer::count(const std::string& method, const std::string& path) const {
    return requests(method, path).size();
}

void TestServer::clearRequests() {
    std::lock_guard lock(_mutex);
    _log.clear();
}

TestResponse TestServer::dispatch(const TestRequest& request) {
    TestHandler handler;
    {
        std::lock_guard lock(_mutex);
        // Logged before the lookup, so requests answered with 404 are counted too.
        _log.push_back(request);
        if (const auto found = _routes.find({request.method, request.path}); found != _routes.end())
            handler = found->second;
    }
    if (!handler)
        return TestResponse::text("", 404);
    return handler(request);
}

void TestServer::waitForStop() {
    std::unique_lock lock(_mutex);
    // Checking the flag lets a wait that begins after the stop return at once.
    _stopped.wait(lock, [this] { return _stopping; });
}
