#pragma once

#include "AppServiceConnection.h"
#include "AppServiceMessage.h"
#include "appdata/PrivateFolder.h"

#include <QLocalSocket>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <chrono>
#include <deque>
#include <memory>

namespace brivan::platform {

// The application's end of the application-service channel: a local socket in a private folder.
// A peer is accepted only when it runs as this user and its first frame carries the current
// token. A token is good for one connection, and no peer is accepted while the connection handed
// over last is open. Accepting one is the background activation: the new connection is handed
// over through Activated.
class AppServiceHost : public QObject {
    Q_OBJECT
public:
    struct Options {
        AppServiceLimits limits;
        // How long a new peer may take to present its token.
        std::chrono::milliseconds handshakeTimeout{5000};
        // Peers that have not shown a token yet, at most; a newcomer beyond them drops the one that
        // has waited longest.
        int maxPendingPeers = 8;
    };

    // Listens at once in a new private folder under $XDG_RUNTIME_DIR (or under the system's
    // temporary folder when that is unset); throws brivan::IOException when it cannot.
    AppServiceHost();
    explicit AppServiceHost(Options options);
    // Removes the socket and then the folder, through the folder's descriptor: whatever the
    // folder's name points to by then is left alone.
    ~AppServiceHost() override;

    // The channel a companion connects to (the full path of the socket).
    QString ChannelName() const;

    // Makes a new token for one connection; the previous one is no longer accepted.
    QString IssueToken();
    // No token is accepted until the next one is issued.
    void RevokeToken();

    // The connection handed over last (closed once its peer left).
    std::shared_ptr<AppServiceConnection> Connection() const { return m_connection; }

signals:
    void Activated(std::shared_ptr<brivan::platform::AppServiceConnection> connection);

private:
    void AcceptPending();
    void ReadToken(QLocalSocket *socket);
    void Drop(QLocalSocket *socket);
    bool IsCurrentToken(const QString &token) const;

    Options m_options;
    UniquePrivateFolder m_folder;
    int m_listener = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QString m_token;
    // Peers that have not shown the token yet, the longest waiting first.
    std::deque<QLocalSocket *> m_peers;
    std::shared_ptr<AppServiceConnection> m_connection;
};

} // namespace brivan::platform
