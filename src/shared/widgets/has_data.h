#pragma once

#include "core/providers/async_value.h"
#include "shared/widgets/async_slot.h"

#include <QString>

// Puts the loading bar or the error banner of `value` into the slot and says false,
// or says true when the value has its data.
template <typename T> bool hasData(AsyncSlot* slot, const AsyncValue<T>& value) {
    if (value.isLoading()) {
        if (!slot->content() || !slot->content()->inherits("QProgressBar"))
            slot->showLoading();
        return false;
    }
    if (value.error) {
        slot->showError(QString::fromStdString(value.errorText));
        return false;
    }
    return true;
}
