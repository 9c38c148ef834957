#pragma once

#include <QString>

#include <spdlog/logger.h>

#include <memory>
#include <string>

namespace brivan {

using Logger = std::shared_ptr<spdlog::logger>;

// The one shared logger of the process. Until the composition installs its rolling file sink the
// shared logger writes nothing, so libraries and tests can log freely.
Logger SharedLogger();

// Replaces the shared logger (the composition does this once at start-up; tests may install a
// capturing sink).
void SetSharedLogger(Logger logger);

// A logger bound to one component's context: same sinks and level as the base, its own name.
Logger ForContext(const Logger &base, const std::string &context);

} // namespace brivan

template <> struct fmt::formatter<QString> : fmt::formatter<std::string> {
    auto format(const QString &text, format_context &ctx) const {
        return fmt::formatter<std::string>::format(text.toStdString(), ctx);
    }
};
