#include "CloudHarness.h"

#include "StartedPeer.h"
#include "TestWait.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <stdexcept>

namespace brivan::test {

namespace {

QString Binary() {
    const QByteArray dir = qgetenv("BRIVAN_BIN_DIR");
    return (dir.isEmpty() ? QCoreApplication::applicationDirPath() : QString::fromLocal8Bit(dir)) +
           QStringLiteral("/cloud-standin");
}

QByteArray Find(const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &name) {
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

} // namespace

bool RecordedRequest::HasHeader(const QByteArray &name) const {
    return std::any_of(Headers.begin(), Headers.end(), [&](const auto &header) {
        return header.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

QByteArray RecordedRequest::Header(const QByteArray &name) const {
    return Find(Headers, name);
}

QByteArray RawReply::Header(const QByteArray &name) const {
    return Find(Headers, name);
}

CloudProcess::CloudProcess(const QStringList &arguments) {
    const QList<QByteArray> ports =
        StartListening(m_process, Binary(),
                       QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                                   DataFolder(), QStringLiteral("--record")} +
                           arguments,
                       "cloud-standin");
    if (ports.size() != 2) {
        throw std::runtime_error("cloud-standin did not name its two ports");
    }
    m_port = static_cast<quint16>(ports[0].toUInt());
    m_otherPort = static_cast<quint16>(ports[1].toUInt());
}

CloudProcess::~CloudProcess() {
    m_process.kill();
    m_process.waitForFinished(5000);
}

QString CloudProcess::BaseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

std::vector<RecordedRequest> CloudProcess::Requests() const {
    std::vector<RecordedRequest> requests;
    QFile file(DataFolder() + QStringLiteral("/requests.jsonl"));
    if (!file.open(QIODevice::ReadOnly)) {
        return requests;
    }
    QList<QByteArray> lines = file.readAll().split('\n');
    // The last piece is a line still being written (or the empty rest after the final newline).
    lines.removeLast();
    for (const QByteArray &line : lines) {
        const auto json = nlohmann::ordered_json::parse(line.toStdString());
        RecordedRequest request;
        request.Listener = QString::fromStdString(json["listener"].get<std::string>());
        request.Method = QByteArray::fromStdString(json["method"].get<std::string>());
        request.Target = QByteArray::fromStdString(json["target"].get<std::string>());
        for (const auto &header : json["headers"]) {
            request.Headers.append({QByteArray::fromStdString(header[0].get<std::string>()),
                                    QByteArray::fromStdString(header[1].get<std::string>())});
        }
        request.Body = QByteArray::fromBase64(QByteArray::fromStdString(json["body"].get<std::string>()));
        requests.push_back(std::move(request));
    }
    return requests;
}

std::vector<RecordedRequest> CloudProcess::Since(std::size_t mark) const {
    std::vector<RecordedRequest> all = Requests();
    return mark >= all.size() ? std::vector<RecordedRequest>()
                              : std::vector<RecordedRequest>(all.begin() + mark, all.end());
}

void CloudProcess::Control(const nlohmann::ordered_json &control) const {
    const RawReply reply = Raw("POST", "/_standin/control", {{"Content-Type", "application/json"}},
                               QByteArray::fromStdString(control.dump()));
    ASSERT_EQ(reply.Status, 200) << control.dump() << ": " << reply.Body.toStdString();
}

RawReply CloudProcess::Raw(const QByteArray &method, const QByteArray &target,
                           const QList<QPair<QByteArray, QByteArray>> &headers,
                           const QByteArray &body) const {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_port);
    if (!WaitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; })) {
        throw std::runtime_error("cannot connect to cloud-standin");
    }
    QByteArray request =
        method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(m_port) + "\r\n";
    for (const auto &[name, value] : headers) {
        request += name + ": " + value + "\r\n";
    }
    request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    socket.write(request);

    QByteArray buffer;
    RawReply reply;
    qsizetype headerEnd = -1;
    qsizetype length = -1;
    const bool complete = WaitUntil([&] {
        buffer += socket.readAll();
        if (headerEnd < 0 && (headerEnd = buffer.indexOf("\r\n\r\n")) >= 0) {
            const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
            reply.Status = lines.first().split(' ').value(1).toInt();
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines[i].trimmed();
                const qsizetype colon = line.indexOf(':');
                reply.Headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
            }
            length = reply.Header("Content-Length").toLongLong();
        }
        return headerEnd >= 0 && buffer.size() >= headerEnd + 4 + length;
    });
    if (!complete) {
        throw std::runtime_error("cloud-standin did not answer " + target.toStdString());
    }
    reply.Body = buffer.mid(headerEnd + 4, length);
    return reply;
}

std::pair<int, QByteArray> CloudProcess::RunToEnd(const QStringList &arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(Binary(), arguments);
    if (!WaitUntil([&] { return process.state() == QProcess::NotRunning; })) {
        process.kill();
        process.waitForFinished(5000);
        throw std::runtime_error("cloud-standin did not end");
    }
    return {process.exitCode(), process.readAll()};
}

} // namespace brivan::test
