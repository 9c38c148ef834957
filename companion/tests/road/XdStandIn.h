#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

#include <memory>
#include <vector>

namespace brivan::companion::test {

// The design application's plug-in channel as the road tests need it: 8-byte big-endian length
// frames on loopback, with the faults its peer meets. It keeps every request frame as it arrived.
class XdStandIn {
public:
    enum class Mode {
        Answer, // replies with the configured body
        Drop,   // closes the connection once a whole request has arrived
        Hold,   // never replies
    };

    XdStandIn() {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { Accept(); });
        m_server.listen(QHostAddress::LocalHost);
        m_port = m_server.serverPort();
    }

    quint16 Port() const { return m_port; }
    void SetMode(Mode mode) { m_mode = mode; }
    void SetReply(QByteArray reply) { m_reply = std::move(reply); }
    // Stops listening: the design application is not running any more.
    void Close() {
        m_server.close();
        m_sockets.clear();
    }

    // Each request frame, prefix included.
    const std::vector<QByteArray> &Frames() const { return m_frames; }

private:
    void Accept() {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(nullptr);
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { Read(socket); });
            m_sockets.emplace_back(socket);
        }
    }

    void Read(QTcpSocket *socket) {
        while (socket->bytesAvailable() >= 8) {
            const qint64 length = qFromBigEndian<qint64>(socket->peek(8).constData());
            if (socket->bytesAvailable() < 8 + length) {
                return;
            }
            m_frames.push_back(socket->read(8 + length));
            if (m_mode == Mode::Drop) {
                socket->abort();
                return;
            }
            if (m_mode == Mode::Answer) {
                QByteArray prefix(8, Qt::Uninitialized);
                qToBigEndian<qint64>(m_reply.size(), prefix.data());
                socket->write(prefix + m_reply);
            }
        }
    }

    QTcpServer m_server;
    quint16 m_port = 0;
    Mode m_mode = Mode::Answer;
    QByteArray m_reply = R"({"documents":[]})";
    std::vector<std::unique_ptr<QTcpSocket>> m_sockets;
    std::vector<QByteArray> m_frames;
};

} // namespace brivan::companion::test
