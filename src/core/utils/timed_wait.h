#pragma once

#include <QTimer>

#include <chrono>
#include <coroutine>

// Awaits a stretch of time, cut short when the application ends first: what follows
// the wait then runs at once rather than never.
class TimedWait {
public:
    explicit TimedWait(std::chrono::milliseconds duration);
    TimedWait(const TimedWait&) = delete;
    TimedWait& operator=(const TimedWait&) = delete;
    ~TimedWait();

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter);
    void await_resume() const noexcept {}

private:
    QTimer _timer;
    std::coroutine_handle<> _waiter;
};
