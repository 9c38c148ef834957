/*
 * Adapts the Secret Service store to the vault interface. Qt texts become UTF-8 on the way in and
 * are turned back on the way out, while storage, unlocking and most failures are left to the
 * store, whose exceptions pass through unchanged.
 */
#include "SecretServiceVault.h"

#include "CredentialVaultException.h"

namespace brivan::platform {

SecretServiceVault::SecretServiceVault(std::unique_ptr<SecretServiceStore> store)
    : m_store(std::move(store)) {}

std::vector<PasswordCredential> SecretServiceVault::FindAllByResource(const QString &resource) {
    std::vector<PasswordCredential> found;
    for (const std::string &userName : m_store->FindUserNames(resource.toStdString())) {
        // The resource is the caller's own text, since the store returns only user names; the
        // password stays empty until it is retrieved.
        found.push_back({resource, QString::fromStdString(userName), {}});
    }
    return found;
}

void SecretServiceVault::RetrievePassword(PasswordCredential &credential) {
    const std::string resource = credential.Resource.toStdString();
    const std::string userName = credential.UserName.toStdString();
    const auto secret = m_store->Lookup(resource, userName);
    // The store reports a missing entry as an empty result; the interface promises a failure, so
    // it is raised here. The credential's password is then left as it was.
    if (!secret) {
        throw CredentialVaultException("The vault holds no entry for \"" + resource +
                                       "\" and the user name \"" + userName + "\"");
    }
    credential.Password = QString::fromStdString(*secret);
}

void SecretServiceVault::Add(const PasswordCredential &credential) {
    m_store->Store(credential.Resource.toStdString(), credential.UserName.toStdString(),
                   credential.Password.toStdString());
}

void SecretServiceVault::Remove(const PasswordCredential &credential) {
    // A missing entry is no error: the store's search finds nothing to delete.
    m_store->Clear(credential.Resource.toStdString(), credential.UserName.toStdString());
}

} // namespace brivan::platform
