#pragma once

#include <exception>
#include <optional>
#include <string>

// What a screen renders of an asynchronous value: loading, data, or an error.
template <typename T> struct AsyncValue {
    std::optional<T> data;
    std::exception_ptr error;
    // The error's own text form.
    std::string errorText;

    bool isLoading() const { return !data && !error; }
};
