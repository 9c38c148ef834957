#pragma once

#include "PasswordCredential.h"

#include <vector>

namespace brivan::platform {

// The system's credential vault: secrets kept for a resource and a user name, protected by the
// desktop session and never written to a plain file. Operations fail with
// CredentialVaultException when the vault cannot carry them out.
class ICredentialVault {
public:
    virtual ~ICredentialVault() = default;

    // The entries of the resource, in no promised order, without their passwords; empty when
    // there are none.
    virtual std::vector<PasswordCredential> FindAllByResource(const QString &resource) = 0;
    // Fills in the password of the entry with the credential's resource and user name; fails when
    // there is no such entry or its secret is not text.
    virtual void RetrievePassword(PasswordCredential &credential) = 0;
    // Stores the credential, replacing the entry with the same resource and user name.
    virtual void Add(const PasswordCredential &credential) = 0;
    // Removes the entry with the credential's resource and user name; nothing happens when there
    // is none.
    virtual void Remove(const PasswordCredential &credential) = 0;
};

} // namespace brivan::platform
