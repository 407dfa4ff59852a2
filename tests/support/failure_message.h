#pragma once

#include "support/await_task.h"

#include <QCoroTask>

#include <exception>
#include <string>
#include <utility>

// What a failing call says: the message of the exception of the given kind that it
// raises, or "(no failure)" when it returns. An exception of another kind fails the test.
template <typename Exception = std::exception, typename Body> std::string messageOf(Body&& body) {
    try {
        std::forward<Body>(body)();
    } catch (const Exception& e) {
        return e.what();
    }
    return "(no failure)";
}

// The same for a task, awaited to its end.
template <typename Exception = std::exception, typename T> std::string messageOfTask(QCoro::Task<T> task) {
    return messageOf<Exception>([&] { awaitTask(std::move(task)); });
}
