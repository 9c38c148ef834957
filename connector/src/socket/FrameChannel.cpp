#include "FrameChannel.h"

#include "SocketException.h"
#include "Wakeup.h"
#include "core/IOException.h"
#include "core/TimeoutException.h"

#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <array>

namespace brivan::xd {

namespace {

std::string Endpoint(const QString &host, quint16 port) {
    return host.toStdString() + ":" + std::to_string(port);
}

} // namespace

FrameChannel::FrameChannel(QString host, quint16 port, FrameLimits limits)
    : m_host(std::move(host)), m_port(port), m_limits(limits), m_context(std::make_unique<QObject>()),
      m_decoder(limits.maxFrameBytes) {}

FrameChannel::~FrameChannel() = default;

bool FrameChannel::IsConnected() const {
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

QCoro::Task<QString> FrameChannel::Exchange(QString message) {
    // One request and its reply own the stream until the reply is read, or the frames of two
    // callers would interleave.
    co_await TakeTurn();
    const auto passTurn = qScopeGuard([this] { PassTurn(); });
    try {
        if (!IsConnected()) {
            Drop();
            co_await Connect();
        }
        co_return co_await SendAndReceive(std::move(message));
    } catch (...) {
        // Whatever broke off this exchange left the stream at an unknown place.
        Drop();
        throw;
    }
}

QCoro::Task<> FrameChannel::TakeTurn() {
    if (!m_busy) {
        m_busy = true;
        co_return;
    }
    Wakeup turn(m_context.get());
    m_waiting.push_back(&turn);
    co_await turn.Fired();
}

void FrameChannel::PassTurn() {
    if (m_waiting.empty()) {
        m_busy = false;
        return;
    }
    // The next caller inherits the turn; it stays taken in between, so a newcomer queues behind.
    Wakeup *next = m_waiting.front();
    m_waiting.pop_front();
    next->Fire();
}

QCoro::Task<> FrameChannel::Connect() {
    if (m_host.isEmpty()) {
        throw SocketException("No host to connect to on port " + std::to_string(m_port));
    }
    m_socket = std::make_unique<QTcpSocket>();
    m_socket->connectToHost(m_host, m_port, QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
    while (m_socket->state() != QAbstractSocket::ConnectedState) {
        if (m_socket->state() == QAbstractSocket::UnconnectedState) {
            throw SocketException("Could not connect to " + Endpoint(m_host, m_port) + ": " +
                                  m_socket->errorString().toStdString());
        }
        const bool answered = co_await WaitForSocket(m_limits.idleTimeout);
        if (!answered) {
            throw SocketException("Could not connect to " + Endpoint(m_host, m_port) + ": no answer within " +
                                  std::to_string(m_limits.idleTimeout.count()) + " ms");
        }
    }
}

QCoro::Task<QString> FrameChannel::SendAndReceive(QString message) {
    const QByteArray frame = EncodeFrame(message);
    if (m_socket->write(frame) != frame.size()) {
        throw IOException("Writing the request to " + Endpoint(m_host, m_port) +
                          " failed: " + m_socket->errorString().toStdString());
    }
    m_socket->flush();
    const QDeadlineTimer deadline(m_limits.replyTimeout, Qt::PreciseTimer);
    while (true) {
        if (auto reply = m_decoder.Take()) {
            co_return QString::fromUtf8(*reply);
        }
        if (m_socket->bytesAvailable() > 0) {
            m_decoder.Feed(m_socket->readAll());
            continue;
        }
        if (m_socket->state() != QAbstractSocket::ConnectedState) {
            throw IOException(EndOfStreamMessage());
        }
        // A peer may think for as long as the reply time-out allows; once its reply has begun,
        // a silence longer than the idle limit means the stream is broken.
        const bool begun = m_decoder.Where() != FrameDecoder::Position::BetweenFrames;
        const auto remaining =
            std::chrono::ceil<std::chrono::milliseconds>(deadline.remainingTimeAsDuration());
        const bool alive =
            co_await WaitForSocket(begun ? std::min(remaining, m_limits.idleTimeout) : remaining);
        if (alive) {
            continue;
        }
        if (deadline.hasExpired()) {
            throw TimeoutException("No reply from " + Endpoint(m_host, m_port) + " within " +
                                   std::to_string(m_limits.replyTimeout.count()) + " ms");
        }
        throw IOException("The peer at " + Endpoint(m_host, m_port) +
                          " began a reply and then sent no byte for " +
                          std::to_string(m_limits.idleTimeout.count()) + " ms");
    }
}

// Resumes on any sign of life of the socket (bytes either way, a state change, an error) and
// returns false when the limit passed first. The caller looks at the socket again, so a
// wake-up that brought nothing new only costs another wait.
QCoro::Task<bool> FrameChannel::WaitForSocket(std::chrono::milliseconds limit) {
    Wakeup wakeup(m_context.get());
    bool idle = false;
    QTimer timer;
    timer.setSingleShot(true);
    // Never early, so a wait for the rest of the reply time-out ends after the deadline.
    timer.setTimerType(Qt::PreciseTimer);
    QTcpSocket *socket = m_socket.get();
    QObject *context = m_context.get();
    const auto fire = [&wakeup] { wakeup.Fire(); };
    const std::array connections{
        QObject::connect(socket, &QIODevice::readyRead, context, fire),
        QObject::connect(socket, &QIODevice::bytesWritten, context, fire),
        QObject::connect(socket, &QAbstractSocket::stateChanged, context, fire),
        QObject::connect(socket, &QAbstractSocket::errorOccurred, context, fire),
        QObject::connect(&timer, &QTimer::timeout, context,
                         [&] {
                             idle = true;
                             wakeup.Fire();
                         }),
    };
    timer.start(limit);
    co_await wakeup.Fired();
    for (const auto &connection : connections) {
        QObject::disconnect(connection);
    }
    co_return !idle;
}

std::string FrameChannel::EndOfStreamMessage() const {
    const std::string cause = m_socket->errorString().toStdString();
    const std::string where = "The connection to " + Endpoint(m_host, m_port);
    switch (m_decoder.Where()) {
    case FrameDecoder::Position::BetweenFrames:
        return where + " ended before the reply arrived: " + cause;
    case FrameDecoder::Position::InsidePrefix:
        return where + " ended inside the length prefix of the reply (" +
               std::to_string(m_decoder.PartialBytes()) + " of " + std::to_string(FramePrefixBytes) +
               " bytes): " + cause;
    case FrameDecoder::Position::InsideBody:
        return where + " ended inside the reply frame (" + std::to_string(m_decoder.PartialBytes()) + " of " +
               std::to_string(m_decoder.AnnouncedLength()) + " bytes): " + cause;
    }
    return where + " ended: " + cause;
}

void FrameChannel::Drop() {
    // Every resumption is queued, so no signal emission of this socket is on the stack here.
    if (m_socket) {
        m_socket->abort();
    }
    m_socket.reset();
    m_decoder = FrameDecoder(m_limits.maxFrameBytes);
}

} // namespace brivan::xd
