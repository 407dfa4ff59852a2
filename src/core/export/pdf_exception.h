#pragma once

#include "core/utils/app_exception.h"

// The PDF writer failed; nothing was produced.
class PdfException : public AppException {
public:
    using AppException::AppException;
};
