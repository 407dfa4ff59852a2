/*
 * Compares a row's stored time stamp with a calendar day in local time.
 */
#include "core/services/local_stamp.h"

#include "core/utils/iso_time.h"
#include "core/utils/json_fields.h"

namespace local_stamp {

bool after(const Row& row, const char* key, const Date& day) {
    const auto text = JsonFields::text(row, key);
    if (!text)
        return false;
    const auto local = IsoTime::parseLocal(*text);
    // Flooring drops the time of day, so 23:59 on `day` itself is not after it.
    return local && Date{std::chrono::floor<std::chrono::days>(*local)} > day;
}

} // namespace local_stamp
