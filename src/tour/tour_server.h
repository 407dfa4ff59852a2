#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>

#include <string>

// The API server of the tour: a loopback listener that answers the sync calls with
// "nothing new" and everything else with "not found", so that an online business can
// be pictured signed in without the tour reaching the internet, or, at its unreachable
// address, as a computer that has lost the internet sees it.
class TourServer : public QObject {
    Q_OBJECT
public:
    // `unreachable`: a port held but never listened on, so every connection is refused
    // before a request goes out.
    enum class Reach { answering, unreachable };

    static TourServer& instance();
    std::string baseUrl(Reach reach = Reach::answering) const;

private:
    TourServer();
    void answer(QTcpSocket* socket, QByteArray& received);

    QTcpServer _listener;
    QTcpSocket _closedPort;
};
