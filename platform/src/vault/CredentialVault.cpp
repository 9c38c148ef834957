/*
 * Chooses the credential store for this run and picks the entry in use from whichever store was
 * chosen. Callers work through ICredentialVault and need not know which one they hold; a failed
 * search is logged and looks to them like a missing entry.
 */
#include "CredentialVault.h"

#include "CredentialVaultException.h"
#include "MemoryCredentialVault.h"
#include "SecretServiceVault.h"

#include "core/Logging.h"

#include <algorithm>

namespace brivan::platform {

std::shared_ptr<ICredentialVault> OpenCredentialVault() {
    std::string whyNot;
    // The reason is filled in only when no store comes back, so it is read only in the warning.
    if (auto store = SecretServiceStore::Connect(whyNot)) {
        return std::make_shared<SecretServiceVault>(std::move(store));
    }
    ForContext(SharedLogger(), "CredentialVault")
        ->warn("No Secret Service answers ({}): credentials are kept in memory for this run only", whyNot);
    return std::make_shared<MemoryCredentialVault>();
}

std::optional<PasswordCredential> FindCredential(ICredentialVault &vault, const QString &resource,
                                                 const QString &userName) {
    std::vector<PasswordCredential> entries;
    try {
        entries = vault.FindAllByResource(resource);
    } catch (const CredentialVaultException &error) {
        ForContext(SharedLogger(), "CredentialVault")->warn("The vault cannot be searched: {}", error.what());
        return std::nullopt;
    }
    // A lone entry for "ann" is returned even when "bob" is asked for; with entries for "ann" and
    // "cid", asking for "bob" gives nothing.
    if (entries.size() == 1) {
        return entries.front();
    }
    const auto named = std::find_if(entries.begin(), entries.end(), [&](const PasswordCredential &entry) {
        return entry.UserName == userName;
    });
    if (named == entries.end()) {
        return std::nullopt;
    }
    return *named;
}

} // namespace brivan::platform
