#pragma once

#include "core/database/row.h"

class LocalStore;

// The activity log as the log page reads it.
class AuditRecords {
public:
    static constexpr int shown = 200;

    AuditRecords() = delete;

    // The newest records by id, newest first; time stamps play no part in the order.
    static Rows latest(LocalStore& store);
};
