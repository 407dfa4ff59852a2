/*
 * Sends one request through Qt and reduces the outcome to a Reply. send() builds the
 * QNetworkRequest with prepare(), lets start() choose the kind of body, puts limitTime() on the
 * running reply and sleeps until it finishes. A time-out is an abort, which finishes the reply as
 * well, so success, HTTP errors and broken connections all leave through readReply().
 */
#include "core/network/http_connection.h"

#include <QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

// send() resumes from the reply's own finished signal, where Qt asks for deleteLater() instead of
// a direct delete.
struct LaterDelete {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

QByteArray bytesOf(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// A file name goes into a quoted header value: the characters that would end the
// value or the header are percent-encoded, as browsers do.
QByteArray quotedFileName(const std::string& name) {
    QByteArray quoted;
    for (const char c : name) {
        if (c == '"')
            quoted += "%22";
        else if (c == '\r')
            quoted += "%0D";
        else if (c == '\n')
            quoted += "%0A";
        else
            quoted += c;
    }
    return quoted;
}

// The form returned has no parent yet, so the caller must give it an owner; start() hands it to
// the reply.
QHttpMultiPart* formWith(const HttpConnection::File& file) {
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"" + bytesOf(file.field) +
                                                                  "\"; filename=\"" +
                                                                  quotedFileName(file.fileName) + "\"");
    part.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
    part.setBody(QByteArray(reinterpret_cast<const char*>(file.bytes.data()),
                            static_cast<qsizetype>(file.bytes.size())));
    form->append(part);
    return form;
}

// Qt has no connect time-out: the reply is aborted when the request has not gone
// out in time, or when the server then stays silent for too long.
void limitTime(QNetworkReply* reply, const HttpConnection::Timeouts& timeouts) {
    // As children of the reply the timers die with it and cannot fire on a deleted object.
    auto* connectTimer = new QTimer(reply);
    auto* receiveTimer = new QTimer(reply);
    connectTimer->setSingleShot(true);
    receiveTimer->setSingleShot(true);
    QObject::connect(connectTimer, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(receiveTimer, &QTimer::timeout, reply, &QNetworkReply::abort);
    // Each sign of life ends the connect limit and restarts the silence limit. With the defaults,
    // a download may last minutes as long as no gap reaches 30 seconds; upload progress counts as
    // well.
    const auto heard = [connectTimer, receiveTimer, receive = timeouts.receive] {
        connectTimer->stop();
        receiveTimer->start(receive);
    };
    QObject::connect(reply, &QNetworkReply::encrypted, receiveTimer, heard);
    QObject::connect(reply, &QNetworkReply::requestSent, receiveTimer, heard);
    QObject::connect(reply, &QNetworkReply::uploadProgress, receiveTimer, heard);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, receiveTimer, heard);
    QObject::connect(reply, &QNetworkReply::downloadProgress, receiveTimer, heard);
    QObject::connect(reply, &QNetworkReply::finished, receiveTimer, [connectTimer, receiveTimer] {
        connectTimer->stop();
        receiveTimer->stop();
    });
    connectTimer->start(timeouts.connect);
}

bool reachedServer(QNetworkReply::NetworkError error) {
    // Codes below 200 are failures of the connection itself (and of a proxy).
    return error == QNetworkReply::NoError || error >= QNetworkReply::ContentAccessDenied;
}

HttpConnection::Reply readReply(QNetworkReply& reply) {
    HttpConnection::Reply result;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An abort or a dropped connection after a 200 header leaves a cut-off body, so the status is
    // withheld and the reply cannot pass as succeeded. A 404 is a Qt error too, but one with code
    // 203, and keeps its status.
    if (reachedServer(reply.error()) && status.isValid())
        result.status = status.toInt();
    if (reply.isOpen())
        result.body = reply.readAll().toStdString();
    return result;
}

} // namespace

HttpConnection::HttpConnection(std::string baseUrl, Timeouts timeouts, Fields defaultHeaders)
    : _baseUrl(std::move(baseUrl)), _timeouts(timeouts), _defaultHeaders(std::move(defaultHeaders)),
      _network(std::make_unique<QNetworkAccessManager>()) {}

// Defined here because the header only declares QNetworkAccessManager, and unique_ptr needs the
// full type to delete it.
HttpConnection::~HttpConnection() = default;

QCoro::Task<HttpConnection::Reply> HttpConnection::send(Request request) {
    std::unique_ptr<QNetworkReply, LaterDelete> reply(start(prepare(request), request));
    limitTime(reply.get(), _timeouts);
    // Shared: the reply may outlive this frame until its deferred deletion.
    const auto sent = std::make_shared<bool>(false);
    const auto markSent = [sent] { *sent = true; };
    QObject::connect(reply.get(), &QNetworkReply::requestSent, reply.get(), markSent);
    // Arriving headers mark the request as sent too, should requestSent not have come.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), markSent);
    co_await reply.get();
    Reply result = readReply(*reply);
    result.sent = *sent;
    co_return result;
}

QNetworkRequest HttpConnection::prepare(const Request& request) const {
    QUrl url(QString::fromStdString(_baseUrl + request.path));
    if (!request.query.empty()) {
        QByteArray query;
        for (const auto& [name, value] : request.query) {
            if (!query.isEmpty())
                query += '&';
            // Names and values are encoded one by one, so a value of a&b becomes a%26b and cannot
            // split the query; StrictMode below then keeps those escapes as they are.
            query += QUrl::toPercentEncoding(QString::fromStdString(name)) + '=' +
                     QUrl::toPercentEncoding(QString::fromStdString(value));
        }
        url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    }
    QNetworkRequest prepared(url);
    for (const auto& [name, value] : _defaultHeaders)
        prepared.setRawHeader(bytesOf(name), bytesOf(value));
    // setRawHeader replaces a header of the same name, so the request's headers must come second
    // to win over the defaults.
    for (const auto& [name, value] : request.headers)
        prepared.setRawHeader(bytesOf(name), bytesOf(value));
    if (request.json)
        prepared.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    return prepared;
}

QNetworkReply* HttpConnection::start(const QNetworkRequest& prepared, const Request& request) {
    const QByteArray method = bytesOf(request.method);
    if (request.file) {
        QHttpMultiPart* form = formWith(*request.file);
        QNetworkReply* reply = _network->sendCustomRequest(prepared, method, form);
        // Qt needs the form until the upload ends; as a child of the reply it lives long enough
        // and is freed with it.
        form->setParent(reply);
        return reply;
    }
    if (request.json)
        return _network->sendCustomRequest(prepared, method, bytesOf(*request.json));
    if (request.method == "GET")
        return _network->get(prepared);
    return _network->sendCustomRequest(prepared, method);
}
