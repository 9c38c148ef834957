#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace brivan::test {

class DeadlineExceeded : public std::runtime_error {
public:
    DeadlineExceeded() : std::runtime_error("the operation did not finish before its deadline") {}
};

// Runs the event loop until the task finishes or the deadline passes; rethrows what the task threw.
// A test never sleeps: it waits on the work itself, with a deadline so nothing hangs.
namespace detail {

template <typename T> struct WaitState {
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
};

// The state is shared with the coroutine frame, so a task that finishes after its deadline has
// passed writes into live memory, not into a returned stack frame.
template <typename T> QCoro::Task<> Drive(QCoro::Task<T> task, std::shared_ptr<WaitState<T>> state) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            state->result = true;
        } else {
            state->result = co_await std::move(task);
        }
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
    state->loop.quit();
}

} // namespace detail

// Runs the event loop until the task finishes or the deadline passes; rethrows what the task threw.
// A test never sleeps: it waits on the work itself, with a deadline so nothing hangs.
template <typename T>
T WaitFor(QCoro::Task<T> task, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
    auto state = std::make_shared<detail::WaitState<T>>();
    detail::Drive(std::move(task), state);
    if (!state->done) {
        QTimer::singleShot(deadline, &state->loop, &QEventLoop::quit);
        state->loop.exec();
    }
    if (!state->done) {
        throw DeadlineExceeded();
    }
    if (state->error) {
        std::rethrow_exception(state->error);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*state->result);
    }
}

// Spins the event loop until the condition holds or the deadline passes.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
    QDeadlineTimer timer(deadline);
    while (!condition()) {
        if (timer.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace brivan::test
