#pragma once

#include <coroutine>
#include <exception>
#include <utility>
#include <vector>

namespace brivan::xd {

// One outcome that any number of coroutines can await. Unlike QCoro's signal awaiter it holds no
// connection that could fire into a waiter already gone: waiters are resumed from Complete only.
// Whoever calls Complete keeps the object alive until Complete returns.
class Completion {
public:
    bool IsDone() const { return m_done; }

    // Records the outcome (a failure or none) and resumes every waiter, in the order they came.
    void Complete(std::exception_ptr error = nullptr) {
        m_done = true;
        m_error = std::move(error);
        for (auto waiter : std::exchange(m_waiters, {})) {
            waiter.resume();
        }
    }

    // co_await Wait() gives the recorded failure, or null; it does not suspend once done.
    auto Wait() {
        struct Awaiter {
            Completion &completion;
            bool await_ready() const noexcept { return completion.m_done; }
            void await_suspend(std::coroutine_handle<> waiter) { completion.m_waiters.push_back(waiter); }
            std::exception_ptr await_resume() const { return completion.m_error; }
        };
        return Awaiter{*this};
    }

private:
    bool m_done = false;
    std::exception_ptr m_error;
    std::vector<std::coroutine_handle<>> m_waiters;
};

} // namespace brivan::xd
