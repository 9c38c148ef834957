#pragma once

#include "PluginChannel.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace brivan::standin {

// Frames in both directions: an 8-byte big-endian signed length, then that many bytes of UTF-8
// JSON. Each connection answers its frames one after the other, in order.
class PluginConnection : public QObject {
    Q_OBJECT
public:
    PluginConnection(QTcpSocket *socket, PluginChannel &channel, QObject *parent);

private:
    void ReadFrames();
    void Answer(const PluginChannel::Reply &reply, Faults faults);
    void Write(const QByteArray &body, const Faults &faults);

    QPointer<QTcpSocket> m_socket;
    PluginChannel &m_channel;
    QByteArray m_buffer;
    bool m_busy = false; // an answer is waiting for its delay
};

class PluginServer : public QObject {
    Q_OBJECT
public:
    PluginServer(PluginChannel &channel, QObject *parent = nullptr);

    // Listens on the IPv4 loopback address; 0 picks a free port. Returns false when it cannot.
    bool Listen(quint16 port);
    quint16 Port() const { return m_server.serverPort(); }
    QString ErrorString() const { return m_server.errorString(); }

private:
    QTcpServer m_server;
    PluginChannel &m_channel;
};

} // namespace brivan::standin
