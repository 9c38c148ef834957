/*
 * Carries requests in both directions over one socket and matches answers to them by id.
 * SendMessage registers a completion in m_pending and waits on it. ReadFrames takes whole frames
 * off the socket, and Dispatch either completes the matching entry or starts Serve, which runs the
 * handler and writes the response. Protocol errors and the idle timer go through Fail to Close,
 * which sets m_closed first so that repeated or nested calls return at once.
 */
#include "AppServiceConnection.h"

#include "core/Logging.h"

#include <QPointer>

namespace brivan::platform {

AppServiceConnection::AppServiceConnection(std::unique_ptr<QLocalSocket> socket, AppServiceLimits limits)
    : m_socket(std::move(socket)), m_limits(limits) {
    // A socket may arrive with a QObject parent, as the host's do; the parent would then delete it
    // as well as m_socket.
    m_socket->setParent(nullptr);
    connect(m_socket.get(), &QLocalSocket::readyRead, this, &AppServiceConnection::ReadFrames);
    connect(m_socket.get(), &QLocalSocket::disconnected, this, &AppServiceConnection::Close);
    connect(m_socket.get(), &QLocalSocket::errorOccurred, this, &AppServiceConnection::Close);
    m_idle.setSingleShot(true);
    connect(&m_idle, &QTimer::timeout, this, [this] {
        Fail("the peer sent part of a frame and nothing more for " +
             std::to_string(m_limits.idleTimeout.count()) + " ms");
    });
    if (m_socket->state() != QLocalSocket::ConnectedState) {
        // Closing here would emit before anyone could connect to the signal.
        QMetaObject::invokeMethod(this, &AppServiceConnection::Close, Qt::QueuedConnection);
    } else if (m_socket->bytesAvailable() > 0) {
        // Bytes already buffered may bring no further readyRead. The call is queued so that the
        // owner can set its handler before the first request is served.
        QMetaObject::invokeMethod(this, &AppServiceConnection::ReadFrames, Qt::QueuedConnection);
    }
}

AppServiceConnection::~AppServiceConnection() {
    // Detached first, so that abort() below cannot reach Close and emit from an object being
    // destroyed.
    m_socket->disconnect(this);
    m_closed = true;
    for (auto &[id, pending] : m_pending) {
        pending->Complete({AppServiceResponseStatus::Failure, {}});
    }
    m_socket->abort();
}

QCoro::Task<AppServiceResponse> AppServiceConnection::SendMessage(ValueSet message) {
    if (m_closed) {
        co_return AppServiceResponse{AppServiceResponseStatus::Failure, {}};
    }
    // Ids start at 1 because DecodeFrame rejects 0. A request found too large still uses up its
    // id, which leaves a harmless gap.
    const std::uint64_t id = m_nextId++;
    const QByteArray body = EncodeRequest(id, message);
    if (body.size() > m_limits.maxFrameBytes) {
        co_return AppServiceResponse{AppServiceResponseStatus::MessageSizeTooLarge, {}};
    }
    // The wait holds the pending response itself: the connection may be gone when it ends, and
    // then it answered every pending request before it went.
    auto pending = std::make_shared<PendingResponse>();
    m_pending.emplace(id, pending);
    Write(body);
    QPointer<AppServiceConnection> self(this);
    std::optional<AppServiceResponse> response = co_await pending->Wait(m_limits.requestTimeout);
    if (response) {
        co_return *response;
    }
    // erase returns 0 when Close has already emptied m_pending, so only an id that was still
    // waiting moves to m_expired.
    if (self && self->m_pending.erase(id) > 0) {
        self->m_expired.insert(id);
    }
    co_return AppServiceResponse{AppServiceResponseStatus::TimedOut, {}};
}

void AppServiceConnection::SetRequestHandler(RequestHandler handler) {
    m_handler = std::move(handler);
}

void AppServiceConnection::Close() {
    if (m_closed) {
        return;
    }
    m_closed = true;
    m_idle.stop();
    // Moved out of the member first, so the loop does not depend on m_pending staying unchanged
    // while completions run.
    auto pending = std::exchange(m_pending, {});
    for (auto &[id, response] : pending) {
        response->Complete({AppServiceResponseStatus::Failure, {}});
    }
    m_socket->abort();
    emit ServiceClosed();
}

void AppServiceConnection::ReadFrames() {
    try {
        // One readyRead may cover several frames, and dispatching one may close the connection, so
        // the flag is checked before each.
        while (!m_closed) {
            std::optional<QByteArray> body = TakeFrame(*m_socket, m_limits.maxFrameBytes);
            if (!body) {
                break;
            }
            Dispatch(DecodeFrame(*body));
        }
    } catch (const AppServiceProtocolError &error) {
        Fail(error.what());
        return;
    }
    // The idle limit counts from the last bytes of a frame that has begun.
    if (!m_closed && m_socket->bytesAvailable() > 0) {
        m_idle.start(m_limits.idleTimeout);
    } else {
        m_idle.stop();
    }
}

void AppServiceConnection::Fail(const std::string &reason) {
    if (m_closed) {
        return;
    }
    SharedLogger()->warn("Closing an application-service connection: {}", reason);
    // Set before Close, so listeners of ServiceClosed can already read the reason.
    m_failure = reason;
    Close();
}

void AppServiceConnection::Dispatch(AppServiceFrame frame) {
    // Serve is not awaited: later frames are read while a handler is suspended, and responses may
    // leave in another order than their requests came.
    if (!frame.Status) {
        Serve(frame.Id, std::move(frame.Values));
        return;
    }
    auto found = m_pending.find(frame.Id);
    if (found == m_pending.end()) {
        if (m_expired.erase(frame.Id) > 0) {
            return;
        }
        throw AppServiceProtocolError("a response answers no pending request");
    }
    auto pending = found->second;
    // Erased before completing, so a second response with the same id counts as a protocol error.
    m_pending.erase(found);
    pending->Complete({*frame.Status, std::move(frame.Values)});
}

QCoro::Task<> AppServiceConnection::Serve(std::uint64_t id, ValueSet request) {
    QPointer<AppServiceConnection> self(this);
    AppServiceResponseStatus status = AppServiceResponseStatus::Failure;
    ValueSet response;
    if (m_handler) {
        // The copy keeps the callable alive while its task is suspended, even if SetRequestHandler
        // replaces the member meanwhile.
        RequestHandler handler = m_handler;
        try {
            response = co_await handler(std::move(request));
            status = AppServiceResponseStatus::Success;
        } catch (const std::exception &error) {
            SharedLogger()->warn("An application-service request failed: {}", error.what());
            response.clear();
        }
    }
    if (!self || self->m_closed) {
        co_return;
    }
    QByteArray body = EncodeResponse(id, status, response);
    // The substitute carries no values, so the peer gets a small answer instead of waiting for its
    // time-out.
    if (body.size() > m_limits.maxFrameBytes) {
        body = EncodeResponse(id, AppServiceResponseStatus::MessageSizeTooLarge, {});
    }
    self->Write(body);
}

void AppServiceConnection::Write(const QByteArray &body) {
    m_socket->write(EncodeFrame(body));
}

} // namespace brivan::platform
