/*
 * Turns a token into the header value and decides which hosts count as this machine. The token is
 * checked before any text is joined, so a refused one yields an exception and no partial header.
 */
#include "api/AuthorizationHeader.h"

#include "api/ApiExceptions.h"

#include <QHostAddress>

#include <algorithm>

namespace brivan::client {

namespace {

bool HasControl(const QString &text, bool blanksToo) {
    return std::any_of(text.begin(), text.end(), [&](QChar c) {
        return c.unicode() < 0x20 || c.unicode() == 0x7f || (blanksToo && c == u' ');
    });
}

} // namespace

QByteArray AuthorizationValue(const UserToken &token) {
    // A blank is refused in the type as well, because the first blank separates it from the access
    // token.
    if (token.TokenType.isEmpty() || HasControl(token.TokenType, true)) {
        throw BrivanApplicationException("The access token has no usable token type; it is not sent.");
    }
    if (HasControl(token.AccessToken, false)) {
        throw BrivanApplicationException(
            "The access token holds a line break or another control character; it is not sent.");
    }
    return (token.TokenType + u' ' + token.AccessToken).toUtf8();
}

bool IsLoopbackHost(const QString &host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace brivan::client
