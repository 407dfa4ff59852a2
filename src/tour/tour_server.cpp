/*
 * Gives the toured program an HTTP server on the loopback address, with fixed JSON replies. Each
 * connection gathers bytes in its own buffer until one whole request is there, gets one reply and
 * is closed. A second port is bound without listening, for pictures of a lost connection.
 */
#include "tour/tour_server.h"

#include <memory>

namespace {

QByteArray replyTo(const QByteArray& requestLine) {
    const QList<QByteArray> parts = requestLine.split(' ');
    // "POST /api/v1/sync/push?a=1 HTTP/1.1" gives "/api/v1/sync/push". `value` yields an empty
    // array when a part is absent, so a malformed line ends as a 404.
    const QByteArray path = parts.value(1).split('?').value(0);
    QByteArray status = "200 OK";
    QByteArray body;
    if (path.endsWith("/sync/push")) {
        body = R"({"data":{"results":[]}})";
    } else if (path.endsWith("/sync/pull")) {
        body = R"({"data":{"changes":[],"next_seq":0,"has_more":false}})";
    } else {
        status = "404 Not Found";
        body = R"({"error":{"message":"Not found"}})";
    }
    return "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

// Made on first use and left to the end of the process, after the application object.
TourServer& TourServer::instance() {
    static auto* server = new TourServer;
    return *server;
}

TourServer::TourServer() {
    // No port is named, so the system picks a free one; `baseUrl` reads it back.
    _listener.listen(QHostAddress::LocalHost);
    _closedPort.bind(QHostAddress::LocalHost);
    connect(&_listener, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = _listener.nextPendingConnection()) {
            // Shared by the handler's copies, so the bytes last across several `readyRead` signals
            // and go when the socket does.
            auto received = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] { answer(socket, *received); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

std::string TourServer::baseUrl(Reach reach) const {
    const quint16 port = reach == Reach::answering ? _listener.serverPort() : _closedPort.localPort();
    return "http://127.0.0.1:" + std::to_string(port) + "/api/v1";
}

// Answers once the headers and the body they announce have arrived.
void TourServer::answer(QTcpSocket* socket, QByteArray& received) {
    received += socket->readAll();
    const qsizetype headersEnd = received.indexOf("\r\n\r\n");
    if (headersEnd < 0)
        return;
    qsizetype length = 0;
    for (const QByteArray& line : received.left(headersEnd).split('\n'))
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    // The 4 is the blank line "\r\n\r\n" itself. With headers ending at 100 and a length of 20,
    // the reply waits for 124 bytes.
    if (received.size() < headersEnd + 4 + length)
        return;
    socket->write(replyTo(received.left(received.indexOf("\r\n"))));
    // The socket closes only after the pending reply has been written.
    socket->disconnectFromHost();
}
