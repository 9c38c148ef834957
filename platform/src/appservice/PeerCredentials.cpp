/*
 * Asks the kernel which user is at the other end of a local socket and compares that with this
 * process's effective user; a failed lookup counts as a mismatch.
 */
#include "PeerCredentials.h"

#include <sys/socket.h>
#include <unistd.h>

namespace brivan::platform {

bool PeerIsThisUser(const QLocalSocket &socket) {
    const qintptr descriptor = socket.socketDescriptor();
    if (descriptor < 0) {
        return false;
    }
    struct ucred credentials {};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof(credentials)) {
        return false;
    }
    return credentials.uid == ::geteuid();
}

} // namespace brivan::platform
