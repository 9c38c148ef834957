#include "UiThread.h"

#include "core/Completion.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <stdexcept>

namespace brivan::ui {

namespace {

std::exception_ptr ContextGone() {
    return std::make_exception_ptr(std::runtime_error("The user-interface thread is gone"));
}

// One queued action: whichever comes first, the action or the end of its context, resumes the
// waiter, exactly once. Both happen on the context's thread.
struct RunState {
    std::function<void()> action;
    std::coroutine_handle<> waiter;
    std::exception_ptr error;
    bool finished = false;
    QMetaObject::Connection contextGone;
};

// Resumes the awaiting coroutine from the queued call itself, so it continues on the context's
// thread right after the action.
struct QueuedRun {
    QPointer<QObject> context;
    std::shared_ptr<RunState> state;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> waiter) {
        if (!context) {
            state->error = ContextGone();
            return false;
        }
        state->waiter = waiter;
        // A context destroyed with the action still queued drops the action: the waiter then fails,
        // resumed from the event loop rather than from inside the context's destructor.
        state->contextGone = QObject::connect(context, &QObject::destroyed, [state = state] {
            if (!state->finished) {
                state->finished = true;
                state->error = ContextGone();
                detail::ResumeLater(state->waiter);
            }
        });
        QMetaObject::invokeMethod(
            context,
            [state = state] {
                if (state->finished) {
                    return;
                }
                state->finished = true;
                QObject::disconnect(state->contextGone);
                try {
                    state->action();
                } catch (...) {
                    state->error = std::current_exception();
                }
                state->waiter.resume();
            },
            Qt::QueuedConnection);
        return true;
    }
    void await_resume() const {
        if (state->error) {
            std::rethrow_exception(state->error);
        }
    }
};

// Takes the context by value: the coroutine must not depend on the UiThread object staying alive.
QCoro::Task<> RunOn(QPointer<QObject> context, std::function<void()> action) {
    auto state = std::make_shared<RunState>();
    state->action = std::move(action);
    // A named awaiter: GCC 12 mishandles temporaries that live across a suspension.
    QueuedRun run{std::move(context), state};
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
