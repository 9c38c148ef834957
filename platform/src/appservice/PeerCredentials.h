#pragma once

#include <QLocalSocket>

namespace brivan::platform {

// Whether the process at the other end of a connected local socket runs as this user.
bool PeerIsThisUser(const QLocalSocket &socket);

} // namespace brivan::platform
