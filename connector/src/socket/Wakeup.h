#pragma once

#include <QObject>
#include <QPointer>

#include <coroutine>

namespace brivan::xd {

// Suspends one coroutine until Fire(). The coroutine resumes from the event loop, never inside the
// signal emission that fired it (so it may delete the sender), and never once the context object
// is gone (so a waiter of a destroyed owner is simply not resumed).
class Wakeup {
public:
    explicit Wakeup(QObject *context) : m_context(context) {}
    Wakeup(const Wakeup &) = delete;
    Wakeup &operator=(const Wakeup &) = delete;

    struct Awaiter {
        Wakeup *wakeup;
        bool await_ready() const noexcept { return wakeup->m_fired; }
        void await_suspend(std::coroutine_handle<> waiter) const noexcept { wakeup->m_waiter = waiter; }
        void await_resume() const noexcept {}
    };

    // co_await wakeup.Fired() returns once Fire() was called.
    Awaiter Fired() { return Awaiter{this}; }

    // Only the first call counts.
    void Fire();

private:
    QPointer<QObject> m_context;
    std::coroutine_handle<> m_waiter;
    bool m_fired = false;
};

} // namespace brivan::xd
