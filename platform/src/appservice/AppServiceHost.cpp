#include "AppServiceHost.h"

#include "PeerCredentials.h"

#include "appdata/PrivateFolder.h"
#include "core/IOException.h"
#include "core/Logging.h"

#include <QDir>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

#include <array>

namespace brivan::platform {

namespace {

QString RuntimeParent() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return QDir::isAbsolutePath(runtime) ? runtime : QDir::tempPath();
}

QString RandomToken() {
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(words.data()), sizeof(words)).toHex());
}

// Compares without stopping at the first difference, so timing tells nothing about the token.
bool SameText(const QByteArray &a, const QByteArray &b) {
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

} // namespace

AppServiceHost::AppServiceHost() : AppServiceHost(Options{}) {}

AppServiceHost::AppServiceHost(Options options)
    : m_options(options), m_folder(MakeUniquePrivateFolder(RuntimeParent(), QStringLiteral("brivan-"))) {
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(QDir(m_folder).filePath(QStringLiteral("channel")))) {
        const std::string reason = m_server.errorString().toStdString();
        QDir(m_folder).removeRecursively();
        throw IOException("The application-service channel cannot listen: " + reason);
    }
    connect(&m_server, &QLocalServer::newConnection, this, &AppServiceHost::AcceptPending);
}

AppServiceHost::~AppServiceHost() {
    m_server.close();
    QDir(m_folder).removeRecursively();
}

QString AppServiceHost::ChannelName() const {
    return m_server.fullServerName();
}

QString AppServiceHost::IssueToken() {
    m_token = RandomToken();
    return m_token;
}

void AppServiceHost::RevokeToken() {
    m_token.clear();
}

bool AppServiceHost::IsCurrentToken(const QString &token) const {
    return !m_token.isEmpty() && SameText(token.toUtf8(), m_token.toUtf8());
}

void AppServiceHost::AcceptPending() {
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        if (!PeerIsThisUser(*socket) || static_cast<int>(m_peers.size()) >= m_options.maxPendingPeers) {
            SharedLogger()->warn("Refused a peer on the application-service channel");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_peers.insert(socket);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadToken(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Drop(socket); });
        // Bound to the host, not the socket: a socket handed over outlives the host it came from.
        QTimer::singleShot(m_options.handshakeTimeout, this, [this, peer = QPointer<QLocalSocket>(socket)] {
            if (peer) {
                Drop(peer);
            }
        });
        ReadToken(socket);
    }
}

void AppServiceHost::ReadToken(QLocalSocket *socket) {
    if (!m_peers.contains(socket)) {
        return;
    }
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
    m_peers.erase(socket);
    socket->disconnect(this);
    auto connection =
        std::make_shared<AppServiceConnection>(std::unique_ptr<QLocalSocket>(socket), m_options.limits);
    if (m_connection) {
        m_connection->Close();
    }
    m_connection = connection;
    emit Activated(connection);
}

void AppServiceHost::Drop(QLocalSocket *socket) {
    if (m_peers.erase(socket) == 0) {
        return;
    }
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

} // namespace brivan::platform
