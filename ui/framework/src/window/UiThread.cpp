#include "UiThread.h"

#include <coroutine>
#include <exception>
#include <stdexcept>

namespace brivan::ui {

namespace {

// Resumes the awaiting coroutine from the queued call itself, so it continues on the context's
// thread right after the action.
struct QueuedRun {
    QPointer<QObject> context;
    std::function<void()> action;
    std::exception_ptr error;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> waiter) {
        if (!context) {
            error = std::make_exception_ptr(std::runtime_error("The user-interface thread is gone"));
            return false;
        }
        QMetaObject::invokeMethod(
            context,
            [this, waiter] {
                try {
                    action();
                } catch (...) {
                    error = std::current_exception();
                }
                waiter.resume();
            },
            Qt::QueuedConnection);
        return true;
    }
    void await_resume() const {
        if (error) {
            std::rethrow_exception(error);
        }
    }
};

// Takes the context by value: the coroutine must not depend on the UiThread object staying alive.
QCoro::Task<> RunOn(QPointer<QObject> context, std::function<void()> action) {
    // A named awaiter: GCC 12 mishandles temporaries that live across a suspension.
    QueuedRun run{std::move(context), std::move(action), {}};
    co_await run;
}

} // namespace

UiThread::UiThread(QObject *context) : m_context(context) {}

QCoro::Task<> UiThread::Run(std::function<void()> action) const {
    return RunOn(m_context, std::move(action));
}

UiThread::Function UiThread::AsFunction() const {
    return [context = m_context](std::function<void()> action) { return RunOn(context, std::move(action)); };
}

} // namespace brivan::ui
