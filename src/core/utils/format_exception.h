#pragma once

#include "core/utils/app_exception.h"

// Text that does not read as the number or date it should be.
class FormatException : public AppException {
public:
    using AppException::AppException;
};
