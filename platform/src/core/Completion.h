#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

namespace brivan {

namespace detail {

// Waiters are resumed from the event loop, never from inside the code that completes them: a
// resumed coroutine may destroy the socket or timer whose signal is being delivered.
inline void ResumeLater(std::coroutine_handle<> handle) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
}

} // namespace detail

// A one-shot result that any number of coroutines can await, each with a time-out of its own.
// QCoro's signal awaiter cannot be used for this: it crashes when the signal arrives after one of
// its awaiters gave up. A waiter here detaches itself when its time runs out, and a completion
// destroyed with waiters still pending resumes them without a value.
template <typename T> class Completion {
    class Waiter;

    struct State {
        std::optional<T> value;
        std::vector<Waiter *> waiters;
    };

    class Waiter {
    public:
        Waiter(std::shared_ptr<State> state, std::optional<std::chrono::milliseconds> timeout)
            : m_state(std::move(state)), m_timeout(timeout) {}
        // Moved only before it is awaited, while nothing refers to it yet.
        Waiter(Waiter &&) = default;
        Waiter &operator=(Waiter &&) = delete;

        bool await_ready() {
            if (m_state->value) {
                m_result = m_state->value;
                return true;
            }
            return m_timeout && m_timeout->count() <= 0;
        }

        void await_suspend(std::coroutine_handle<> handle) {
            m_handle = handle;
            m_state->waiters.push_back(this);
            if (m_timeout) {
                m_timer = std::make_unique<QTimer>();
                m_timer->setSingleShot(true);
                QObject::connect(m_timer.get(), &QTimer::timeout, [this] { Finish(std::nullopt); });
                m_timer->start(*m_timeout);
            }
        }

        std::optional<T> await_resume() { return std::move(m_result); }

        void Finish(const std::optional<T> &value) {
            auto &waiters = m_state->waiters;
            waiters.erase(std::remove(waiters.begin(), waiters.end(), this), waiters.end());
            if (m_timer) {
                m_timer->stop();
            }
            m_result = value;
            detail::ResumeLater(m_handle);
        }

    private:
        std::shared_ptr<State> m_state;
        std::optional<std::chrono::milliseconds> m_timeout;
        std::optional<T> m_result;
        std::coroutine_handle<> m_handle;
        std::unique_ptr<QTimer> m_timer;
    };

public:
    Completion() : m_state(std::make_shared<State>()) {}
    Completion(const Completion &) = delete;
    Completion &operator=(const Completion &) = delete;
    ~Completion() { ResumeAll(); }

    bool IsCompleted() const { return m_state->value.has_value(); }

    // The first completion wins; later ones are ignored.
    void Complete(T value) {
        if (m_state->value) {
            return;
        }
        m_state->value = std::move(value);
        ResumeAll();
    }

    // co_await Wait(timeout) gives the value, or nothing when the time-out passed first.
    Waiter Wait(std::optional<std::chrono::milliseconds> timeout = std::nullopt) {
        return Waiter(m_state, timeout);
    }

private:
    void ResumeAll() {
        auto waiters = m_state->waiters;
        for (Waiter *waiter : waiters) {
            waiter->Finish(m_state->value);
        }
    }

    std::shared_ptr<State> m_state;
};

} // namespace brivan
