/*
 * Stores the refresh result before signalling it, so waiting callers and those who ask after the
 * end get the same outcome.
 */
#include "core/network/refresh_flight.h"

#include <QCoroSignal>

void RefreshFlight::finish(bool succeeded, std::exception_ptr error) {
    _done = true;
    _succeeded = succeeded;
    _error = std::move(error);
    emit finished();
}

QCoro::Task<bool> RefreshFlight::outcome() {
    if (!_done)
        co_await qCoro(this, &RefreshFlight::finished);
    if (_error)
        std::rethrow_exception(_error);
    co_return _succeeded;
}
