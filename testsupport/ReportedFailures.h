#pragma once

#include "core/Spawn.h"

#include <exception>
#include <string>
#include <vector>

namespace brivan::test {

// Collects the messages of the failures that reach the last-resort handler while it lives, and
// puts the default handler back when it goes, also when a test ends early.
class ReportedFailures {
public:
    ReportedFailures() {
        SetLastResortHandler([this](std::exception_ptr error, const std::string &) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception &e) {
                m_messages.emplace_back(e.what());
            } catch (...) {
                m_messages.emplace_back("unknown failure");
            }
        });
    }
    ~ReportedFailures() { SetLastResortHandler(nullptr); }
    ReportedFailures(const ReportedFailures &) = delete;
    ReportedFailures &operator=(const ReportedFailures &) = delete;

    const std::vector<std::string> &Messages() const { return m_messages; }
    void Clear() { m_messages.clear(); }

private:
    std::vector<std::string> m_messages;
};

} // namespace brivan::test
