#pragma once

#include <QString>

namespace brivan::platform {

// One entry of the credential vault: a secret kept for a resource (the application's name) and a
// user name. Entries found by resource carry no password until it is retrieved.
struct PasswordCredential {
    QString Resource;
    QString UserName;
    QString Password;
};

} // namespace brivan::platform
