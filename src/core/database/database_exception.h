#pragma once

#include "core/utils/app_exception.h"

// An error reported by SQLite, with its result code.
class DatabaseException : public AppException {
public:
    DatabaseException(int code, const std::string& message) : AppException(message), _code(code) {}
    int code() const { return _code; }

private:
    int _code;
};
