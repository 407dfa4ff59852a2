#include "core/payroll/paye_rates.h"

#include "core/utils/json_fields.h"

#include "core/payroll/real_text.h"
#include "core/utils/fernhollow_exception.h"

#include <string>

namespace {

double numberOr0(const Row& row, const char* key) {
    return real_text::parse(JsonFields::field(row, key)).value_or(0);
}

// A missing limit has its meaning (no lower or no upper limit); an unreadable one would
// silently tax the wrong slice of income, so it stops the calculation instead.
std::optional<double> bandLimit(const Row& row, const char* key) {
    const Row& value = JsonFields::field(row, key);
    if (real_text::isBlank(value))
        return std::nullopt;
    if (const auto number = real_text::parse(value))
        return number;
    throw FernhollowException("Check the PAYE tax bands under Payroll > Statutory rates.");
}

} // namespace

PayeRates PayeRates::fromRows(const Rows& rows) {
    PayeRates rates;
    for (const Row& row : rows) {
        const Row& kind = JsonFields::field(row, "kind");
        if (kind == "paye_bracket")
            rates.brackets.push_back(
                {bandLimit(row, "band_from").value_or(0), bandLimit(row, "band_to"), numberOr0(row, "rate")});
        else if (kind == "paye_rebate")
            rates.annualRebate = numberOr0(row, "fixed_amount");
        else if (kind == "enpf_employee")
            rates.enpfEmployeePercent = numberOr0(row, "rate");
        else if (kind == "enpf_employer")
            rates.enpfEmployerPercent = numberOr0(row, "rate");
        else if (kind == "enpf_ceiling")
            rates.enpfMonthlyCeiling = real_text::parse(JsonFields::field(row, "fixed_amount"));
    }
    return rates;
}
