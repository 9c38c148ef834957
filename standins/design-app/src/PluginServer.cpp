/*
 * Moves frames between TCP sockets and the channel. A frame is an eight-byte big-endian signed
 * length followed by that many bytes, in both directions. ReadFrames collects bytes and cuts out
 * complete frames, the channel answers each, and Answer and Write send the reply as the fault
 * switches demand. The server makes one connection object per socket, all using the same channel.
 */
#include "PluginServer.h"

#include <QTimer>
#include <QtEndian>

#include <limits>

namespace brivan::standin {

namespace {

constexpr int PrefixSize = 8;
// Requests are small; a peer announcing more is speaking something else.
constexpr qint64 MaxRequestSize = 64ll * 1024 * 1024;

QByteArray Prefix(qint64 length) {
    QByteArray prefix(PrefixSize, Qt::Uninitialized);
    qToBigEndian(length, prefix.data());
    return prefix;
}

} // namespace

PluginConnection::PluginConnection(QTcpSocket *socket, PluginChannel &channel, QObject *parent)
    : QObject(parent), m_socket(socket), m_channel(channel) {
    // The connection owns its socket and deletes itself once the peer is gone, so nobody else has
    // to keep track of it.
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &PluginConnection::ReadFrames);
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
}

void PluginConnection::ReadFrames() {
    if (!m_socket) {
        return;
    }
    m_buffer += m_socket->readAll();
    // While a delayed answer is pending, frames wait in the buffer, which keeps answers in the
    // order of the requests.
    while (!m_busy && m_buffer.size() >= PrefixSize) {
        const qint64 length = qFromBigEndian<qint64>(m_buffer.constData());
        if (length < 0 || length > MaxRequestSize) {
            m_socket->abort();
            deleteLater();
            return;
        }
        // The prefix stays in the buffer until the body is complete. With a length of 10, 15
        // buffered bytes hold only 7 of the body, so it waits; at 18 the frame is whole.
        if (m_buffer.size() - PrefixSize < length) {
            return;
        }
        const QByteArray body = m_buffer.mid(PrefixSize, length);
        m_buffer.remove(0, PrefixSize + length);
        const PluginChannel::Reply reply = m_channel.Handle(body);
        // The switches in force when the frame was read decide how it is answered.
        Answer(reply, m_channel.CurrentFaults());
    }
}

void PluginConnection::Answer(const PluginChannel::Reply &reply, Faults faults) {
    const QByteArray body = QByteArray::fromStdString(reply.Text);
    if (reply.Control) {
        faults = Faults();
    }
    if (faults.DelayMs == 0) {
        Write(body, faults);
        return;
    }
    m_busy = true;
    // With `this` as context the timer is dropped if the connection is destroyed first. Body and
    // switches are copied, so later changes do not affect this answer.
    QTimer::singleShot(faults.DelayMs, this, [this, body, faults] {
        m_busy = false;
        Write(body, faults);
        // Bytes that came during the wait have already raised readyRead, so the buffer must be
        // looked at again here.
        ReadFrames();
    });
}

void PluginConnection::Write(const QByteArray &body, const Faults &faults) {
    // The peer may have left during the delay.
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        return;
    }
    if (faults.Freeze) {
        return;
    }
    if (faults.CloseMidFrame || faults.FreezeMidFrame) {
        // The prefix announces the full size, but an 11-byte body sends only 5 bytes.
        m_socket->write(Prefix(body.size()) + body.left(body.size() / 2));
        if (faults.CloseMidFrame) {
            m_socket->disconnectFromHost();
        }
        return;
    }
    const qint64 announced = faults.LengthPrefix == Faults::Length::Huge ? std::numeric_limits<qint64>::max()
                             : faults.LengthPrefix == Faults::Length::Negative ? -body.size()
                                                                               : body.size();
    m_socket->write(Prefix(announced) + body);
}

PluginServer::PluginServer(PluginChannel &channel, QObject *parent) : QObject(parent), m_channel(channel) {
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            new PluginConnection(socket, m_channel, this);
        }
    });
}

bool PluginServer::Listen(quint16 port) {
    // Binds to the IPv4 loopback address only; port 0 lets the system pick a free one.
    return m_server.listen(QHostAddress::LocalHost, port);
}

} // namespace brivan::standin
