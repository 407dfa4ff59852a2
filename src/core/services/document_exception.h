#pragma once

#include "core/utils/app_exception.h"

// A document operation refused; the message is one finished sentence.
class DocumentException : public AppException {
public:
    using AppException::AppException;
};
