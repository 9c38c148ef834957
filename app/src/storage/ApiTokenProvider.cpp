#include "storage/ApiTokenProvider.h"

#include "storage/TokenJson.h"

#include "core/Logging.h"
#include "vault/CredentialVault.h"
#include "vault/CredentialVaultException.h"

#include <stdexcept>

namespace brivan::app {

namespace {

Logger Log() {
    return ForContext(SharedLogger(), "ApiTokenProvider");
}

} // namespace

ApiTokenProvider::ApiTokenProvider(std::shared_ptr<platform::ICredentialVault> vault, QString applicationName,
                                   Clock utcNow)
    : m_vault(std::move(vault)), m_applicationName(std::move(applicationName)), m_utcNow(std::move(utcNow)) {
    if (!m_vault) {
        throw std::invalid_argument("ApiTokenProvider needs the credential vault");
    }
}

QString ApiTokenProvider::AccessToken() const {
    return m_token ? m_token->AccessToken : QString();
}

QString ApiTokenProvider::RefreshToken() const {
    return m_token ? m_token->RefreshToken : QString();
}

QString ApiTokenProvider::Type() const {
    return m_token ? m_token->TokenType : QString();
}

bool ApiTokenProvider::Exists() const {
    return m_token.has_value();
}

bool ApiTokenProvider::IsExpired() const {
    return !m_token || !m_token->ExpiredAt.isValid() || m_token->ExpiredAt < m_utcNow();
}

QCoro::Task<> ApiTokenProvider::Load() {
    if (m_credential) {
        co_return;
    }
    std::optional<platform::PasswordCredential> credential =
        platform::FindCredential(*m_vault, m_applicationName, QString::fromLatin1(UserName));
    if (!credential) {
        co_return;
    }
    try {
        m_vault->RetrievePassword(*credential);
    } catch (const platform::CredentialVaultException &error) {
        // Perhaps only for now (a vault that did not answer): the next Load tries again.
        Log()->warn("The stored sign-in of {} cannot be read ({}); the user signs in again",
                    m_applicationName, error.what());
        co_return;
    }
    std::string whyNot;
    m_token = ReadTokenJson(credential->Password, whyNot);
    credential->Password.clear();
    // The entry stays the one in use even when it is not a token: it is not read again, and signing
    // in replaces it or signing out removes it.
    m_credential = std::move(credential);
    if (!m_token) {
        Log()->warn("The stored sign-in of {} is not a token ({}); the user signs in again",
                    m_applicationName, whyNot);
    }
    co_return;
}

QCoro::Task<> ApiTokenProvider::Save(client::UserToken token) {
    platform::PasswordCredential credential{m_applicationName, QString::fromLatin1(UserName),
                                            WriteTokenJson(token)};
    m_vault->Add(credential);
    credential.Password.clear();
    m_credential = std::move(credential);
    m_token = std::move(token);
    co_return;
}

QCoro::Task<> ApiTokenProvider::Clear() {
    m_token.reset();
    if (m_credential) {
        // The entry stays the one in use until it is gone: were it forgotten first, a removal that
        // the vault refused would leave it there for the next Load, and the user who just signed out
        // would be signed in again.
        m_vault->Remove(*m_credential);
        m_credential.reset();
    }
    co_return;
}

} // namespace brivan::app
