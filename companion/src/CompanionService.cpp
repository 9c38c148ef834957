/*
 * Dispatches each request by its "actor" and "action" texts to the relay, the registration or the
 * file operations. Helpers signal bad input by throwing, and Handle alone turns exceptions into an
 * answer, so a new branch needs no error handling of its own provided it throws a std::exception.
 */
#include "CompanionService.h"

#include "core/Logging.h"

#include <optional>

namespace brivan::companion {

namespace {

using platform::ValueSet;

// An empty value counts as missing, so callers never get an empty text.
QString Required(const ValueSet &request, const QString &key) {
    auto found = request.find(key);
    if (found == request.end() || found->isEmpty()) {
        throw std::invalid_argument("The request has no \"" + key.toStdString() + "\"");
    }
    return *found;
}

QStringList PathList(const QString &text) {
    std::optional<QStringList> paths = platform::DecodeTextList(text);
    if (!paths) {
        throw std::invalid_argument("The \"source\" is not a JSON array of paths");
    }
    return std::move(*paths);
}

// The application announces itself; nothing of it needs to be installed on this platform, so a
// complete request is simply acknowledged.
ValueSet Register(const ValueSet &request) {
    for (const char *key : {"source", "target", "display-name", "package-name"}) {
        Required(request, key);
    }
    SharedLogger()->info("Registered {}", request.value("package-name"));
    return {};
}

} // namespace

// The relay is only referenced and must outlive the service; the file operations are owned.
CompanionService::CompanionService(XdRelay &relay, FileOperations files)
    : m_relay(relay), m_files(std::move(files)) {}

// The request is taken by value because the coroutine may be suspended after the caller's own copy
// is gone. The service itself must also live until the task ends.
QCoro::Task<ValueSet> CompanionService::Handle(ValueSet request) {
    const QString actor = request.value("actor");
    const QString action = request.value("action");
    try {
        if (actor == "xdTransport" && action == "request") {
            // Awaited inside the try block, so a failure that surfaces only after suspension still
            // becomes an "error" answer.
            co_return co_await m_relay.Relay(Required(request, "message"));
        }
        if (actor == "xdTransport" && action == "register") {
            co_return Register(request);
        }
        if (actor == "fs") {
            co_return HandleFiles(request);
        }
        throw std::invalid_argument("Unknown request \"" + actor.toStdString() + "\" \"" +
                                    action.toStdString() + "\"");
    } catch (const std::exception &error) {
        SharedLogger()->warn("Refused a request: {}", error.what());
        co_return ValueSet{{"error", QString::fromStdString(error.what())}};
    }
}

// The form of "source" depends on the action: one plain path for "move", a JSON array of paths for
// the other two.
ValueSet CompanionService::HandleFiles(const ValueSet &request) const {
    const QString action = request.value("action");
    const QString source = Required(request, "source");
    const QString target = Required(request, "target");
    if (action == "move") {
        m_files.Move(source, target);
    } else if (action == "copy-all") {
        m_files.CopyAll(PathList(source), target);
    } else if (action == "move-all") {
        m_files.MoveAll(PathList(source), target);
    } else {
        throw std::invalid_argument("Unknown file operation \"" + action.toStdString() + "\"");
    }
    // An empty answer, with no "error" in it, means success.
    return {};
}

} // namespace brivan::companion
