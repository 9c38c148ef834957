#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <string>

namespace brivan {

// Whether anyone cares about a fire-and-forget operation's failure.
enum class Observe {
    // The failure goes to the application's last-resort handler.
    Observed,
    // The failure is dropped after a debug line (a register request, a token removal...).
    Unobserved,
};

using LastResortHandler = std::function<void(std::exception_ptr, const std::string &what)>;

// Installs the application-wide handler for failures nobody awaits. The default one logs the
// failure at error level; an empty handler restores it. It must never throw.
void SetLastResortHandler(LastResortHandler handler);

// Hands a failure to the last-resort handler; used by event handlers that catch everything.
void ReportUnhandled(std::exception_ptr error);

// Starts the task without waiting for it. Whatever it throws is caught here: nothing escapes and
// the program never ends because of it.
void Spawn(QCoro::Task<> task, Observe observe = Observe::Observed, std::string what = {});

} // namespace brivan
