#pragma once

#include "live/LivePackets.h"

#include <QNetworkRequest>
#include <QObject>
#include <QTimer>
#include <QWebSocket>

#include <chrono>

namespace brivan::client::live {

// How one connection of the live channel ended.
enum class SessionEnd {
    Closed, // the server closed it or disconnected this client
    Failed, // it could not be made, the server refused it, or the server stopped answering
};

// One connection of the live channel: the websocket, the Engine.IO handshake and heartbeat (a ping
// at the server's interval; no frame within the interval and time-out together ends it), and the
// Socket.IO packets of the default namespace, which the server joins on its own. Frames that are not
// packets are skipped. It ends once, and is then of no further use.
//
// The websocket's signals reach it from the event loop, so its own listeners may destroy it.
class LiveSession : public QObject {
    Q_OBJECT

public:
    // Opens the websocket with the request at once. The server must have answered the namespace
    // within connectTimeout.
    LiveSession(const QNetworkRequest &request, std::chrono::milliseconds connectTimeout,
                QObject *parent = nullptr);
    ~LiveSession() override;

    bool IsConnected() const { return m_connected; }
    // Sends a frame; only once connected.
    void Send(const QString &frame);

signals:
    // The server has joined this client to the default namespace.
    void Connected();
    void EventReceived(const QString &name, const brivan::client::json::Json &arguments);
    void Ended(brivan::client::live::SessionEnd end);

private:
    void OnFrame(const QString &frame);
    void OnSocketPacket(const QString &text);
    void OnSocketError(QAbstractSocket::SocketError error);
    void End(SessionEnd end);

    QWebSocket m_socket;
    QTimer m_connectTimer;
    QTimer m_pingTimer;
    QTimer m_silenceTimer;
    bool m_opened = false;    // the Engine.IO handshake arrived
    bool m_connected = false; // the namespace was joined
    bool m_ended = false;
};

} // namespace brivan::client::live
