#pragma once

#include <stdexcept>
#include <string>

// Base of every failure meant for the user: what() is finished text.
class AppException : public std::runtime_error {
public:
    explicit AppException(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
};

// An operation refused because of the state of the data ("Bad state" in the user's words).
class StateError : public AppException {
public:
    using AppException::AppException;
};

// A value of the wrong kind handed to an operation (for example an id that is not text).
class TypeError : public AppException {
public:
    using AppException::AppException;
};
