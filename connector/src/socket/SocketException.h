#pragma once

#include <QString>

#include <stdexcept>
#include <string>

namespace brivan::xd {

// A connection attempt that failed. Unlike the input/output error of an established connection,
// the connector does not retry it: nothing answered, so a second attempt would meet the same.
class SocketException : public std::runtime_error {
public:
    explicit SocketException(const std::string &message) : std::runtime_error(message) {}
    explicit SocketException(const QString &message) : std::runtime_error(message.toStdString()) {}
};

} // namespace brivan::xd
