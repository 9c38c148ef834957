#pragma once

#include "api/IAuthProvider.h"

#include <optional>

namespace brivan::client {

// A token source with a fixed token, or none.
class MemoryAuthProvider : public IAuthProvider {
public:
    explicit MemoryAuthProvider(std::optional<UserToken> token) : m_token(std::move(token)) {}

    bool IsAuthorized() override { return m_token.has_value(); }
    // The token; AuthenticationRequiredException when there is none.
    QCoro::Task<UserToken> GetToken() override;

private:
    const std::optional<UserToken> m_token;
};

} // namespace brivan::client
