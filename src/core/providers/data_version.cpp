/*
 * Raises the counter first, so listeners to changed() receive the new value.
 */
#include "core/providers/data_version.h"

void DataVersion::bump() {
    ++_value;
    emit changed(_value);
}
