/*
 * Builds what() for each service client exception and keeps the full error envelope alongside it
 * in ApiErrorException. The text is fixed once at construction, so a later SetError changes what
 * Error() returns but not what what() says. ApiErrorException has copy operations and no move, so
 * m_error is never null and may be dereferenced unchecked.
 */
#include "api/ApiExceptions.h"

#include "models/Responses.h"

namespace brivan::client {

namespace {

std::string MessageOf(const ErrorResponse &error) {
    // Only a null message falls back to the default text; an empty but non-null one gives an empty
    // what().
    return error.Message.isNull() ? std::string("Exception of type 'ApiErrorException' was thrown.")
                                  : error.Message.toStdString();
}

} // namespace

BrivanApplicationException::BrivanApplicationException()
    : std::runtime_error("Exception of type 'BrivanApplicationException' was thrown.") {}

BrivanApplicationException::BrivanApplicationException(const QString &message)
    : std::runtime_error(message.toStdString()) {}

BrivanApplicationException::BrivanApplicationException(const std::string &message)
    : std::runtime_error(message) {}

BrivanApplicationException::BrivanApplicationException(const char *message) : std::runtime_error(message) {}

AuthenticationRequiredException::AuthenticationRequiredException()
    : BrivanApplicationException("Exception of type 'AuthenticationRequiredException' was thrown.") {}

ApiErrorException::ApiErrorException(const ErrorResponse &error)
    : BrivanApplicationException(MessageOf(error)), m_error(std::make_unique<ErrorResponse>(error)) {}

ApiErrorException::~ApiErrorException() = default;

ApiErrorException::ApiErrorException(const ApiErrorException &other)
    : BrivanApplicationException(other), m_error(std::make_unique<ErrorResponse>(*other.m_error)) {}

ApiErrorException &ApiErrorException::operator=(const ApiErrorException &other) {
    BrivanApplicationException::operator=(other);
    // The new copy exists before the old envelope is released, so assigning an exception to itself
    // works.
    m_error = std::make_unique<ErrorResponse>(*other.m_error);
    return *this;
}

const ErrorResponse &ApiErrorException::Error() const {
    return *m_error;
}

void ApiErrorException::SetError(const ErrorResponse &error) {
    *m_error = error;
}

} // namespace brivan::client
