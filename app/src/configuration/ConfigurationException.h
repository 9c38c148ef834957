#pragma once

#include <QString>

#include <stdexcept>

namespace brivan::app {

// The packaged configuration cannot be read, or a lookup finds no usable entry. The message names
// the file or the key, never a value: values include keys and secrets.
class ConfigurationException : public std::runtime_error {
public:
    explicit ConfigurationException(const QString &message) : std::runtime_error(message.toStdString()) {}
};

} // namespace brivan::app
