#pragma once

#include <QCoroTask>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// One configured HTTP connection to the API server: base address, time-outs and
// default headers. It sends a request and hands back what came back, leaving
// every judgement of the reply to its caller.
class HttpConnection {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    struct Timeouts {
        // Until the request has gone out.
        std::chrono::milliseconds connect{12000};
        // The longest silence while waiting for the reply; restarted by every chunk.
        std::chrono::milliseconds receive{30000};
    };

    struct File {
        std::string field;
        std::string fileName;
        std::vector<std::uint8_t> bytes;
    };

    struct Request {
        std::string method = "GET";
        std::string path;
        Fields query;
        Fields headers;
        std::optional<std::string> json;
        std::optional<File> file;
    };

    struct Reply {
        // None when nothing came back: no connection, a time-out, a broken connection.
        std::optional<int> status;
        std::string body;
        // The request went out whole: without a reply, the server may still have acted on it.
        bool sent = false;

        bool succeeded() const { return status && *status >= 200 && *status <= 299; }
    };

    HttpConnection(std::string baseUrl, Timeouts timeouts, Fields defaultHeaders = {});
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    QCoro::Task<Reply> send(Request request);

private:
    QNetworkRequest prepare(const Request& request) const;
    QNetworkReply* start(const QNetworkRequest& prepared, const Request& request);

    std::string _baseUrl;
    Timeouts _timeouts;
    Fields _defaultHeaders;
    std::unique_ptr<QNetworkAccessManager> _network;
};
