#pragma once

#include "AppServiceMessage.h"
#include "IAppServiceConnection.h"
#include "core/Completion.h"

#include <QLocalSocket>
#include <QObject>

#include <functional>
#include <map>
#include <memory>

namespace brivan::platform {

// An accepted application-service connection over a local socket, the same on both sides: either
// side sends requests and serves the peer's with its handler. Frames that break the format, or
// exceed the bound, close the connection; closing answers every pending request with Failure.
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

signals:
    // Emitted once, when the connection closes for whatever reason.
    void ServiceClosed();

private:
    using PendingResponse = Completion<AppServiceResponse>;

    void ReadFrames();
    void Dispatch(AppServiceFrame frame);
    QCoro::Task<> Serve(std::uint64_t id, ValueSet request);
    void Write(const QByteArray &body);

    std::unique_ptr<QLocalSocket> m_socket;
    AppServiceLimits m_limits;
    RequestHandler m_handler;
    std::map<std::uint64_t, std::shared_ptr<PendingResponse>> m_pending;
    std::uint64_t m_nextId = 1;
    bool m_closed = false;
};

} // namespace brivan::platform
