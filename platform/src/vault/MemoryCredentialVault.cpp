/*
 * Keeps credentials in a plain vector that is lost with the object. Reading, adding and removing
 * an entry go through one search by resource and user name, and because adding searches first,
 * each such pair is held at most once.
 */
#include "MemoryCredentialVault.h"

#include "CredentialVaultException.h"

#include <algorithm>

namespace brivan::platform {

std::vector<PasswordCredential> MemoryCredentialVault::FindAllByResource(const QString &resource) {
    std::vector<PasswordCredential> found;
    for (const PasswordCredential &entry : m_entries) {
        if (entry.Resource == resource) {
            // The password is left empty on purpose: callers have to ask for it through
            // RetrievePassword, as with any other vault.
            found.push_back({entry.Resource, entry.UserName, {}});
        }
    }
    return found;
}

void MemoryCredentialVault::RetrievePassword(PasswordCredential &credential) {
    const auto entry = Find(credential);
    if (entry == m_entries.end()) {
        throw CredentialVaultException("The vault holds no entry for \"" + credential.Resource.toStdString() +
                                       "\" and the user name \"" + credential.UserName.toStdString() + "\"");
    }
    credential.Password = entry->Password;
}

void MemoryCredentialVault::Add(const PasswordCredential &credential) {
    const auto entry = Find(credential);
    if (entry == m_entries.end()) {
        m_entries.push_back(credential);
    } else {
        // Overwriting in place keeps the pair unique; a second entry would leave Find returning
        // the old password.
        entry->Password = credential.Password;
    }
}

void MemoryCredentialVault::Remove(const PasswordCredential &credential) {
    const auto entry = Find(credential);
    if (entry != m_entries.end()) {
        m_entries.erase(entry);
    }
}

// Both texts must match exactly, case included. The iterator is good only until the vector next
// changes, so callers use it at once.
std::vector<PasswordCredential>::iterator MemoryCredentialVault::Find(const PasswordCredential &credential) {
    return std::find_if(m_entries.begin(), m_entries.end(), [&](const PasswordCredential &entry) {
        return entry.Resource == credential.Resource && entry.UserName == credential.UserName;
    });
}

} // namespace brivan::platform
