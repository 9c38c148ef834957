#pragma once

#include <stdexcept>
#include <string>

namespace brivan {

// The plain input/output error: a stream that failed or a peer that reported a missing handshake.
// The connector retries exactly this kind once; it is not part of any subsystem's family.
class IOException : public std::runtime_error {
public:
    IOException() : std::runtime_error("I/O error occurred.") {}
    explicit IOException(const std::string &message) : std::runtime_error(message) {}
};

} // namespace brivan
