#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

#include <functional>
#include <memory>
#include <vector>

namespace brivan::xd::test {

// The far end of a socket on loopback: it cuts requests out of the stream with its own reading of
// the framing (so a shared mistake of the encoder and decoder still shows) and answers each one as
// the test says.
class FramePeer {
public:
    using Responder = std::function<void(FramePeer &peer, QTcpSocket *connection, const QByteArray &request)>;

    explicit FramePeer(quint16 port = 0) {
        m_server.listen(QHostAddress::LocalHost, port);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { Accept(); });
    }

    quint16 Port() const { return m_server.serverPort(); }
    void OnRequest(Responder responder) { m_responder = std::move(responder); }

    // Every byte received, over all connections, in order.
    const QByteArray &Received() const { return m_received; }
    // The body of every request, in order of arrival.
    const std::vector<QByteArray> &Requests() const { return m_requests; }
    int Connections() const { return m_connections; }

    static QByteArray Prefix(qint64 length) {
        QByteArray prefix(8, Qt::Uninitialized);
        qToBigEndian<qint64>(length, prefix.data());
        return prefix;
    }
    static QByteArray Frame(const QByteArray &body) { return Prefix(body.size()) + body; }

    // Writes the pieces a few milliseconds apart so that they reach the reader separately, and
    // runs `after` once the last one is written.
    static void WritePieces(QTcpSocket *connection, QList<QByteArray> pieces,
                            std::function<void()> after = {}) {
        if (!pieces.isEmpty()) {
            connection->write(pieces.takeFirst());
            connection->flush();
        }
        if (pieces.isEmpty()) {
            if (after) {
                after();
            }
            return;
        }
        QTimer::singleShot(2, connection,
                           [connection, pieces, after] { WritePieces(connection, pieces, after); });
    }

    // Closes the connection once the bytes already written have gone out.
    static void Close(QTcpSocket *connection) { connection->disconnectFromHost(); }

private:
    void Accept() {
        while (QTcpSocket *connection = m_server.nextPendingConnection()) {
            ++m_connections;
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(connection, &QTcpSocket::disconnected, connection, &QObject::deleteLater);
            QObject::connect(connection, &QIODevice::readyRead, connection, [this, connection, buffer] {
                const QByteArray bytes = connection->readAll();
                m_received += bytes;
                *buffer += bytes;
                while (buffer->size() >= 8) {
                    const qint64 length = qFromBigEndian<qint64>(buffer->constData());
                    if (buffer->size() - 8 < length) {
                        break;
                    }
                    const QByteArray request = buffer->mid(8, length);
                    buffer->remove(0, 8 + length);
                    m_requests.push_back(request);
                    if (m_responder) {
                        m_responder(*this, connection, request);
                    }
                }
            });
        }
    }

    QTcpServer m_server;
    Responder m_responder;
    QByteArray m_received;
    std::vector<QByteArray> m_requests;
    int m_connections = 0;
};

// Answers every request with "echo:" and the request.
inline void Echo(FramePeer &, QTcpSocket *connection, const QByteArray &request) {
    connection->write(FramePeer::Frame("echo:" + request));
}

} // namespace brivan::xd::test
