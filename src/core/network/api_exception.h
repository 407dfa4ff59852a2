#pragma once

#include "core/utils/app_exception.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// A failed call to the API server. Without a status the server could not be
// reached, or nothing was sent.
class ApiException : public AppException {
public:
    explicit ApiException(const std::string& message, std::optional<int> statusCode = std::nullopt,
                          std::optional<std::string> code = std::nullopt,
                          std::optional<nlohmann::ordered_json> details = std::nullopt)
        : AppException(message), _statusCode(statusCode), _code(std::move(code)),
          _details(std::move(details)) {}

    // A request that went out but whose reply never came: the server may have done it.
    static ApiException unanswered(const std::string& message) {
        ApiException e(message);
        e._sent = true;
        return e;
    }

    const std::optional<int>& statusCode() const { return _statusCode; }
    bool mayHaveArrived() const { return _sent; }
    const std::optional<std::string>& code() const { return _code; }
    const std::optional<nlohmann::ordered_json>& details() const { return _details; }

private:
    std::optional<int> _statusCode;
    std::optional<std::string> _code;
    std::optional<nlohmann::ordered_json> _details;
    bool _sent = false;
};
