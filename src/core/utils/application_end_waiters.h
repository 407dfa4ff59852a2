#pragma once

#include <coroutine>

// Coroutines waiting on something the end of the run would leave unanswered (a timer, a
// queued event): each one still waiting when the application object goes is resumed
// then, so no suspended frame outlives the run.
class ApplicationEndWaiters {
public:
    static void add(std::coroutine_handle<> waiter);
    // Takes the waiter off the list; false when it was not on it (resumed already).
    static bool remove(std::coroutine_handle<> waiter);
    // Resumes every waiter at once, those added meanwhile too; runs as the application object goes.
    static void resumeAll();
};
