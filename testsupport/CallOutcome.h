#pragma once

#include <exception>
#include <functional>
#include <string>

namespace brivan::test {

// The message of the failure the call ends with, or "done".
inline std::string Outcome(const std::function<void()> &call) {
    try {
        call();
        return "done";
    } catch (const std::exception &error) {
        return error.what();
    }
}

} // namespace brivan::test
