/*
 * Runs tasks nobody waits for and routes their failures. Spawn hands the task to the Guard
 * coroutine, which awaits it and either writes a debug line or calls the installed last-resort
 * handler. ReportUnhandled reaches the same handler directly.
 */
#include "Spawn.h"

#include "Logging.h"

namespace brivan {

namespace {

std::string Describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

void LogFailure(std::exception_ptr error, const std::string &what) {
    SharedLogger()->error("Unhandled failure{}{}: {}", what.empty() ? "" : " in ", what, Describe(error));
}

LastResortHandler &Handler() {
    static LastResortHandler handler = LogFailure;
    return handler;
}

// The parameters are taken by value so that they live in the coroutine's frame for as long as the
// task runs.
QCoro::Task<> Guard(QCoro::Task<> task, Observe observe, std::string what) {
    try {
        co_await std::move(task);
    } catch (...) {
        if (observe == Observe::Unobserved) {
            SharedLogger()->debug("Ignored failure{}{}: {}", what.empty() ? "" : " of ", what,
                                  Describe(std::current_exception()));
        } else {
            // A handler that throws is silenced here, since no caller is left to receive the
            // exception.
            try {
                Handler()(std::current_exception(), what);
            } catch (...) {
            }
        }
    }
}

} // namespace

void SetLastResortHandler(LastResortHandler handler) {
    Handler() = handler ? std::move(handler) : LastResortHandler(LogFailure);
}

void ReportUnhandled(std::exception_ptr error) {
    try {
        Handler()(error, {});
    } catch (...) {
    }
}

void Spawn(QCoro::Task<> task, Observe observe, std::string what) {
    // The guard coroutine runs on by itself once its task object is gone.
    Guard(std::move(task), observe, std::move(what));
}

} // namespace brivan
