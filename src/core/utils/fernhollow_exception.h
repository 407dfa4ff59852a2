#pragma once

#include "core/utils/app_exception.h"

// A business rule refused the operation; the message is one finished sentence.
class FernhollowException : public AppException {
public:
    using AppException::AppException;
};
