#pragma once

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

// One request as the test server received it. `path` is relative to the API's
// base path ("/sync/push"), or the whole path for a request outside it.
struct TestRequest {
    struct File {
        std::string name;
        std::string filename;
        std::string contentType;
        std::string content;
    };

    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::vector<File> files;

    // Header names compare without regard to case.
    std::optional<std::string> header(const std::string& name) const;
    std::optional<std::string> param(const std::string& name) const;
    const File* file(const std::string& name) const;
    // The body decoded as JSON (throws when it is none).
    nlohmann::ordered_json json() const;
};

struct TestResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";

    static TestResponse json(const nlohmann::ordered_json& body, int status = 200);
    static TestResponse text(std::string body, int status, std::string contentType = "text/plain");
    static TestResponse bytes(std::string body, int status = 200);
};

// A handler runs on one of the server's threads: it must touch only what is safe
// to share with the test's thread.
using TestHandler = std::function<TestResponse(const TestRequest&)>;

// An HTTP server on 127.0.0.1 and an ephemeral port, running in the test process
// on threads of its own. Routes are method and exact path below the base path;
// a route without a handler answers 404. Every request is logged on arrival.
class TestServer {
public:
    explicit TestServer(std::string basePath = "/api/v1");
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // The base address of a port that nothing listens on any more.
    static std::string unreachableUrl();

    int port() const { return _port; }
    // "http://127.0.0.1:<port>" followed by the base path.
    std::string baseUrl() const;

    // Sets (or replaces) the handler of a route.
    void on(const std::string& method, const std::string& path, TestHandler handler);
    // The route accepts requests and never answers them until the server stops.
    void hang(const std::string& method, const std::string& path);

    std::vector<TestRequest> requests() const;
    std::vector<TestRequest> requests(const std::string& method, const std::string& path) const;
    std::size_t count(const std::string& method, const std::string& path) const;
    void clearRequests();

private:
    using Route = std::pair<std::string, std::string>;

    TestResponse dispatch(const TestRequest& request);
    void waitForStop();

    std::string _basePath;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;

    mutable std::mutex _mutex;
    std::condition_variable _stopped;
    bool _stopping = false;
    std::map<Route, TestHandler> _routes;
    std::vector<TestRequest> _log;
};
