#pragma once

#include <stdexcept>
#include <string>

namespace brivan {

// A peer that did not answer within the time its request allows. Unlike the input/output error the
// connector never retries it: asking a slow peer again would only make it do the work twice.
class TimeoutException : public std::runtime_error {
public:
    explicit TimeoutException(const std::string &message) : std::runtime_error(message) {}
};

} // namespace brivan
