#pragma once

#include <stdexcept>
#include <string>

namespace brivan {

// The platform's error for a request that got no complete answer: no connection, a connection
// lost mid-reply, a time-out, a refused redirect or a failed TLS handshake. A peer that answered
// with an error status is not this error: its answer is read by the caller.
class NetworkException : public std::runtime_error {
public:
    explicit NetworkException(const std::string &message) : std::runtime_error(message) {}
};

} // namespace brivan
