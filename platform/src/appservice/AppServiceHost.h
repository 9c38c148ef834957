#pragma once

#include "AppServiceConnection.h"
#include "AppServiceMessage.h"

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <set>

namespace brivan::platform {

// The application's end of the application-service channel: a local server in a private folder.
// A peer is accepted only when it runs as this user and its first frame carries the current
// token; only such a peer can take the place of the connection in use. Accepting one is the
// background activation: the new connection is handed over through Activated.
class AppServiceHost : public QObject {
    Q_OBJECT
public:
    struct Options {
        AppServiceLimits limits;
        // How long a new peer may take to present its token.
        std::chrono::milliseconds handshakeTimeout{5000};
        // Peers that have not shown a token yet, at most.
        int maxPendingPeers = 8;
    };

    // Listens at once in a new private folder under $XDG_RUNTIME_DIR (or under the system's
    // temporary folder when that is unset); throws brivan::IOException when it cannot.
    AppServiceHost();
    explicit AppServiceHost(Options options);
    ~AppServiceHost() override;

    // The channel a companion connects to (the full path of the socket).
    QString ChannelName() const;

    // Makes a new one-time token; the previous one is no longer accepted.
    QString IssueToken();
    // No token is accepted until the next one is issued.
    void RevokeToken();

    // The connection handed over last (closed once a newer one took its place).
    std::shared_ptr<AppServiceConnection> Connection() const { return m_connection; }

signals:
    void Activated(std::shared_ptr<brivan::platform::AppServiceConnection> connection);

private:
    void AcceptPending();
    void ReadToken(QLocalSocket *socket);
    void Drop(QLocalSocket *socket);
    bool IsCurrentToken(const QString &token) const;

    Options m_options;
    QString m_folder;
    QLocalServer m_server;
    QString m_token;
    std::set<QLocalSocket *> m_peers;
    std::shared_ptr<AppServiceConnection> m_connection;
};

} // namespace brivan::platform
