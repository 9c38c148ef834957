#pragma once

#include <stdexcept>
#include <string>

namespace brivan::xd {

// A reply of the design application that is not valid JSON, or not JSON of the expected shape
// (a missing node type, an unknown enumeration text, a colour in another form, a tree too deep...).
// Both JSON readers report through this one type; it is not part of the connector family.
class JsonReadException : public std::runtime_error {
public:
    explicit JsonReadException(const std::string &message) : std::runtime_error(message) {}
};

} // namespace brivan::xd
