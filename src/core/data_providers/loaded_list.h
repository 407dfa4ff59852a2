#pragma once

#include "core/data_providers/list_provider.h"
#include "core/data_providers/list_waiter.h"
#include "core/database/row.h"

#include <QCoroSignal>
#include <QCoroTask>

#include <memory>

// The provider's current rows, waiting for its answer while it loads; a list that
// failed to load counts as empty. Await it from a screen that outlives the provider's
// answer, and check the screen afterwards.
inline QCoro::Task<Rows> loadedList(ListProvider<Rows>& provider) {
    if (!provider.value().isLoading())
        co_return provider.value().data.value_or(Rows());
    auto waiter = std::make_shared<ListWaiter>();
    auto answer = std::make_shared<Rows>();
    auto subscription = provider.subscribe([waiter, answer](const AsyncValue<Rows>& value) {
        *answer = value.data.value_or(Rows());
        emit waiter->answered();
    });
    co_await qCoro(waiter.get(), &ListWaiter::answered);
    co_return *answer;
}
