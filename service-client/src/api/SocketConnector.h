#pragma once

#include "api/ISocketConnector.h"
#include "core/Completion.h"
#include "json/JsonMapping.h"

#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace brivan::client {

namespace live {
class LiveSession;
enum class SessionEnd;
} // namespace live

// The live event channel over Socket.IO 2 and Engine.IO 3 on a websocket of its own. Its address
// is the service's https address (wss on the wire, the certificate checked as usual); plain http is
// allowed only to this machine's loopback addresses. The opening request carries the provider's
// token as the "Authorization" header and the cookie "accessToken", and is never logged.
//
// Once opened, the channel keeps itself connected: after a lost or refused connection it connects
// again after a delay that starts at one second and doubles up to five, each with some jitter, and
// takes a fresh token from the provider every time. What is sent while it is not connected goes out
// once it is.
class SocketConnector : public ISocketConnector {
    Q_OBJECT

public:
    struct Options {
        std::chrono::milliseconds FirstReconnectDelay{1000};
        std::chrono::milliseconds LastReconnectDelay{5000};
        // Each delay is moved by up to this share of itself, either way.
        double Jitter = 0.5;
        // A connection whose server has not let it in by then is given up (and made again).
        std::chrono::milliseconds ConnectTimeout{20000};
    };

    explicit SocketConnector(QString address, QObject *parent = nullptr);
    SocketConnector(QString address, Options options, QObject *parent = nullptr);
    ~SocketConnector() override;

    bool IsReady() const override { return m_ready; }
    void SetAuthProvider(std::shared_ptr<IAuthProvider> provider) override;
    QCoro::Task<> Connect() override;
    QCoro::Task<> SendMessage(QString spotId, QString message) override;

    // The websocket address of the channel at the address; BrivanApplicationException for an
    // address that is not https (or http to a loopback address) with an empty path.
    static QUrl ChannelUrl(const QString &address);
    // The opening request of the channel with the token.
    static QNetworkRequest OpeningRequest(const QUrl &channel, const UserToken &token);
    // The delay before reconnection attempt number attempt (0 first), given a random number in [0, 1).
    static std::chrono::milliseconds ReconnectDelay(const Options &options, int attempt, double random);

private:
    QCoro::Task<> Open();
    QCoro::Task<> Reconnect();
    void OnConnected();
    void OnEnded(live::SessionEnd end);
    void OnEvent(const QString &name, const json::Json &arguments);
    void ScheduleReconnection();
    void Send(const QString &frame);

    const QString m_address;
    const Options m_options;
    std::shared_ptr<IAuthProvider> m_authProvider;
    // Set by the first Connect that succeeded: from then on the channel exists and keeps itself up.
    bool m_opened = false;
    // The first Connect while it waits for its token, shared with any Connect that comes meanwhile.
    std::shared_ptr<Completion<std::exception_ptr>> m_opening;
    QPointer<live::LiveSession> m_session;
    QTimer m_reconnectTimer;
    int m_attempts = 0;
    bool m_ready = false;
    std::vector<QString> m_unsent;
};

} // namespace brivan::client
