/*
 * Keeps the process-wide logger in one function-local static, which starts with a sink that
 * discards everything.
 */
#include "Logging.h"

#include <spdlog/sinks/null_sink.h>

namespace brivan {

namespace {

Logger &Instance() {
    static Logger logger =
        std::make_shared<spdlog::logger>("brivan", std::make_shared<spdlog::sinks::null_sink_mt>());
    return logger;
}

} // namespace

Logger SharedLogger() {
    return Instance();
}

void SetSharedLogger(Logger logger) {
    Instance() = std::move(logger);
}

Logger ForContext(const Logger &base, const std::string &context) {
    // The sinks are shared with the base but the level is copied, so later changes to the base's
    // level do not reach this logger.
    auto bound = std::make_shared<spdlog::logger>(context, base->sinks().begin(), base->sinks().end());
    bound->set_level(base->level());
    return bound;
}

} // namespace brivan
