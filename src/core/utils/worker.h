#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QException>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <type_traits>
#include <utility>

// Runs CPU-heavy work on a thread of the global pool and waits for it without
// blocking the event loop. The work owns everything it touches (it must not reach
// a database connection); an exception it throws is thrown again to the awaiting
// caller as itself.
template <typename Work> QCoro::Task<std::invoke_result_t<Work&>> onWorker(Work work) {
    try {
        co_return co_await QtConcurrent::run(std::move(work));
    } catch (const QUnhandledException& unhandled) {
        if (unhandled.exception())
            std::rethrow_exception(unhandled.exception());
        throw;
    }
}
