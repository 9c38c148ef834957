#include "live/LiveSession.h"

#include "core/Logging.h"

namespace brivan::client::live {

namespace {

Logger Log() {
    return ForContext(SharedLogger(), "LiveChannel");
}

} // namespace

LiveSession::LiveSession(const QNetworkRequest &request, std::chrono::milliseconds connectTimeout,
                         QObject *parent)
    : QObject(parent) {
    // Queued, so that whoever hears of this session from here may delete it.
    connect(&m_socket, &QWebSocket::textMessageReceived, this, &LiveSession::OnFrame, Qt::QueuedConnection);
    connect(&m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            &LiveSession::OnSocketError, Qt::QueuedConnection);
    connect(
        &m_socket, &QWebSocket::disconnected, this,
        [this] { End(m_connected ? SessionEnd::Closed : SessionEnd::Failed); }, Qt::QueuedConnection);

    m_connectTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this, [this] {
        Log()->debug("The live channel did not answer in time");
        End(SessionEnd::Failed);
    });
    connect(&m_pingTimer, &QTimer::timeout, this, [this] { m_socket.sendTextMessage(QStringLiteral("2")); });
    m_silenceTimer.setSingleShot(true);
    connect(&m_silenceTimer, &QTimer::timeout, this, [this] {
        Log()->debug("The live channel stopped answering");
        End(SessionEnd::Failed);
    });

    m_connectTimer.start(connectTimeout);
    // The request carries the token: it is never logged.
    m_socket.open(request);
}

LiveSession::~LiveSession() {
    m_socket.disconnect(this);
    m_socket.abort();
}

void LiveSession::Send(const QString &frame) {
    if (m_connected && !m_ended) {
        m_socket.sendTextMessage(frame);
    }
}

void LiveSession::OnFrame(const QString &frame) {
    if (m_ended) {
        return;
    }
    const std::optional<EnginePacket> packet = ParseEnginePacket(frame);
    if (!m_opened) {
        const std::optional<EngineHandshake> handshake =
            packet && packet->Type == EnginePacketType::Open ? ParseHandshake(packet->Data) : std::nullopt;
        if (!handshake) {
            Log()->debug("The live channel's first frame is not an Engine.IO open packet");
            End(SessionEnd::Failed);
            return;
        }
        m_opened = true;
        m_pingTimer.start(handshake->PingInterval);
        m_silenceTimer.setInterval(handshake->PingInterval + handshake->PingTimeout);
        m_silenceTimer.start();
        return;
    }
    // Any frame shows that the server is still there.
    m_silenceTimer.start();
    if (!packet) {
        Log()->debug("Skipped a live channel frame of {} characters that is not a packet", frame.size());
        return;
    }
    switch (packet->Type) {
    case EnginePacketType::Message:
        OnSocketPacket(packet->Data);
        break;
    case EnginePacketType::Ping:
        m_socket.sendTextMessage(QStringLiteral("3") + packet->Data);
        break;
    case EnginePacketType::Close:
        End(SessionEnd::Closed);
        break;
    default:
        break;
    }
}

void LiveSession::OnSocketPacket(const QString &text) {
    const std::optional<SocketPacket> packet = ParseSocketPacket(text);
    if (!packet) {
        Log()->debug("Skipped a live channel packet of {} characters that is not well-formed", text.size());
        return;
    }
    if (packet->Namespace != QLatin1String("/")) {
        return;
    }
    switch (packet->Type) {
    case SocketPacketType::Connect:
        if (!m_connected) {
            m_connected = true;
            m_connectTimer.stop();
            emit Connected();
        }
        break;
    case SocketPacketType::Event: {
        const json::Json &array = packet->Data;
        emit EventReceived(QString::fromStdString(array.front().get<std::string>()),
                           json::Json(array.begin() + 1, array.end()));
        break;
    }
    case SocketPacketType::Error:
        // The server refused this client (its payload, the reason, is not passed on).
        End(SessionEnd::Failed);
        break;
    case SocketPacketType::Disconnect:
        End(SessionEnd::Closed);
        break;
    default:
        // Acknowledgements are never asked for, and binary events are not part of this channel.
        break;
    }
}

void LiveSession::OnSocketError(QAbstractSocket::SocketError error) {
    if (m_connected && error == QAbstractSocket::RemoteHostClosedError) {
        return; // the disconnection that follows ends it
    }
    Log()->debug("The live channel's connection failed: {}", m_socket.errorString());
    End(SessionEnd::Failed);
}

void LiveSession::End(SessionEnd end) {
    if (m_ended) {
        return;
    }
    m_ended = true;
    m_connectTimer.stop();
    m_pingTimer.stop();
    m_silenceTimer.stop();
    if (end == SessionEnd::Closed) {
        m_socket.close();
    } else {
        m_socket.abort();
    }
    emit Ended(end);
}

} // namespace brivan::client::live
