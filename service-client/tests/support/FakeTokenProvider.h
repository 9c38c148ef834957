#pragma once

#include "api/ApiExceptions.h"
#include "services/ITokenProvider.h"

#include <optional>

namespace brivan::client::test {

// A token store in memory whose expiry the test decides and whose saves it can make fail.
class FakeTokenProvider : public ITokenProvider {
public:
    std::optional<UserToken> Token;
    bool Expired = false;
    bool FailSaves = false;
    int Loads = 0;
    int Saves = 0;
    int Clears = 0;

    QString AccessToken() const override { return Token ? Token->AccessToken : QString(); }
    QString RefreshToken() const override { return Token ? Token->RefreshToken : QString(); }
    QString Type() const override { return Token ? Token->TokenType : QString(); }
    bool Exists() const override { return Token.has_value(); }
    bool IsExpired() const override { return !Token || Expired; }
    QCoro::Task<> Load() override {
        ++Loads;
        co_return;
    }
    QCoro::Task<> Save(UserToken token) override {
        ++Saves;
        if (FailSaves) {
            throw BrivanApplicationException("the store refused the token");
        }
        Token = std::move(token);
        Expired = false;
        co_return;
    }
    QCoro::Task<> Clear() override {
        ++Clears;
        Token.reset();
        co_return;
    }
};

inline UserToken MakeToken(const QString &access, const QString &refresh = QStringLiteral("refresh-1")) {
    UserToken token;
    token.AccessToken = access;
    token.RefreshToken = refresh;
    token.TokenType = QStringLiteral("Bearer");
    token.ExpiresIn = 3600;
    token.ExpiredAt = QDateTime::currentDateTimeUtc().addSecs(3600);
    return token;
}

} // namespace brivan::client::test
