#pragma once

#include <QString>

#include <array>

// The five kinds of statutory rate, in the order they are offered.
struct RateKind {
    const char* key;
    const char* label;
};

inline constexpr std::array<RateKind, 5> rateKindLabels{{
    {"paye_bracket", "PAYE tax band"},
    {"paye_rebate", "PAYE yearly rebate"},
    {"enpf_employee", "ENPF - employee %"},
    {"enpf_employer", "ENPF - employer %"},
    {"enpf_ceiling", "ENPF monthly pay ceiling"},
}};

// The kind's label, or the key itself for a kind outside the five.
inline QString rateKindLabel(const QString& key) {
    for (const RateKind& kind : rateKindLabels)
        if (key == kind.key)
            return kind.label;
    return key;
}

inline bool isPercentKind(const QString& key) {
    return key == "paye_bracket" || key == "enpf_employee" || key == "enpf_employer";
}
