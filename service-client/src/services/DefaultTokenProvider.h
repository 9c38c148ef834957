#pragma once

#include "services/ITokenProvider.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace brivan::client {

// A token store in memory only, for an authorization service that is given none: a token is never
// written where it would lie in the clear, so it lasts for this run. A token expires at its expiry
// time (equal counts as expired).
class DefaultTokenProvider : public ITokenProvider {
public:
    using Clock = std::function<QDateTime()>;

    explicit DefaultTokenProvider(Clock utcNow = &QDateTime::currentDateTimeUtc);

    QString AccessToken() const override;
    QString RefreshToken() const override;
    QString Type() const override;
    bool Exists() const override;
    bool IsExpired() const override;
    QCoro::Task<> Load() override;
    QCoro::Task<> Save(UserToken token) override;
    QCoro::Task<> Clear() override;

private:
    Clock m_utcNow;
    std::optional<UserToken> m_token;
};

} // namespace brivan::client
