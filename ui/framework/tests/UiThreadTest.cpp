/*
 * Checks that UiThread queues an action to the thread of its context object, and that the awaiting
 * coroutine learns of the result, of an exception or of the context's end. The waits process
 * events on the test's own thread, which is also the context's, so queued actions run only there.
 */
#include "TestWait.h"

#include "core/Spawn.h"
#include "window/UiThread.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>

using brivan::test::WaitFor;

namespace brivan::ui::test {
namespace {

TEST(UiThreadTest, RunsTheActionAfterTheCallerGoesOnAndCompletesAfterIt) {
    QObject context;
    UiThread ui(&context);
    std::vector<std::string> order;
    // Were the action run directly inside Run, "action" would come first in the list.
    auto task = ui.Run([&] { order.push_back("action"); });
    order.push_back("caller goes on");
    WaitFor(std::move(task));
    EXPECT_EQ(order, (std::vector<std::string>{"caller goes on", "action"}));
}

TEST(UiThreadTest, ActionsQueuedFromAnotherThreadRunOnTheContextThread) {
    QObject context;
    // The UiThread is a temporary gone after this statement, so the function has to work without
    // it.
    UiThread::Function run = UiThread(&context).AsFunction();
    const auto uiThread = std::this_thread::get_id();
    std::thread::id ranOn;
    bool done = false;
    std::thread worker([&] {
        // The worker only queues; it never awaits. The coroutine resumes on the context's thread.
        brivan::Spawn([](UiThread::Function run, std::thread::id *ranOn, bool *done) -> QCoro::Task<> {
            // The pointers come in as parameters, which the coroutine's frame keeps; captures
            // would die with the lambda object while the coroutine is still suspended.
            co_await run([ranOn] { *ranOn = std::this_thread::get_id(); });
            *done = true;
        }(run, &ranOn, &done));
    });
    worker.join();
    ASSERT_TRUE(brivan::test::WaitUntil([&] { return done; }));
    EXPECT_EQ(ranOn, uiThread);
}

TEST(UiThreadTest, FailuresReachTheAwaiterAndAGoneContextFails) {
    auto context = std::make_unique<QObject>();
    UiThread ui(context.get());
    EXPECT_THROW(WaitFor(ui.Run([] { throw std::runtime_error("bad event"); })), std::runtime_error);
    // The context is gone before Run is called, so the task must fail and the action must not run.
    context.reset();
    bool ran = false;
    EXPECT_THROW(WaitFor(ui.Run([&] { ran = true; })), std::runtime_error);
    EXPECT_FALSE(ran);
}

TEST(UiThreadTest, AContextDestroyedWhileTheActionWaitsInTheQueueFailsTheWaiter) {
    auto context = std::make_unique<QObject>();
    UiThread ui(context.get());
    bool ran = false;
    bool failed = false;
    bool finished = false;
    brivan::Spawn([](QCoro::Task<> run, bool *failed, bool *finished) -> QCoro::Task<> {
        try {
            co_await std::move(run);
        } catch (const std::runtime_error &) {
            *failed = true;
        }
        *finished = true;
    }(ui.Run([&] { ran = true; }), &failed, &finished));
    // No events have been processed since Run, so the action is still in the queue when its
    // context dies.
    context.reset();
    // Bounded, so that a waiter never resumed fails the test instead of blocking it.
    ASSERT_TRUE(brivan::test::WaitUntil([&] { return finished; }, std::chrono::seconds(5)))
        << "the waiter hangs";
    EXPECT_TRUE(failed);
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace brivan::ui::test
