#pragma once

#include "core/Logging.h"

#include <spdlog/sinks/ostream_sink.h>

#include <memory>
#include <sstream>
#include <string>

namespace brivan::test {

// A logger that keeps what it writes in memory, for tests that read what was logged. Handed to the
// code under test directly; the pattern, when given, replaces spdlog's default line layout.
class LogCapture {
public:
    explicit LogCapture(spdlog::level::level_enum level = spdlog::level::info,
                        const std::string &pattern = {})
        : m_logger(std::make_shared<spdlog::logger>(
              "test", std::make_shared<spdlog::sinks::ostream_sink_st>(m_text))) {
        m_logger->set_level(level);
        if (!pattern.empty()) {
            m_logger->set_pattern(pattern);
        }
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const std::shared_ptr<spdlog::logger> &Logger() const { return m_logger; }
    // The lines written so far, each ended by a line break.
    std::string Text() const { return m_text.str(); }
    void Clear() { m_text.str({}); }

private:
    std::ostringstream m_text;
    std::shared_ptr<spdlog::logger> m_logger;
};

// A log capture installed as the shared logger while it lives; the previous shared logger comes
// back when it goes, also when a test ends early.
class CapturedLog : public LogCapture {
public:
    explicit CapturedLog(spdlog::level::level_enum level = spdlog::level::info)
        : LogCapture(level), m_previous(SharedLogger()) {
        SetSharedLogger(Logger());
    }
    ~CapturedLog() { SetSharedLogger(m_previous); }

private:
    std::shared_ptr<spdlog::logger> m_previous;
};

} // namespace brivan::test
