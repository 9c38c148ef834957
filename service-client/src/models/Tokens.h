#pragma once

#include "models/BaseModel.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace brivan::client {

struct UserToken {
    QString AccessToken;
    std::int32_t ExpiresIn = 0; // seconds, as the service gives it
    QDateTime ExpiredAt;        // as the service gives it
    QString RefreshToken;
    QString TokenType; // scheme of the Authorization header
};

// A single-sign-on token.
struct AuthToken : BaseTimestampModel {
    QString Token;
    QString UserId;      // "user"
    QDateTime ExipredAt; // "exipredAt", spelled so on the wire
};

// The client's identity towards the service, from configuration; the same for both sign-in requests.
struct ClientCredentials {
    QString ClientId;
    QString ClientSecret;
};

namespace Requests {

struct BaseAuth {
    QString GrantType;
    QString ClientId;
    QString ClientSecret;

protected:
    BaseAuth(QString grantType, const ClientCredentials &client)
        : GrantType(std::move(grantType)), ClientId(client.ClientId), ClientSecret(client.ClientSecret) {}
};

// The password grant.
struct Credentials : BaseAuth {
    Credentials(QString username, QString password, const ClientCredentials &client)
        : BaseAuth(QStringLiteral("password"), client), Username(std::move(username)),
          Password(std::move(password)) {}

    QString Username;
    QString Password;
};

struct RefreshTokenAuth : BaseAuth {
    RefreshTokenAuth(QString refreshToken, const ClientCredentials &client)
        : BaseAuth(QStringLiteral("refresh_token"), client), RefreshToken(std::move(refreshToken)) {}

    QString RefreshToken;
};

} // namespace Requests

} // namespace brivan::client
