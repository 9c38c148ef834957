/*
 * Listens on a Unix socket, holds each new peer in m_peers until its first frame arrives, and
 * turns the one with the current token into an AppServiceConnection. AcceptPending checks the
 * peer's user and queues the socket, ReadToken judges the handshake, and Drop discards peers that
 * fail, leave or take too long. Membership in m_peers is the shared state: ReadToken and Drop do
 * nothing for a socket that is no longer listed, so late signals and timers have no effect.
 * IssueToken must be called before a peer can succeed, and again after each handover.
 */
#include "AppServiceHost.h"

#include "PeerCredentials.h"

#include "appdata/PrivateFolder.h"
#include "core/IOException.h"
#include "core/Logging.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace brivan::platform {

namespace {

const QByteArray ChannelEntry = "channel";

QString RuntimeParent() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A relative or unset value is not an absolute path, so both fall back to the temporary
    // folder.
    return QDir::isAbsolutePath(runtime) ? runtime : QDir::tempPath();
}

QString RandomToken() {
    // Eight 32-bit words are 32 bytes, which become a token of 64 hexadecimal characters.
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(words.data()), sizeof(words)).toHex());
}

// Compares without stopping at the first difference, so timing tells nothing about the token.
bool SameText(const QByteArray &a, const QByteArray &b) {
    // Returning early here reveals only the length, which is the same for every issued token.
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

// A listening socket made inside the folder through its descriptor, so it lands in the folder that
// was checked even if the folder's name is swapped meanwhile.
int Listen(const UniquePrivateFolder &folder) {
    // The path stays short however long the folder's real name is, which matters because sun_path
    // is small: with descriptor 12 it is "/proc/self/fd/12/channel", 24 bytes.
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(folder.Descriptor()) + '/' + ChannelEntry;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure is zeroed and the last byte is never copied to, so the path stays terminated.
    std::memcpy(address.sun_path, path.constData(),
                std::min<std::size_t>(path.size(), sizeof address.sun_path - 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(fd, SOMAXCONN) != 0) {
        // Copied before close and RemoveEntry, either of which may change errno.
        const std::string reason = std::strerror(errno);
        if (fd >= 0) {
            ::close(fd);
        }
        folder.RemoveEntry(ChannelEntry);
        throw IOException("The application-service channel cannot listen: " + reason);
    }
    // The caller owns the descriptor; the host closes it in its destructor.
    return fd;
}

} // namespace

AppServiceHost::AppServiceHost() : AppServiceHost(Options{}) {}

// The initialisers rely on the order in which the members are declared: the folder must exist
// before Listen binds inside it, and the descriptor before the notifier watches it.
AppServiceHost::AppServiceHost(Options options)
    : m_options(options), m_folder(RuntimeParent(), QStringLiteral("brivan-")), m_listener(Listen(m_folder)),
      m_notifier(std::make_unique<QSocketNotifier>(m_listener, QSocketNotifier::Read)) {
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &AppServiceHost::AcceptPending);
}

AppServiceHost::~AppServiceHost() {
    // The peers still waiting go first, while everything their signals could reach is alive.
    for (QLocalSocket *socket : std::exchange(m_peers, {})) {
        // Without this, deleting a connected socket could emit disconnected and call Drop on the
        // host.
        socket->disconnect(this);
        delete socket;
    }
    // The notifier goes before its descriptor is closed, so it never watches a closed or reused
    // number.
    m_notifier.reset();
    ::close(m_listener);
    m_folder.RemoveEntry(ChannelEntry);
}

QString AppServiceHost::ChannelName() const {
    // Peers need the folder's real path, since the /proc/self path used for binding means
    // something only inside this process.
    return m_folder.Path() + '/' + QFile::decodeName(ChannelEntry);
}

QString AppServiceHost::IssueToken() {
    m_token = RandomToken();
    return m_token;
}

void AppServiceHost::RevokeToken() {
    m_token.clear();
}

bool AppServiceHost::IsCurrentToken(const QString &token) const {
    // An empty m_token means that none is issued, so an empty token from a peer cannot match it.
    return !m_token.isEmpty() && SameText(token.toUtf8(), m_token.toUtf8());
}

void AppServiceHost::AcceptPending() {
    // One activation may stand for several waiting peers, so it accepts until the non-blocking
    // listener has none left.
    while (true) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                SharedLogger()->warn("A peer could not be accepted on the application-service channel: {}",
                                     std::strerror(errno));
            }
            return;
        }
        auto *socket = new QLocalSocket(this);
        // The socket owns the descriptor only once this succeeds; until then it must be closed by
        // hand.
        if (!socket->setSocketDescriptor(fd)) {
            ::close(fd);
            delete socket;
            continue;
        }
        if (!PeerIsThisUser(*socket)) {
            SharedLogger()->warn("Refused a peer of another user on the application-service channel");
            // Not yet listed or connected to any handler, so it can be deleted directly.
            delete socket;
            continue;
        }
        // Silent peers must not lock the companion out: the one that waited longest makes room.
        if (static_cast<int>(m_peers.size()) >= m_options.maxPendingPeers) {
            SharedLogger()->warn("Dropped the longest waiting peer on the application-service channel");
            // With the default of 8, a ninth peer first reduces the queue to 7 and then joins as
            // the eighth.
            Drop(m_peers.front());
        }
        m_peers.push_back(socket);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadToken(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Drop(socket); });
        // Bound to the host, not the socket: a socket handed over outlives the host it came from.
        QTimer::singleShot(m_options.handshakeTimeout, this, [this, peer = QPointer<QLocalSocket>(socket)] {
            if (peer) {
                Drop(peer);
            }
        });
        // The token may have arrived before readyRead was connected. If it has not, this returns
        // and the signal calls it again.
        ReadToken(socket);
    }
}

void AppServiceHost::ReadToken(QLocalSocket *socket) {
    const auto pending = std::find(m_peers.begin(), m_peers.end(), socket);
    if (pending == m_peers.end()) {
        return;
    }
    // Stays empty when the frame is malformed or too large, so such a peer is refused by the same
    // check as one with a wrong token.
    QString token;
    try {
        std::optional<QByteArray> body = TakeFrame(*socket, m_options.limits.maxHandshakeBytes);
        if (!body) {
            return;
        }
        token = DecodeHandshake(*body);
    } catch (const AppServiceProtocolError &) {
    }
    if (!IsCurrentToken(token)) {
        SharedLogger()->warn("Refused a peer without the token on the application-service channel");
        Drop(socket);
        return;
    }
    // A replayed token must not take the channel over from the companion that holds it.
    if (m_connection && m_connection->IsOpen()) {
        SharedLogger()->warn("Refused a second peer while the application-service connection is open");
        Drop(socket);
        return;
    }
    m_token.clear();
    m_peers.erase(pending);
    // From here on the new connection handles the socket's signals; the host's own handlers must
    // not act on it as a waiting peer.
    socket->disconnect(this);
    m_connection =
        std::make_shared<AppServiceConnection>(std::unique_ptr<QLocalSocket>(socket), m_options.limits);
    // Directly connected slots run before the connection's queued first read, so they can set a
    // request handler in time.
    emit Activated(m_connection);
}

void AppServiceHost::Drop(QLocalSocket *socket) {
    const auto pending = std::find(m_peers.begin(), m_peers.end(), socket);
    if (pending == m_peers.end()) {
        return;
    }
    m_peers.erase(pending);
    // abort() may emit disconnected, which would call Drop again.
    socket->disconnect(this);
    socket->abort();
    // Drop may be running inside one of this socket's own signals, so deletion waits for the event
    // loop.
    socket->deleteLater();
}

} // namespace brivan::platform
