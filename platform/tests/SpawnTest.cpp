#include "core/Spawn.h"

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
    co_return;
}

class SpawnTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLastResortHandler([this](std::exception_ptr error, const std::string &) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception &e) {
                m_reported.push_back(e.what());
            }
        });
    }
    void TearDown() override { SetLastResortHandler(nullptr); }

    std::vector<std::string> m_reported;
};

TEST_F(SpawnTest, ObservedFailuresReachTheLastResortHandler) {
    bool started = false;
    Spawn(FailLater(&started));
    Spawn(FailAtOnce());
    EXPECT_TRUE(started);
    ASSERT_TRUE(test::WaitUntil([&] { return m_reported.size() == 2; }));
    EXPECT_EQ(m_reported[0], "early failure");
    EXPECT_EQ(m_reported[1], "late failure");
}

TEST_F(SpawnTest, UnobservedFailuresAreDropped) {
    bool started = false;
    Spawn(FailLater(&started), Observe::Unobserved, "register");
    Spawn(FailAtOnce(), Observe::Unobserved);
    bool elapsed = false;
    QTimer::singleShot(20, [&] { elapsed = true; });
    ASSERT_TRUE(test::WaitUntil([&] { return elapsed; }));
    EXPECT_TRUE(m_reported.empty());
}

} // namespace
} // namespace brivan
