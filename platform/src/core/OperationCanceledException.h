#pragma once

#include <stdexcept>
#include <string>

namespace brivan {

// The platform's error for work that ended because its caller asked it to stop.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
    explicit OperationCanceledException(const std::string &message) : std::runtime_error(message) {}
};

} // namespace brivan
