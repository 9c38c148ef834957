#pragma once

// No Qt and no glib in this header or its source's includes before libsecret: glib's headers
// break after Qt's keyword macros.

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct _SecretService;

namespace brivan::platform {

// The desktop session's Secret Service, reached over D-Bus through libsecret, holding entries of
// one schema keyed by resource and user name in the default collection. Calls wait for the
// service's answer (an unlock prompt included). Failures raise CredentialVaultException.
class SecretServiceStore {
public:
    // The store when a Secret Service answers and has a default collection to keep entries in;
    // otherwise nothing, with the reason in whyNot.
    static std::unique_ptr<SecretServiceStore> Connect(std::string &whyNot);

    ~SecretServiceStore();
    SecretServiceStore(const SecretServiceStore &) = delete;
    SecretServiceStore &operator=(const SecretServiceStore &) = delete;

    // The user names of the resource's entries; an entry without one is not a credential of ours
    // and is left out.
    std::vector<std::string> FindUserNames(const std::string &resource);
    // The secret of the entry, or nothing when there is none; a secret that is not UTF-8 text
    // fails.
    std::optional<std::string> Lookup(const std::string &resource, const std::string &userName);
    void Store(const std::string &resource, const std::string &userName, const std::string &secret);
    void Clear(const std::string &resource, const std::string &userName);

private:
    explicit SecretServiceStore(_SecretService *service);

    _SecretService *m_service;
};

} // namespace brivan::platform
