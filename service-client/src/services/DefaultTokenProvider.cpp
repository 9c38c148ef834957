#include "services/DefaultTokenProvider.h"

namespace brivan::client {

DefaultTokenProvider::DefaultTokenProvider(Clock utcNow) : m_utcNow(std::move(utcNow)) {}

QString DefaultTokenProvider::AccessToken() const {
    return m_token ? m_token->AccessToken : QString();
}

QString DefaultTokenProvider::RefreshToken() const {
    return m_token ? m_token->RefreshToken : QString();
}

QString DefaultTokenProvider::Type() const {
    return m_token ? m_token->TokenType : QString();
}

bool DefaultTokenProvider::Exists() const {
    return m_token.has_value();
}

bool DefaultTokenProvider::IsExpired() const {
    // A token without an expiry time has the earliest one.
    return !m_token || !m_token->ExpiredAt.isValid() || m_token->ExpiredAt <= m_utcNow();
}

QCoro::Task<> DefaultTokenProvider::Load() {
    co_return;
}

QCoro::Task<> DefaultTokenProvider::Save(UserToken token) {
    m_token = std::move(token);
    co_return;
}

QCoro::Task<> DefaultTokenProvider::Clear() {
    m_token.reset();
    co_return;
}

} // namespace brivan::client
