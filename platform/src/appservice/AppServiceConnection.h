#pragma once

#include "AppServiceMessage.h"
#include "IAppServiceConnection.h"
#include "core/Completion.h"

#include <QLocalSocket>
#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace brivan::platform {

// An accepted application-service connection over a local socket, the same on both sides: either
// side sends requests and serves the peer's with its handler. Frames that break the format, or
// exceed the bound, close the connection, and so does a frame left unfinished for the idle limit;
// closing answers every pending request with Failure. A request the peer does not answer within
// the request time-out is answered TimedOut; its answer, should it still come, is dropped.
class AppServiceConnection : public QObject, public IAppServiceConnection {
    Q_OBJECT
public:
    // Serves one request of the peer; what it throws becomes a Failure response.
    using RequestHandler = std::function<QCoro::Task<ValueSet>(ValueSet)>;

    // Takes over a connected socket whose handshake is done; bytes it already holds are read.
    AppServiceConnection(std::unique_ptr<QLocalSocket> socket, AppServiceLimits limits = {});
    ~AppServiceConnection() override;

    QCoro::Task<AppServiceResponse> SendMessage(ValueSet message) override;

    // Requests that arrive without a handler are answered with Failure.
    void SetRequestHandler(RequestHandler handler);

    bool IsOpen() const { return !m_closed; }
    void Close();
    // Why the connection broke, once it has: a frame that broke the format or was left unfinished.
    // Empty while it is open, and when either side closed it in order.
    const std::string &Failure() const { return m_failure; }

signals:
    // Emitted once, when the connection closes for whatever reason.
    void ServiceClosed();

private:
    using PendingResponse = Completion<AppServiceResponse>;

    void ReadFrames();
    void Fail(const std::string &reason);
    void Dispatch(AppServiceFrame frame);
    QCoro::Task<> Serve(std::uint64_t id, ValueSet request);
    void Write(const QByteArray &body);

    std::unique_ptr<QLocalSocket> m_socket;
    AppServiceLimits m_limits;
    RequestHandler m_handler;
    std::map<std::uint64_t, std::shared_ptr<PendingResponse>> m_pending;
    // Requests this side stopped waiting for: a late answer to one of them is no protocol error.
    std::set<std::uint64_t> m_expired;
    std::uint64_t m_nextId = 1;
    // Runs while a frame has begun to arrive and not ended.
    QTimer m_idle;
    bool m_closed = false;
    std::string m_failure;
};

} // namespace brivan::platform
