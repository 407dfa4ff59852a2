#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// Runs a task to its end in a nested event loop and gives its result or rethrows
// its failure. (QCoro::waitFor alone never returns when the task throws.)
template <typename T> T awaitTask(QCoro::Task<T> task) {
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor([](QCoro::Task<T> inner, std::exception_ptr& failure) -> QCoro::Task<> {
            try {
                co_await inner;
            } catch (...) {
                failure = std::current_exception();
            }
        }(std::move(task), error));
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> result;
        QCoro::waitFor(
            [](QCoro::Task<T> inner, std::optional<T>& value, std::exception_ptr& failure) -> QCoro::Task<> {
                try {
                    value = co_await inner;
                } catch (...) {
                    failure = std::current_exception();
                }
            }(std::move(task), result, error));
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}
