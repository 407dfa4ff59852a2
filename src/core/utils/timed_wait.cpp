#include "core/utils/timed_wait.h"

#include "core/utils/application_end_waiters.h"

TimedWait::TimedWait(std::chrono::milliseconds duration) {
    _timer.setSingleShot(true);
    // A coarse timer may fire up to 5% early; a wait never ends before its time.
    _timer.setTimerType(Qt::PreciseTimer);
    _timer.setInterval(duration);
}

// A frame destroyed while it waits must not be resumed at the end.
TimedWait::~TimedWait() {
    if (_waiter)
        ApplicationEndWaiters::remove(_waiter);
}

void TimedWait::await_suspend(std::coroutine_handle<> waiter) {
    _waiter = waiter;
    ApplicationEndWaiters::add(waiter);
    QObject::connect(&_timer, &QTimer::timeout, [waiter] {
        if (ApplicationEndWaiters::remove(waiter))
            waiter.resume();
    });
    _timer.start();
}
