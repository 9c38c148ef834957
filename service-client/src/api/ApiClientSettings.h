#pragma once

#include "models/Tokens.h"

#include <QString>

#include <chrono>

namespace brivan::client {

// What the web API client takes from configuration; nothing of it is built into the program.
struct ApiClientSettings {
    // The service's base address; "/api" and the operation's path are appended to it. Sign-in
    // secrets and tokens go only to an https address (plain http only to a loopback address).
    QString BaseUrl;
    // Sent by both sign-in requests.
    ClientCredentials Client;
    // A transfer that shows no progress for this long ends in a brivan::NetworkException.
    std::chrono::milliseconds TransferTimeout = std::chrono::seconds(100);
};

} // namespace brivan::client
