#pragma once

#include "models/Tokens.h"

#include <QString>

#include <QCoro/QCoroTask>

namespace brivan::client {

// Where the signed-in user's token is kept.
class ITokenProvider {
public:
    virtual ~ITokenProvider() = default;

    // The held token's parts; empty while no token is held.
    virtual QString AccessToken() const = 0;
    virtual QString RefreshToken() const = 0;
    virtual QString Type() const = 0;

    // A token is held.
    virtual bool Exists() const = 0;
    // The held token's expiry has passed (also true while none is held).
    virtual bool IsExpired() const = 0;

    // Makes a stored token available (it may already be held).
    virtual QCoro::Task<> Load() = 0;
    // Holds the token and stores it so that a later Load, also in a later run, finds it. A failed
    // save changes nothing.
    virtual QCoro::Task<> Save(UserToken token) = 0;
    // Forgets the token at once, then removes it from the store.
    virtual QCoro::Task<> Clear() = 0;
};

} // namespace brivan::client
