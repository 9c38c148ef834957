#pragma once

#include <QByteArray>
#include <QNetworkRequest>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <stop_token>

class QNetworkAccessManager;

namespace brivan::client {

// A complete answer of the peer, whatever its status.
struct HttpReply {
    int Status = 0;
    QByteArray Reason;
    QByteArray Body;

    bool IsSuccess() const { return Status >= 200 && Status <= 299; }
};

// Redirects that a session may follow.
enum class RedirectRule {
    SameOrigin,  // only to the scheme, host and port of the request (so its headers go nowhere else)
    NoDowngrade, // anywhere, but never from https to http
};

// The one network manager of a client object: no cookie jar, no cache, a transfer time-out, and no
// TLS error ever ignored. Requests may run at once; each reply is freed from the event loop, and
// the manager outlives every request that uses it.
class HttpSession {
public:
    explicit HttpSession(std::chrono::milliseconds transferTimeout);
    ~HttpSession();
    HttpSession(const HttpSession &) = delete;
    HttpSession &operator=(const HttpSession &) = delete;

    // Sends the request and waits for the whole answer. A peer that answered, also with an error
    // status, gives its reply; no answer (refused, cut off, timed out, a redirect the rule refuses)
    // is a brivan::NetworkException; a stop requested while the request is in flight aborts it and
    // raises brivan::OperationCanceledException.
    QCoro::Task<HttpReply> Send(QByteArray verb, QNetworkRequest request, QByteArray body,
                                RedirectRule redirects = RedirectRule::SameOrigin, std::stop_token stop = {});

private:
    std::shared_ptr<QNetworkAccessManager> m_manager;
    std::chrono::milliseconds m_transferTimeout;
};

} // namespace brivan::client
