#pragma once

// No Qt here: the Secret Service source that raises it includes glib, which clashes with Qt's
// keywords.

#include <stdexcept>
#include <string>

namespace brivan::platform {

// The vault refused or could not carry out an operation, or an entry's secret is not text. The
// message names the resource and what went wrong, never a secret.
class CredentialVaultException : public std::runtime_error {
public:
    explicit CredentialVaultException(const std::string &message) : std::runtime_error(message) {}
};

} // namespace brivan::platform
