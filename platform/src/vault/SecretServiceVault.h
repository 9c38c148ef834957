/*
 * Presents a connected Secret Service store as a credential vault, so that the code using
 * credentials can stay with Qt types and the common interface.
 */
#pragma once

#include "ICredentialVault.h"
#include "SecretServiceStore.h"

#include <memory>

namespace brivan::platform {

// The credential vault over the desktop session's Secret Service.
class SecretServiceVault : public ICredentialVault {
public:
    explicit SecretServiceVault(std::unique_ptr<SecretServiceStore> store);

    std::vector<PasswordCredential> FindAllByResource(const QString &resource) override;
    void RetrievePassword(PasswordCredential &credential) override;
    void Add(const PasswordCredential &credential) override;
    void Remove(const PasswordCredential &credential) override;

private:
    // Owned by this vault alone and used without a null check, so the constructor must be given a
    // connected store.
    std::unique_ptr<SecretServiceStore> m_store;
};

} // namespace brivan::platform
