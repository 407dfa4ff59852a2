#pragma once

#include "core/utils/app_exception.h"

// A backup that cannot be made, or a backup file that is refused; what() is the
// message for the user.
class BackupException : public AppException {
public:
    using AppException::AppException;
};
