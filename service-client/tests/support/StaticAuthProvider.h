#pragma once

#include "api/IAuthProvider.h"

#include <utility>

namespace brivan::client::test {

// A token source with a fixed token; counts how often it was asked.
class StaticAuthProvider : public IAuthProvider {
public:
    explicit StaticAuthProvider(UserToken token, bool authorized = true)
        : m_token(std::move(token)), m_authorized(authorized) {}

    static std::shared_ptr<StaticAuthProvider> Bearer(const QString &accessToken) {
        UserToken token;
        token.AccessToken = accessToken;
        token.TokenType = QStringLiteral("Bearer");
        return std::make_shared<StaticAuthProvider>(token);
    }

    bool IsAuthorized() override { return m_authorized; }
    QCoro::Task<UserToken> GetToken() override {
        ++m_asked;
        co_return std::as_const(m_token);
    }

    int Asked() const { return m_asked; }

private:
    UserToken m_token;
    bool m_authorized;
    int m_asked = 0;
};

} // namespace brivan::client::test
