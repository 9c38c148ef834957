/*
 * Defines the exceptions raised for failures in talking to the design application. They all derive
 * from XdApplicationException, so one handler for it catches the whole family. Types made by the
 * macro carry only a fixed text, while those under RequestFailedException also keep the request
 * that was refused.
 */
#pragma once

#include <QString>

#include <stdexcept>
#include <string>

namespace brivan::xd {

// Root of the connector's exception family. Without a message of its own it carries the
// platform's default exception text.
class XdApplicationException : public std::runtime_error {
public:
    XdApplicationException();
    explicit XdApplicationException(const QString &message);
    explicit XdApplicationException(const std::string &message);
};

// The type's name is put into its text, so ApiTooNewException reports "Exception of type
// 'ApiTooNewException' was thrown." The std::string wrapper selects one of the two message
// constructors, since a bare literal could convert to either.
#define BRIVAN_XD_EXCEPTION(Name)                                                                            \
    class Name : public XdApplicationException {                                                             \
    public:                                                                                                  \
        Name() : XdApplicationException(std::string("Exception of type '" #Name "' was thrown.")) {}         \
    };

BRIVAN_XD_EXCEPTION(ApiTooNewException)
BRIVAN_XD_EXCEPTION(IOFailedException)
BRIVAN_XD_EXCEPTION(ApplicationNotFoundException)
BRIVAN_XD_EXCEPTION(ApplicationClosedException)
BRIVAN_XD_EXCEPTION(ConnectionLostException)

#undef BRIVAN_XD_EXCEPTION

// An error reply that names the request it answered.
class RequestFailedException : public XdApplicationException {
public:
    // The code becomes the what() text; the request is kept apart and does not appear in it.
    RequestFailedException(const std::string &code, QString request)
        : XdApplicationException(code), m_request(std::move(request)) {}
    // The reference is valid only while the exception object lives, so copy the text to keep it
    // beyond the handler.
    const QString &Request() const { return m_request; }

private:
    QString m_request;
};

class BadRequestException : public RequestFailedException {
public:
    explicit BadRequestException(QString request)
        : RequestFailedException("api.bad_request", std::move(request)) {}
};

class DocumentNotFoundException : public RequestFailedException {
public:
    explicit DocumentNotFoundException(QString request)
        : RequestFailedException("input.document_not_found", std::move(request)) {}
};

} // namespace brivan::xd
