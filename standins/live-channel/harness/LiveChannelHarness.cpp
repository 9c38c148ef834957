/*
 * Starts the live channel peer as a Node process and lets tests steer it and read back what it
 * recorded. Control and Connections both go through Exchange, a blocking HTTP round trip to the
 * peer's loopback port. The peer keeps the record itself, so Connections returns a snapshot taken
 * at the moment of the call, and later changes need another call.
 */
#include "LiveChannelHarness.h"

#include "StartedPeer.h"
#include "TestWait.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace brivan::test {

namespace {

struct HttpAnswer {
    // Stays 0 when no HTTP status arrived, as after a refused connection, since the missing
    // attribute converts to 0.
    int Status = 0;
    QByteArray Body;
};

HttpAnswer Exchange(const QString &url, const QByteArray &body, bool post) {
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // Declared after the manager so that it is destroyed first; the manager owns its replies and
    // would otherwise delete this one too. The body is used only for a post.
    std::unique_ptr<QNetworkReply> reply(post ? manager.post(request, body) : manager.get(request));
    // A finished reply may also be a failed one; only a reply that does not finish in time throws.
    if (!WaitUntil([&] { return reply->isFinished(); })) {
        throw std::runtime_error("the live channel peer did not answer " + url.toStdString());
    }
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
}

QString Text(const nlohmann::ordered_json &json) {
    // Null or any other non-string value becomes an empty text instead of an exception.
    return json.is_string() ? QString::fromStdString(json.get<std::string>()) : QString();
}

} // namespace

// Returns the first match, ignoring case. A missing header and one with an empty value both give
// empty bytes; HeaderCount tells them apart and also shows repeated headers.
QByteArray LiveConnection::Header(const QByteArray &name) const {
    for (const auto &[key, value] : Headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

int LiveConnection::HeaderCount(const QByteArray &name) const {
    return static_cast<int>(std::count_if(Headers.begin(), Headers.end(), [&](const auto &header) {
        return header.first.compare(name, Qt::CaseInsensitive) == 0;
    }));
}

LiveChannelProcess::LiveChannelProcess(const QStringList &arguments) {
    const QList<QByteArray> ports =
        StartListening(m_process, QStringLiteral("node"),
                       QStringList{QStringLiteral(BRIVAN_LIVE_CHANNEL_SERVER), QStringLiteral("--port"),
                                   QStringLiteral("0")} +
                           arguments,
                       "the live channel peer (is scripts/setup's npm install done?)");
    m_port = static_cast<quint16>(ports[0].toUInt());
}

LiveChannelProcess::~LiveChannelProcess() {
    m_process.kill();
    // Waits up to five seconds for the kill to take effect, because a QProcess should not be
    // destroyed while its program still runs.
    m_process.waitForFinished(5000);
}

QString LiveChannelProcess::BaseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void LiveChannelProcess::Control(const nlohmann::ordered_json &control) const {
    const HttpAnswer answer = Exchange(BaseUrl() + QStringLiteral("/_standin/control"),
                                       QByteArray::fromStdString(control.dump()), true);
    // A fatal failure only returns from this method; the calling test continues unless it checks
    // for failures itself.
    ASSERT_EQ(answer.Status, 200) << control.dump() << ": " << answer.Body.toStdString();
}

std::vector<LiveConnection> LiveChannelProcess::Connections() const {
    const HttpAnswer answer = Exchange(BaseUrl() + QStringLiteral("/_standin/record"), {}, false);
    const auto json = nlohmann::ordered_json::parse(answer.Body.toStdString());
    std::vector<LiveConnection> connections;
    // The members are read from constant JSON, where indexing does not create missing keys, so
    // every entry must contain all the names used below.
    for (const auto &entry : json["connections"]) {
        LiveConnection connection;
        connection.Id = Text(entry["id"]);
        connection.Url = Text(entry["url"]).toUtf8();
        for (const auto &header : entry["headers"]) {
            connection.Headers.append({Text(header[0]).toUtf8(), Text(header[1]).toUtf8()});
        }
        // Left empty for a null, which keeps an undecided connection distinct from a refused one.
        if (entry["accepted"].is_boolean()) {
            connection.Accepted = entry["accepted"].get<bool>();
        }
        connection.Reason = Text(entry["reason"]);
        connection.Pings = entry["pings"].get<int>();
        for (const auto &packet : entry["packets"]) {
            connection.Packets << Text(packet);
        }
        connection.Open = entry["open"].get<bool>();
        connections.push_back(std::move(connection));
    }
    return connections;
}

} // namespace brivan::test
