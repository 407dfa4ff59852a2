#pragma once

#include "core/database/local_store.h"
#include "core/utils/dates.h"

#include <optional>
#include <string>

// Leave requests with their working days and decisions, and the yearly balance row that
// each decision keeps up to date. Leave never changes pay.
class LeaveService {
public:
    LeaveService(LocalStore& store, std::optional<std::string> userId)
        : _store(store), _userId(std::move(userId)) {}

    Row request(const std::string& employeeId, const std::string& leaveTypeId, const Date& start,
                const Date& end, const std::optional<std::string>& reason);
    // Monday to Friday from the start to the end, both included; public holidays are not left out.
    static double workingDays(const Date& start, const Date& end);
    // Approves or rejects; a request may be decided again at any time.
    void decide(const std::string& requestId, bool approve);
    // Days of approved requests that start in the year.
    double takenDays(const std::string& employeeId, const std::string& leaveTypeId, int year);
    // The yearly entitlement less the days taken; may be negative.
    double remaining(const std::string& employeeId, const std::string& leaveTypeId, int year);

private:
    LocalStore& _store;
    std::optional<std::string> _userId;
};
