#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

namespace detail {

template <typename T> struct Outcome {
    std::optional<T> value;
    std::exception_ptr failure;
};

template <> struct Outcome<void> { std::exception_ptr failure; };

template <typename T> QCoro::Task<Outcome<T>> catching(QCoro::Task<T> task) {
    Outcome<T> outcome;
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            outcome.value.emplace(co_await std::move(task));
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

} // namespace detail

// QCoro::waitFor, but a task that fails rethrows its exception here; QCoro's own
// waitFor never returns from a task that throws.
template <typename T> T waitForResult(QCoro::Task<T> task) {
    auto outcome = QCoro::waitFor(detail::catching(std::move(task)));
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome.value);
}
