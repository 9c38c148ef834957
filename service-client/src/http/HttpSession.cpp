#include "http/HttpSession.h"

#include "core/Completion.h"
#include "core/NetworkException.h"
#include "core/OperationCanceledException.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPointer>

#include <atomic>
#include <stdexcept>

namespace brivan::client {

namespace {

// Keeps nothing and gives nothing: no cookie travels from one request to another.
class NoCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

struct LaterDeleter {
    void operator()(QObject *object) const { object->deleteLater(); }
};

bool SameOrigin(const QUrl &a, const QUrl &b) {
    const auto defaultPort = [](const QUrl &url) {
        return url.scheme() == QLatin1String("https") ? 443 : 80;
    };
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort(a)) == b.port(defaultPort(b));
}

bool MayFollow(const QUrl &from, const QUrl &to, RedirectRule rule) {
    const QString scheme = to.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        return false;
    }
    if (rule == RedirectRule::SameOrigin) {
        return SameOrigin(from, to);
    }
    return !(from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
             scheme == QLatin1String("http"));
}

// The errors with which Qt reports an answer that came whole but with an error status.
bool IsAnswerStatus(QNetworkReply::NetworkError error) {
    const int code = static_cast<int>(error);
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499) ||
           error == QNetworkReply::ProtocolInvalidOperationError;
}

std::string Origin(const QUrl &url) {
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString()
        .toStdString();
}

struct Flight {
    std::atomic<bool> canceled = false;
    QUrl refusedRedirect;
};

} // namespace

HttpSession::HttpSession(std::chrono::milliseconds transferTimeout)
    : m_manager(std::make_shared<QNetworkAccessManager>()), m_transferTimeout(transferTimeout) {
    m_manager->setCookieJar(new NoCookieJar(m_manager.get()));
    m_manager->setTransferTimeout(static_cast<int>(transferTimeout.count()));
    m_manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

HttpSession::~HttpSession() = default;

QCoro::Task<HttpReply> HttpSession::Send(QByteArray verb, QNetworkRequest request, QByteArray body,
                                         RedirectRule redirects, std::stop_token stop) {
    // Requests in flight keep the manager. The last owner may delete it directly: code after an
    // await here is resumed from the event loop, never from inside one of the manager's signals.
    const std::shared_ptr<QNetworkAccessManager> manager = m_manager;
    const auto timeoutSeconds = std::chrono::duration_cast<std::chrono::seconds>(m_transferTimeout).count();
    if (stop.stop_requested()) {
        throw OperationCanceledException();
    }
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    const QUrl origin = request.url();

    std::unique_ptr<QNetworkReply, LaterDeleter> reply;
    if (verb == "GET") {
        reply.reset(manager->get(request));
    } else if (verb == "DELETE") {
        reply.reset(manager->deleteResource(request));
    } else if (verb == "POST") {
        reply.reset(manager->post(request, body));
    } else {
        throw std::invalid_argument("Unsupported request method " + verb.toStdString());
    }

    const auto flight = std::make_shared<Flight>();
    const auto finished = std::make_shared<Completion<bool>>();
    QNetworkReply *const raw = reply.get();
    QObject::connect(raw, &QNetworkReply::finished, raw, [finished] { finished->Complete(true); });
    QObject::connect(raw, &QNetworkReply::redirected, raw,
                     [raw, origin, redirects, flight](const QUrl &target) {
                         const QUrl absolute = raw->url().resolved(target);
                         if (MayFollow(origin, absolute, redirects)) {
                             emit raw->redirectAllowed();
                         } else {
                             flight->refusedRedirect = absolute;
                             QMetaObject::invokeMethod(raw, &QNetworkReply::abort, Qt::QueuedConnection);
                         }
                     });
    // The abort is queued, so it never runs inside the code that asked for the stop, and it is
    // dropped once the reply is gone.
    const std::stop_callback onStop(stop, [flight, target = QPointer<QNetworkReply>(raw)] {
        flight->canceled = true;
        QMetaObject::invokeMethod(
            target.data(),
            [target] {
                if (target) {
                    target->abort();
                }
            },
            Qt::QueuedConnection);
    });
    if (!raw->isFinished()) {
        co_await finished->Wait();
    }

    const QNetworkReply::NetworkError error = raw->error();
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (error == QNetworkReply::OperationCanceledError && flight->canceled) {
        throw OperationCanceledException();
    }
    if (!flight->refusedRedirect.isEmpty()) {
        throw NetworkException("The service redirected the request from " + Origin(origin) + " to " +
                               Origin(flight->refusedRedirect) + "; the redirect was refused");
    }
    if (error == QNetworkReply::NoError || (status.isValid() && IsAnswerStatus(error))) {
        co_return HttpReply{status.toInt(),
                            raw->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray(),
                            raw->readAll()};
    }
    if (error == QNetworkReply::OperationCanceledError) {
        // Nobody asked to stop: the transfer time-out ended it.
        throw NetworkException("The service at " + Origin(origin) + " did not answer within " +
                               std::to_string(timeoutSeconds) + " seconds");
    }
    throw NetworkException("The request to " + Origin(origin) +
                           " failed: " + raw->errorString().toStdString());
}

} // namespace brivan::client
