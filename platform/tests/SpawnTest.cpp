/*
 * Checks where the exception of a spawned coroutine ends up: at the last-resort handler, or
 * nowhere when the caller chose Unobserved. One coroutine fails after a wait, the other before any
 * suspension.
 */
#include "core/Spawn.h"

#include "ReportedFailures.h"
#include "TestWait.h"

#include <QTimer>

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

namespace brivan {
namespace {

QCoro::Task<> FailLater(bool *started) {
    *started = true;
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(1);
    co_await timer;
    throw std::runtime_error("late failure");
}

QCoro::Task<> FailAtOnce() {
    throw std::runtime_error("early failure");
    // Never reached, but it makes the function a coroutine, so the exception ends up in the task
    // instead of being thrown at the caller.
    co_return;
}

class SpawnTest : public ::testing::Test {
protected:
    test::ReportedFailures m_reported;
};

TEST_F(SpawnTest, ObservedFailuresReachTheLastResortHandler) {
    bool started = false;
    Spawn(FailLater(&started));
    Spawn(FailAtOnce());
    // Spawn runs the coroutine up to its first suspension before it returns.
    EXPECT_TRUE(started);
    ASSERT_TRUE(test::WaitUntil([&] { return m_reported.Messages().size() == 2; }));
    // Spawned second but reported first, as the other still waits for its timer.
    EXPECT_EQ(m_reported.Messages()[0], "early failure");
    EXPECT_EQ(m_reported.Messages()[1], "late failure");
}

TEST_F(SpawnTest, UnobservedFailuresAreDropped) {
    bool started = false;
    Spawn(FailLater(&started), Observe::Unobserved, "register");
    Spawn(FailAtOnce(), Observe::Unobserved);
    bool elapsed = false;
    // 20 ms leaves the 1 ms timer ample time to fire, so a late report would be seen.
    QTimer::singleShot(20, [&] { elapsed = true; });
    ASSERT_TRUE(test::WaitUntil([&] { return elapsed; }));
    EXPECT_TRUE(m_reported.Messages().empty());
}

} // namespace
} // namespace brivan
