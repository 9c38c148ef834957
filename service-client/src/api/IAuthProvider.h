#pragma once

#include "models/Tokens.h"

#include <QCoro/QCoroTask>

namespace brivan::client {

// The token source of every authenticated request of the web API client and the live channel.
class IAuthProvider {
public:
    virtual ~IAuthProvider() = default;

    // Whether a user is signed in.
    virtual bool IsAuthorized() = 0;
    // A token for the "Authorization" header of one request (TokenType and AccessToken are read).
    virtual QCoro::Task<UserToken> GetToken() = 0;
};

} // namespace brivan::client
