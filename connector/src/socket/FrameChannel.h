#pragma once

#include "FrameCodec.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QTcpSocket>

#include <chrono>
#include <deque>
#include <memory>

namespace brivan::xd {

class Wakeup;

struct FrameLimits {
    qint64 maxFrameBytes = DefaultMaxFrameBytes;
    // Longest silence of the peer inside a reply it has begun; also bounds a connection attempt.
    std::chrono::milliseconds idleTimeout{30000};
    // Longest wait for the whole reply, from the moment the request went out.
    std::chrono::milliseconds replyTimeout{5 * 60 * 1000};
};

// A TCP client to host:port that sends one frame and reads the one frame that answers it.
//
// A failed connection attempt throws SocketException. A failure on an established connection
// (read or write error, end of stream inside a reply, a peer silent inside a reply it has begun,
// an invalid length) throws the input/output error. A peer that takes longer than the reply
// time-out throws TimeoutException, which is not retried: a slow peer asked again would do the
// same work twice. After any failure the socket is dropped, so the next exchange connects afresh.
//
// The channel must outlive its exchanges: one still running when it is destroyed never resumes.
class FrameChannel {
public:
    FrameChannel(QString host, quint16 port, FrameLimits limits = {});
    ~FrameChannel();
    FrameChannel(const FrameChannel &) = delete;
    FrameChannel &operator=(const FrameChannel &) = delete;

    bool IsConnected() const;

    // Connects when needed, sends one frame, returns the reply body. Overlapping calls are
    // queued and go out one after the other in call order.
    QCoro::Task<QString> Exchange(QString message);

private:
    QCoro::Task<> TakeTurn();
    void PassTurn();
    QCoro::Task<> Connect();
    QCoro::Task<QString> SendAndReceive(QString message);
    QCoro::Task<bool> WaitForSocket(std::chrono::milliseconds limit);
    std::string EndOfStreamMessage() const;
    void Drop();

    QString m_host;
    quint16 m_port;
    FrameLimits m_limits;
    // Receiver of every queued resumption and socket connection: they end with the channel.
    std::unique_ptr<QObject> m_context;
    std::unique_ptr<QTcpSocket> m_socket;
    FrameDecoder m_decoder;
    bool m_busy = false;
    std::deque<Wakeup *> m_waiting;
};

} // namespace brivan::xd
