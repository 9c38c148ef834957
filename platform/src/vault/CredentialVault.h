#pragma once

#include "ICredentialVault.h"

#include <memory>
#include <optional>

namespace brivan::platform {

// The vault the application keeps its credentials in: the desktop session's Secret Service when
// one answers; otherwise a vault in memory only, announced by one warning, so the user stays
// signed in for this run and signs in again at the next. Never a plain file.
std::shared_ptr<ICredentialVault> OpenCredentialVault();

// The resource's entry in use: its only entry whatever its user name, or among several the one with
// the given user name. Nothing when there is none, when several hold none of that name, or when the
// vault cannot be searched. The password is not retrieved.
std::optional<PasswordCredential> FindCredential(ICredentialVault &vault, const QString &resource,
                                                 const QString &userName);

} // namespace brivan::platform
