#pragma once

#include <stdexcept>

namespace brivan {

// The platform's error for an operation that exists on an interface but does nothing.
class NotImplementedException : public std::logic_error {
public:
    NotImplementedException() : std::logic_error("The method or operation is not implemented.") {}
};

} // namespace brivan
