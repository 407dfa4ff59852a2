/*
 * Keeps one process-wide list of suspended coroutines. The first waiter added registers resumeAll
 * with Qt as a post routine, and removing the last one unregisters it.
 */
#include "core/utils/application_end_waiters.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace {

std::vector<std::coroutine_handle<>>& waiters() {
    static std::vector<std::coroutine_handle<>> list;
    return list;
}

} // namespace

void ApplicationEndWaiters::add(std::coroutine_handle<> waiter) {
    if (waiters().empty())
        qAddPostRoutine(resumeAll);
    waiters().push_back(waiter);
}

bool ApplicationEndWaiters::remove(std::coroutine_handle<> waiter) {
    auto& list = waiters();
    const auto found = std::find(list.begin(), list.end(), waiter);
    if (found == list.end())
        return false;
    list.erase(found);
    if (list.empty())
        qRemovePostRoutine(resumeAll);
    return true;
}

void ApplicationEndWaiters::resumeAll() {
    // The list is read afresh on each pass because a resumed coroutine may add or remove waiters.
    // Removing before resuming keeps a handle from being resumed twice.
    while (!waiters().empty()) {
        const std::coroutine_handle<> next = waiters().front();
        remove(next);
        next.resume();
    }
}
