/*
 * Checks that a coroutine awaiting a timed wait goes on when the time is up, or earlier when the
 * application's end resumes the waiters.
 */
#include "core/utils/timed_wait.h"

#include "core/utils/application_end_waiters.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

// The flag is held by reference across the wait, so it must outlive the task.
QCoro::Task<> waitThenNote(milliseconds duration, bool& over) {
    co_await TimedWait(duration);
    over = true;
}

TEST(TimedWait, EndsWhenItsTimeIsUp) {
    bool over = false;
    QElapsedTimer elapsed;
    elapsed.start();
    QCoro::waitFor(waitThenNote(30ms, over));
    EXPECT_TRUE(over);
    EXPECT_GE(elapsed.elapsed(), 30);
}

// Waits that the application's end leaves unanswered go on then, each once.
TEST(TimedWait, TheApplicationsEndCutsEveryWaitShort) {
    bool first = false;
    bool second = false;
    // A task runs at once up to its first suspension, so both waits are already pending before
    // anything is resumed.
    auto long1 = waitThenNote(hours(1), first);
    auto long2 = waitThenNote(hours(1), second);
    EXPECT_FALSE(first);
    ApplicationEndWaiters::resumeAll();
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_TRUE(long1.isReady());
    EXPECT_TRUE(long2.isReady());
    // A second call must leave the finished waits alone.
    ApplicationEndWaiters::resumeAll();
}

} // namespace
