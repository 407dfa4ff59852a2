#pragma once

#include "core/utils/app_exception.h"

#include <system_error>

// A file of the data folder that could not be read, written, copied or deleted. The
// system's reason, where there was one, is kept so that it can be told in plain words.
class FileException : public AppException {
public:
    explicit FileException(const std::string& message, std::error_code cause = {})
        : AppException(message), _cause(cause) {}
    std::error_code cause() const { return _cause; }

private:
    std::error_code _cause;
};
