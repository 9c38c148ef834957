/*
 * Hands the given message, or a default text, to std::runtime_error, whose what() returns it;
 * QString messages are stored as UTF-8.
 */
#include "XdExceptions.h"

namespace brivan::xd {

XdApplicationException::XdApplicationException()
    : std::runtime_error("Exception of type 'XdApplicationException' was thrown.") {}

XdApplicationException::XdApplicationException(const QString &message)
    : std::runtime_error(message.toStdString()) {}

XdApplicationException::XdApplicationException(const std::string &message) : std::runtime_error(message) {}

} // namespace brivan::xd
