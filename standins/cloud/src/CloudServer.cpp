/*
 * Serves HTTP on two loopback ports and turns each request into one scripted or routed outcome.
 * Listen comes first: it opens both ports and gives the store its base address. handleRequest then
 * copies the Qt request into a plain Request, hands control requests to Control, records the
 * others, and either lets Route choose a handler by the first path segment or builds the failure
 * that m_faults asks for. Replies leave through Answer, at once or after a delay. m_faults links
 * the requests: Control changes it, and later requests are answered by its new state.
 */
#include "CloudServer.h"

#include "ApiRoutes.h"
#include "Releases.h"

#include <QDir>
#include <QHttpServerRequest>
#include <QMetaEnum>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

namespace brivan::standin {

namespace {

// The text is compared by value later on (Control tests for "POST") and written to the record, so
// the spelling matters. Methods without a case become "UNKNOWN".
QByteArray MethodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    default:
        return "UNKNOWN";
    }
}

// Decodes one query name or value. The plus signs have to become spaces before the percent escapes
// are resolved, or an escaped plus would be lost: "a+b%2Bc" gives "a b+c".
QString Decoded(const QString &piece) {
    QByteArray bytes = piece.toUtf8();
    bytes.replace('+', ' ');
    return QUrl::fromPercentEncoding(bytes);
}

QByteArray Serialise(const Response &response) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.Status) + ' ' + response.Reason + "\r\n";
    for (const auto &[name, value] : response.HeaderList) {
        out += name + ": " + value + "\r\n";
    }
    // A cookie on every answer: a client that carries cookies between requests shows it.
    out += "Set-Cookie: standin-session=" + QByteArray::number(QRandomGenerator::global()->generate()) +
           "; Path=/; HttpOnly\r\n";
    // The length is that of the whole body even when Answer later sends only half of it, which is
    // how a client can tell that a cut reply is incomplete. The blank line written here is also
    // what Answer searches for to find the end of the headers.
    out += "Content-Length: " + QByteArray::number(response.Body.size()) + "\r\n\r\n";
    return out + response.Body;
}

} // namespace

// The m_uploads initialiser reads the member m_dataFolder because the parameter has been moved
// from by then. This relies on m_dataFolder being declared before m_uploads in the class.
CloudServer::CloudServer(Store &store, Faults faults, ReleaseSettings release, QString dataFolder,
                         bool record)
    : m_store(store), m_faults(std::move(faults)), m_release(std::move(release)),
      m_dataFolder(std::move(dataFolder)), m_uploads(QDir(m_dataFolder).filePath(QStringLiteral("uploads"))) {
    // mkpath creates the missing parents as well, so the data folder exists before the record file
    // is opened in it.
    QDir().mkpath(m_uploads);
    // Only the default folder is created here; a packages folder named by the caller is used as it
    // is.
    if (m_release.PackagesFolder.isEmpty()) {
        m_release.PackagesFolder = QDir(m_dataFolder).filePath(QStringLiteral("packages"));
        QDir().mkpath(m_release.PackagesFolder);
    }
    if (record) {
        m_record = std::make_unique<QFile>(QDir(m_dataFolder).filePath(QStringLiteral("requests.jsonl")));
        // Truncating means the record holds the requests of this run only. A failure can't be
        // returned from a constructor, so it is kept in m_error and makes Listen return false.
        if (!m_record->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_error = QStringLiteral("cannot write the request record: ") + m_record->errorString();
        }
    }
}

bool CloudServer::Listen(quint16 port) {
    if (!m_error.isEmpty()) {
        return false;
    }
    // Opens one listener, or leaves the reason in m_error and returns null. The server is a child
    // of this object, which deletes it in the end; bind connects it to handleRequest.
    auto listen = [&](quint16 wanted) -> QTcpServer * {
        auto *server = new QTcpServer(this);
        if (!server->listen(QHostAddress::LocalHost, wanted)) {
            m_error = server->errorString();
            delete server;
            return nullptr;
        }
        bind(server);
        return server;
    };
    m_main = listen(port);
    // Port 0 lets the system choose a free port. The second listener isn't tried when the first
    // one failed, so m_error keeps the first reason.
    m_other = m_main ? listen(0) : nullptr;
    if (m_other) {
        // The address is built from serverPort(), not from the port asked for, since that may have
        // been 0.
        m_store.SetBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_main->serverPort()));
    }
    return m_other != nullptr;
}

quint16 CloudServer::Port() const {
    return m_main ? m_main->serverPort() : 0;
}

quint16 CloudServer::OtherPort() const {
    return m_other ? m_other->serverPort() : 0;
}

// Copies what the handlers need out of the Qt request. The path is split while still encoded and
// decoded piece by piece, so an escaped slash stays inside its segment. Empty pieces are skipped:
// "/api//x/" gives the segments "api" and "x". Unlike in the query, a plus sign in the path stays
// a plus.
Request CloudServer::Read(const QHttpServerRequest &request, QTcpSocket *socket) const {
    const QUrl url = request.url();
    Request read;
    read.Method = MethodName(request.method());
    read.Target = url.path(QUrl::FullyEncoded).toUtf8();
    if (url.hasQuery()) {
        read.Target += '?' + url.query(QUrl::FullyEncoded).toUtf8();
    }
    const QStringList raw = url.path(QUrl::FullyEncoded).split(u'/', Qt::SkipEmptyParts);
    for (const QString &segment : raw) {
        read.Segments.append(QUrl::fromPercentEncoding(segment.toUtf8()));
    }
    for (const QString &pair : url.query(QUrl::FullyEncoded).split(u'&', Qt::SkipEmptyParts)) {
        // Without an equals sign the index is -1, and left(-1) returns the whole string, so "flag"
        // becomes a name with an empty value. Only the first equals sign separates: "a=b=c" gives
        // "a" the value "b=c". When a name is repeated, the last value wins, as insert replaces.
        const qsizetype equals = pair.indexOf(u'=');
        read.Query.insert(Decoded(pair.left(equals)), equals < 0 ? QString() : Decoded(pair.mid(equals + 1)));
    }
    read.HeaderList = request.headers();
    read.Body = request.body();
    read.Origin = QStringLiteral("http://127.0.0.1:%1").arg(socket->localPort());
    return read;
}

void CloudServer::Record(const Request &request, bool other) {
    if (!m_record) {
        return;
    }
    // Headers are stored as an array of pairs, not as an object, so their order and any repeated
    // names survive.
    Json headers = Json::array();
    for (const auto &[name, value] : request.HeaderList) {
        headers.push_back(Json::array({name.toStdString(), value.toStdString()}));
    }
    // Base64 lets a binary body, such as an upload, fit into a JSON string unchanged. Each request
    // takes one line.
    const Json line{{"listener", other ? "other" : "main"},
                    {"method", request.Method.toStdString()},
                    {"target", request.Target.toStdString()},
                    {"headers", headers},
                    {"body", request.Body.toBase64().toStdString()}};
    // Written through at once: a test reads the record as soon as it has its answer.
    m_record->write(QByteArray::fromStdString(line.dump()) + '\n');
    m_record->flush();
}

bool CloudServer::handleRequest(const QHttpServerRequest &httpRequest, QTcpSocket *socket) {
    Request request = Read(httpRequest, socket);
    // Both listeners lead here, so the local port of the socket is what tells them apart.
    const bool other = socket->localPort() == OtherPort();
    // Control requests are taken before the record and the faults. They therefore don't show up in
    // the record, and a fault that covers every path can still be cleared. The second listener has
    // no control path.
    if (!other && !request.Segments.isEmpty() && request.Segments.first() == QLatin1String("_standin")) {
        Answer(socket, Control(request), 0, false);
        return true;
    }
    Record(request, other);
    if (other) {
        Answer(socket, Response::Data(nullptr), 0, false);
        return true;
    }
    if (!request.Segments.isEmpty() && request.Segments.first() == QLatin1String("_moved")) {
        // The far side of a same-origin redirect: the moved request is answered as the original.
        request.Segments.removeFirst();
        // Drops the seven characters of "/_moved", so "/_moved/api/x?y=1" becomes "/api/x?y=1" and
        // agrees with the shortened segments. The record written above still shows the moved
        // target. Faults are passed over on this branch; otherwise a same-origin redirect would
        // redirect its own far side again and never end.
        request.Target = request.Target.mid(7);
        Answer(socket, Route(request), 0, false);
        return true;
    }
    if (!m_faults.Applies(request.Target)) {
        Answer(socket, Route(request), 0, false);
        return true;
    }
    // The delay goes with whichever answer is chosen below, so "slow" can be combined with another
    // switch. Route runs at once and only the sending waits: changes a handler makes are in place
    // before the client has its reply.
    const int delay = m_faults.DelayMs;
    using Kind = Faults::Answer;
    switch (m_faults.Kind) {
    case Kind::Normal:
        Answer(socket, Route(request), delay, false);
        break;
    case Kind::EmptyErrorBody:
        Answer(socket, Response::Text(m_faults.HttpStatus, "application/json", {}), delay, false);
        break;
    case Kind::NonJsonErrorBody:
        Answer(socket,
               Response::Text(m_faults.HttpStatus, "text/html",
                              "<html><body><h1>" + ReasonPhrase(m_faults.HttpStatus) + "</h1></body></html>"),
               delay, false);
        break;
    case Kind::ServerError:
        Answer(socket,
               Response::Error(500, "internal_error", QStringLiteral("Something went wrong on our side")),
               delay, false);
        break;
    case Kind::WwwAuthenticate: {
        Response response = Response::Error(401, "token_expired", QStringLiteral("The session has expired"));
        response.HeaderList.append(
            {QByteArray("WWW-Authenticate"), QByteArray("Bearer realm=\"brivan\", error=\"invalid_token\"")});
        Answer(socket, response, delay, false);
        break;
    }
    // The HTTP status and the status inside the JSON are set separately. With the defaults the
    // client gets HTTP 400 around an envelope that says 401.
    case Kind::EnvelopeStatus:
        Answer(socket,
               Response::Json(m_faults.HttpStatus, Json{{"code", "refused"},
                                                        {"status", m_faults.EnvelopeStatusValue},
                                                        {"message", "Refused by the envelope-status switch"},
                                                        {"error", "refused"}}),
               delay, false);
        break;
    case Kind::RedirectOtherOrigin:
    case Kind::RedirectSameOrigin: {
        // Target carries the query too, so the redirect keeps it. Status 307 obliges the client to
        // repeat the same method and body.
        const QByteArray location =
            m_faults.Kind == Kind::RedirectOtherOrigin
                ? "http://127.0.0.1:" + QByteArray::number(OtherPort()) + request.Target
                : "/_moved" + request.Target;
        Response response = Response::Text(307, "text/plain", {});
        response.HeaderList.append({QByteArray("Location"), location});
        Answer(socket, response, delay, false);
        break;
    }
    case Kind::DropConnection:
        // abort closes the socket without sending anything. With the socket as its context, the
        // timer doesn't fire if the socket has been destroyed meanwhile.
        QTimer::singleShot(delay, socket, [socket] { socket->abort(); });
        break;
    case Kind::CutReply:
        // The request is carried out in full; only its reply is cut short.
        Answer(socket, Route(request), delay, true);
        break;
    }
    return true;
}

void CloudServer::missingHandler(const QHttpServerRequest &, QTcpSocket *socket) {
    Answer(socket, Response::Text(404, "text/plain", "Not found"), 0, false);
}

// Chooses the handler by the first decoded segment. It is used for ordinary, moved and cut
// requests alike, and knows nothing of the redirects or delays around it. A path that fits no
// branch, the empty one included, gets a plain 404.
Response CloudServer::Route(const Request &request) {
    const QString first = request.Segments.isEmpty() ? QString() : request.Segments.first();
    if (first == QLatin1String("api")) {
        return HandleApi(m_store, m_faults, m_uploads, request);
    }
    if (first == QLatin1String("v0.1")) {
        return HandleRelease(m_release, m_store.BaseUrl(), request);
    }
    if (first == QLatin1String("packages")) {
        return HandlePackage(m_release, request);
    }
    if (first == QLatin1String("files")) {
        return HandleFile(m_store, m_uploads, request);
    }
    if (first == QLatin1String("auth") && request.Segments.size() == 2) {
        // The single-sign-on link: a valid token opens the page it names, on this site only.
        const QUrl target(request.Query.value(QStringLiteral("url")));
        // The slash after the base address matters: without it, a base ending in port 8080 would
        // also match an address with port 80801. The token is looked at second, so UseSsoToken
        // isn't called for a link whose target is refused.
        if (!target.toString().startsWith(m_store.BaseUrl() + QLatin1Char('/')) ||
            !m_store.UseSsoToken(request.Segments[1])) {
            return Response::Text(403, "text/html",
                                  "<html><body>This sign-in link is not valid.</body></html>");
        }
        Response response = Response::Text(302, "text/plain", {});
        response.HeaderList.append({QByteArray("Location"), target.toEncoded()});
        return response;
    }
    if (first == QLatin1String("app") || first == QLatin1String("p")) {
        return Response::Text(200, "text/html",
                              "<html><body><h1>Brivan</h1><p>The web application stands here.</p>"
                              "</body></html>");
    }
    return Response::Text(404, "text/plain", "Not found");
}

// Answers whatever arrives under "/_standin" on the main port. Anything but a POST of a JSON
// object to exactly "/_standin/control" gets 400. If a body has both "action" and "fault", only
// the action is considered.
Response CloudServer::Control(const Request &request) {
    const std::optional<Json> control = request.JsonBody();
    if (request.Method != "POST" || request.Segments.size() != 2 ||
        request.Segments[1] != QLatin1String("control") || !control) {
        return Response::Json(400,
                              Json{{"ok", false}, {"error", "POST /_standin/control with a JSON object"}});
    }
    if (control->contains("action")) {
        if ((*control)["action"] == "expire-tokens") {
            m_store.ExpireAccessTokens();
            return Response::Json(200, Json{{"ok", true}});
        }
        return Response::Json(400, Json{{"ok", false}, {"error", "unknown action"}});
    }
    if (const auto error = m_faults.Apply(*control)) {
        return Response::Json(400, Json{{"ok", false}, {"error", error->toStdString()}});
    }
    return Response::Json(200, Json{{"ok", true}});
}

// Turns the response into bytes before any waiting, because the reference may not outlive this
// call; the lambda owns its copy. The QPointer becomes null if the socket is destroyed, and a
// client that has left gets nothing written.
void CloudServer::Answer(QPointer<QTcpSocket> socket, const Response &response, int delayMs, bool cut) {
    const QByteArray bytes = Serialise(response);
    auto send = [socket, bytes, cut] {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState) {
            return;
        }
        if (cut) {
            // Headers and half the body, then the connection goes: the reply is cut mid-way.
            const qsizetype headerEnd = bytes.indexOf("\r\n\r\n") + 4;
            // With a body of 10 bytes, all the headers and 5 body bytes are sent.
            // disconnectFromHost still delivers what is waiting to be written, where abort would
            // discard it.
            socket->write(bytes.left(headerEnd + (bytes.size() - headerEnd) / 2));
            socket->flush();
            socket->disconnectFromHost();
            return;
        }
        socket->write(bytes);
    };
    if (delayMs > 0) {
        QTimer::singleShot(delayMs, socket.data(), send);
    } else {
        send();
    }
}

} // namespace brivan::standin
