#pragma once

#include "core/database/row.h"
#include "core/utils/app_currency.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// The one business profile of a business database: what documents print, how
// documents are taxed, how amounts are shown and when the fiscal year starts.
struct BusinessProfile {
    std::string id;
    std::string name;
    std::optional<std::string> tin;
    std::optional<std::string> address;
    std::optional<std::string> phone;
    std::optional<std::string> email;
    // The full path of the local copy of the logo; never sent to the server.
    std::optional<std::string> logoPath;
    bool taxEnabled = false;
    // A percentage as text, such as "15".
    std::string taxRate = "0";
    std::string taxLabel = "VAT";
    AppCurrency currency = AppCurrency::szl;
    int decimalPlaces = 2;
    int fiscalYearStartMonth = 4;

    static BusinessProfile fromRow(const Row& row);
    // The server's form of a business; the logo path is the caller's.
    static BusinessProfile fromJson(const nlohmann::ordered_json& json, std::optional<std::string> logoPath);
    // The server's form, without the id and the logo.
    nlohmann::ordered_json toJson() const;

    bool operator==(const BusinessProfile&) const = default;
};
