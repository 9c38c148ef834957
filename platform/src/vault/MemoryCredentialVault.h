#pragma once

#include "ICredentialVault.h"

namespace brivan::platform {

// A vault that keeps its entries in this process only: what the application uses when no Secret
// Service answers (a signed-in user then signs in again at the next launch), and the vault of unit
// tests.
class MemoryCredentialVault : public ICredentialVault {
public:
    std::vector<PasswordCredential> FindAllByResource(const QString &resource) override;
    void RetrievePassword(PasswordCredential &credential) override;
    void Add(const PasswordCredential &credential) override;
    void Remove(const PasswordCredential &credential) override;

private:
    std::vector<PasswordCredential>::iterator Find(const PasswordCredential &credential);

    std::vector<PasswordCredential> m_entries;
};

} // namespace brivan::platform
