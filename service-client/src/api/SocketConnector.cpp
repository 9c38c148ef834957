/*
 * Opens the live channel, keeps it up and passes its message events on as signals. Connect runs
 * Open once, which checks the address, awaits a token and creates a session; from then on the
 * session's signals drive the state. An ended session or a failed reopening starts the timer,
 * which calls Reconnect and so Open again. Frames sent before the channel is ready wait in
 * m_unsent until OnConnected. Coroutines hold a QPointer to the connector, because it can be
 * destroyed while they are suspended.
 */
#include "api/SocketConnector.h"

#include "api/ApiExceptions.h"
#include "api/AuthorizationHeader.h"
#include "api/SocketEvents.h"
#include "core/Logging.h"
#include "core/Spawn.h"
#include "live/LiveSession.h"
#include "json/ModelJson.h"

#include <QMetaMethod>
#include <QRandomGenerator>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>

namespace brivan::client {

namespace {

Logger Log() {
    return ForContext(SharedLogger(), "LiveChannel");
}

} // namespace

SocketConnector::SocketConnector(QString address, QObject *parent)
    : SocketConnector(std::move(address), Options{}, parent) {}

SocketConnector::SocketConnector(QString address, Options options, QObject *parent)
    : ISocketConnector(parent), m_address(std::move(address)), m_options(options) {
    m_reconnectTimer.setSingleShot(true);
    // The timer fires once per start, so each further attempt needs a new call of
    // ScheduleReconnection.
    connect(&m_reconnectTimer, &QTimer::timeout, this,
            [this] { Spawn(Reconnect(), Observe::Unobserved, "live channel reconnection"); });
}

SocketConnector::~SocketConnector() = default;

void SocketConnector::SetAuthProvider(std::shared_ptr<IAuthProvider> provider) {
    m_authProvider = std::move(provider);
}

QUrl SocketConnector::ChannelUrl(const QString &address) {
    QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()) {
        throw BrivanApplicationException("The live channel's address is not a valid web address.");
    }
    if (scheme == QLatin1String("https") || scheme == QLatin1String("wss")) {
        url.setScheme(QStringLiteral("wss"));
    } else if (scheme == QLatin1String("http") || scheme == QLatin1String("ws")) {
        if (!IsLoopbackHost(url.host())) {
            throw BrivanApplicationException("The live channel's address " + url.host().toStdString() +
                                             " must use https: plain http is allowed only to this machine.");
        }
        url.setScheme(QStringLiteral("ws"));
    } else {
        throw BrivanApplicationException("The live channel's address is not an https address.");
    }
    if (!url.path().isEmpty() && url.path() != QLatin1String("/")) {
        throw BrivanApplicationException("The live channel's address must not have a path.");
    }
    url.setPath(QStringLiteral("/socket.io/"));
    url.setQuery(QStringLiteral("EIO=3&transport=websocket"));
    url.setFragment({});
    return url;
}

QNetworkRequest SocketConnector::OpeningRequest(const QUrl &channel, const UserToken &token) {
    QNetworkRequest request(channel);
    request.setRawHeader("User-Agent", "UWP");
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Accept-Charset", "UTF-8");
    request.setRawHeader("Authorization", AuthorizationValue(token));
    // Percent-encoding keeps characters such as ";" from ending the cookie value early.
    request.setRawHeader("Cookie", "accessToken=" + QUrl::toPercentEncoding(token.AccessToken));
    return request;
}

std::chrono::milliseconds SocketConnector::ReconnectDelay(const Options &options, int attempt,
                                                          double random) {
    const double first = static_cast<double>(options.FirstReconnectDelay.count());
    const double last = static_cast<double>(options.LastReconnectDelay.count());
    // The exponent stops at 30, so a long outage cannot make the power grow without bound.
    double delay = std::min(first * std::pow(2.0, std::min(attempt, 30)), last);
    // The random number decides both the side and the size of the move.
    const double move = (random < 0.5 ? -1.0 : 1.0) * options.Jitter * delay * std::fmod(random * 2.0, 1.0);
    // Once the delay has reached the last one, upward moves are cut off: attempt 3 with random
    // 0.75 stays at 5000 ms.
    delay = std::clamp(delay + move, 0.0, last);
    return std::chrono::milliseconds(static_cast<std::int64_t>(delay));
}

QCoro::Task<> SocketConnector::Connect() {
    if (m_opened) {
        co_return;
    }
    // A second caller waits for the opening under way and gets its exception too, instead of
    // creating a second session.
    if (m_opening) {
        const std::shared_ptr<Completion<std::exception_ptr>> opening = m_opening;
        const std::optional<std::exception_ptr> outcome = co_await opening->Wait();
        if (outcome && *outcome) {
            std::rethrow_exception(*outcome);
        }
        co_return;
    }
    const auto opening = std::make_shared<Completion<std::exception_ptr>>();
    m_opening = opening;
    const QPointer<SocketConnector> alive(this);
    std::exception_ptr failure;
    try {
        co_await Open();
    } catch (...) {
        failure = std::current_exception();
    }
    // If the connector is gone, its members must not be touched, but the waiters are still
    // released through the local pointer. The state is settled before Complete, so a resumed
    // waiter sees the outcome; after a failure the next Connect starts afresh.
    if (alive) {
        m_opening.reset();
        m_opened = !failure;
    }
    opening->Complete(failure);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Finishes when the session is created, not when the server has accepted it; that is reported
// through OnConnected or OnEnded.
QCoro::Task<> SocketConnector::Open() {
    const QUrl channel = ChannelUrl(m_address);
    // The local copy keeps the provider alive during the wait, even if SetAuthProvider replaces it
    // meanwhile.
    const std::shared_ptr<IAuthProvider> provider = m_authProvider;
    if (!provider) {
        throw AuthenticationRequiredException();
    }
    const QPointer<SocketConnector> alive(this);
    const UserToken token = co_await provider->GetToken();
    if (!alive) {
        co_return;
    }
    const QNetworkRequest request = OpeningRequest(channel, token);
    auto *session = new live::LiveSession(request, m_options.ConnectTimeout, this);
    connect(session, &live::LiveSession::Connected, this, &SocketConnector::OnConnected);
    connect(session, &live::LiveSession::EventReceived, this, &SocketConnector::OnEvent);
    connect(session, &live::LiveSession::Ended, this, &SocketConnector::OnEnded);
    m_session = session;
}

QCoro::Task<> SocketConnector::Reconnect() {
    const QPointer<SocketConnector> alive(this);
    try {
        // Only a failure before the session exists, such as no token, is caught here; a refused
        // connection arrives through OnEnded.
        co_await Open();
    } catch (const std::exception &e) {
        if (!alive) {
            co_return;
        }
        Log()->debug("The live channel cannot connect again: {}", e.what());
        m_ready = false;
        ScheduleReconnection();
        emit Error(this);
    }
}

void SocketConnector::ScheduleReconnection() {
    const std::chrono::milliseconds delay =
        ReconnectDelay(m_options, m_attempts++, QRandomGenerator::global()->generateDouble());
    m_reconnectTimer.start(delay);
}

void SocketConnector::OnConnected() {
    m_ready = true;
    // The next loss starts again from the shortest delay.
    m_attempts = 0;
    const std::vector<QString> unsent = std::exchange(m_unsent, {});
    for (const QString &frame : unsent) {
        m_session->Send(frame);
    }
    emit Connected(this);
}

void SocketConnector::OnEnded(live::SessionEnd end) {
    if (m_session) {
        // The session is the sender of the signal being handled, so its deletion is left to the
        // event loop.
        m_session->deleteLater();
        m_session = nullptr;
    }
    m_ready = false;
    ScheduleReconnection();
    if (end == live::SessionEnd::Failed) {
        emit Error(this);
    }
}

void SocketConnector::OnEvent(const QString &name, const json::Json &arguments) {
    static const QMetaMethod messageCreated = QMetaMethod::fromSignal(&ISocketConnector::MessageCreated);
    // Without a receiver for MessageCreated the payload is not even parsed.
    if (name != QLatin1String(SocketEvents::WS_MESSAGE_CREATE) || !isSignalConnected(messageCreated)) {
        return;
    }
    if (arguments.empty() || !arguments.front().is_object()) {
        Log()->debug("Skipped a \"message:create\" event whose payload is not an object");
        return;
    }
    Message message;
    try {
        message = json::Read<Message>(arguments.front());
    } catch (const json::JsonReadException &e) {
        Log()->debug("Skipped a \"message:create\" event that is not a message: {}", e.what());
        return;
    }
    emit MessageCreated(this, message);
}

QCoro::Task<> SocketConnector::SendMessage(QString spotId, QString message) {
    const QPointer<SocketConnector> alive(this);
    // A failed Connect throws from here, and the message is not queued.
    if (!m_opened) {
        co_await Connect();
        if (!alive) {
            co_return;
        }
    }
    json::Json body = json::Json::object();
    body["bundleSpot"] = json::Write(spotId);
    body["message"] = json::Write(message);
    Send(live::EventFrame(QString::fromLatin1(SocketEvents::WS_MESSAGE_CREATE), body));
}

// Being opened is not enough to send: during the handshake or a reconnection the frame is queued,
// and OnConnected sends the queue in order.
void SocketConnector::Send(const QString &frame) {
    if (m_ready && m_session) {
        m_session->Send(frame);
    } else {
        m_unsent.push_back(frame);
    }
}

} // namespace brivan::client
