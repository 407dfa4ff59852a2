#pragma once

#include <QByteArray>
#include <QTcpServer>

#include <string>

class QTcpSocket;

// The API server of the tour: a loopback listener that answers the sync calls with
// "nothing new" and everything else with "not found", so that an online business can
// be pictured signed in without the tour reaching the internet.
class TourServer : public QObject {
    Q_OBJECT
public:
    static TourServer& instance();
    std::string baseUrl() const;

private:
    TourServer();
    void answer(QTcpSocket* socket, QByteArray& received);

    QTcpServer _listener;
};
