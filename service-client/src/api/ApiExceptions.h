#pragma once

#include <QString>

#include <memory>
#include <stdexcept>
#include <string>

namespace brivan::client {

struct ErrorResponse;

// Root of the service client's exception family. Without a message of its own it carries the
// platform's default exception text.
class BrivanApplicationException : public std::runtime_error {
public:
    BrivanApplicationException();
    explicit BrivanApplicationException(const QString &message);
    explicit BrivanApplicationException(const std::string &message);
    explicit BrivanApplicationException(const char *message);
};

// No usable sign-in, or the service said so (an error envelope with status 401).
class AuthenticationRequiredException : public BrivanApplicationException {
public:
    AuthenticationRequiredException();
};

// A failure reply of the service; the message is the envelope's.
class ApiErrorException : public BrivanApplicationException {
public:
    explicit ApiErrorException(const ErrorResponse &error);
    ~ApiErrorException() override;
    ApiErrorException(const ApiErrorException &other);
    ApiErrorException &operator=(const ApiErrorException &other);

    const ErrorResponse &Error() const;
    void SetError(const ErrorResponse &error);

private:
    // Held apart so the exception stays cheap to copy and this header light to include.
    std::unique_ptr<ErrorResponse> m_error;
};

} // namespace brivan::client
