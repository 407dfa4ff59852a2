#pragma once

#include <QCoroTask>
#include <QObject>

#include <exception>

// One token refresh under way; every request refused meanwhile waits for the
// same outcome.
class RefreshFlight : public QObject {
    Q_OBJECT
public:
    void finish(bool succeeded, std::exception_ptr error);
    // The refresh's result, once it has finished; rethrows its failure.
    QCoro::Task<bool> outcome();

signals:
    void finished();

private:
    bool _done = false;
    bool _succeeded = false;
    std::exception_ptr _error;
};
