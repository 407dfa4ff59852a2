#pragma once

#include "core/utils/app_exception.h"

// A file of the data folder that could not be read, written, copied or deleted.
class FileException : public AppException {
public:
    using AppException::AppException;
};
