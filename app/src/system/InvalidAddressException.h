#pragma once

#include <QString>

#include <stdexcept>

namespace brivan::app {

// A text that is not an address the application opens in a browser.
class InvalidAddressException : public std::invalid_argument {
public:
    explicit InvalidAddressException(const QString &address)
        : std::invalid_argument(
              QStringLiteral("\"%1\" is not an absolute http or https address").arg(address).toStdString()) {}
};

} // namespace brivan::app
