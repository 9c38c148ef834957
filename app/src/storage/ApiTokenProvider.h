#pragma once

#include "services/ITokenProvider.h"

#include "vault/ICredentialVault.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>

namespace brivan::app {

// The signed-in user's token in the credential vault, so that the user stays signed in across
// launches: one entry with the application's name as resource, the user name "accessToken" and the
// token's JSON as password. Its operations are done when they return.
class ApiTokenProvider : public client::ITokenProvider {
public:
    static constexpr auto UserName = "accessToken";

    using Clock = std::function<QDateTime()>;

    ApiTokenProvider(std::shared_ptr<platform::ICredentialVault> vault, QString applicationName,
                     Clock utcNow = &QDateTime::currentDateTimeUtc);

    QString AccessToken() const override;
    QString RefreshToken() const override;
    QString Type() const override;
    bool Exists() const override;
    // The expiry time is strictly before now (a token without one has the earliest).
    bool IsExpired() const override;

    // Reads the entry in use (the resource's only entry, or among several the one of "accessToken")
    // unless one is held already. No entry leaves the store empty; so does an entry that the vault
    // cannot give or that is not a token (a warning says so, without the secret): the user signs in
    // again.
    QCoro::Task<> Load() override;
    // Holds the token and stores it, replacing the entry; when the vault refuses, nothing changes and
    // the vault's CredentialVaultException reaches the caller.
    QCoro::Task<> Save(client::UserToken token) override;
    // Forgets the token, then removes the entry in use from the vault. When the vault refuses, its
    // CredentialVaultException reaches the caller; the store stays signed out for this run, and the
    // next Clear tries the removal again.
    QCoro::Task<> Clear() override;

private:
    std::shared_ptr<platform::ICredentialVault> m_vault;
    QString m_applicationName;
    Clock m_utcNow;
    std::optional<platform::PasswordCredential> m_credential;
    std::optional<client::UserToken> m_token;
};

} // namespace brivan::app
