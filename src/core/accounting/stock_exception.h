#pragma once

#include "core/utils/app_exception.h"

// A stock operation refused; the message is one finished sentence.
class StockException : public AppException {
public:
    using AppException::AppException;
};
