/*
 * Reads row members as text; the flag and name readers go through the same conversion, so they
 * treat strings, numbers and nulls alike.
 */
#include "features/payroll/domain/row_text.h"

#include "core/utils/json_fields.h"

namespace row_text {

QString of(const Row& row, const char* key) {
    const Row& value = JsonFields::field(row, key);
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number())
        return QString::fromStdString(value.dump());
    // Whatever is neither string nor number, a boolean included, becomes an empty string.
    return {};
}

std::string id(const Row& row) {
    return JsonFields::textOrEmpty(row, "id");
}

bool flag(const Row& row, const char* key) {
    return of(row, key) == "1";
}

QString employeeName(const Row& employee) {
    return of(employee, "first_name") + " " + of(employee, "last_name");
}

} // namespace row_text
