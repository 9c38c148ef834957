#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <optional>

namespace brivan::test {

using Json = nlohmann::ordered_json;

// The real design-app-sim on an ephemeral port with private data and output folders; killed when
// the object goes, or when the test process dies.
class SimProcess {
public:
    explicit SimProcess(const QStringList &arguments = {});
    ~SimProcess();

    // Kills the program, as a crash would; its folders stay.
    void Kill();
    // Kills the program and starts it again with the same arguments on the same port and folders:
    // what a peer meets after the design application was restarted.
    void Restart();

    quint16 Port() const { return m_port; }
    QString OutputFolder() const { return m_root.filePath(QStringLiteral("output")); }
    QString DataHome() const { return m_root.filePath(QStringLiteral("data")); }
    QString Root() const { return m_root.path(); }

    // Runs the program to its end with these arguments (for refused command lines and the usage);
    // returns its exit code and what it printed.
    static std::pair<int, QByteArray> RunToEnd(const QStringList &arguments);

private:
    void Start(quint16 port);

    QTemporaryDir m_root;
    QStringList m_arguments;
    QProcess m_process;
    quint16 m_port = 0;
};

// One raw connection speaking the 8-byte big-endian length framing.
class FrameClient {
public:
    explicit FrameClient(quint16 port);

    void SendRaw(const QByteArray &bytes);
    void SendBody(const QByteArray &body);
    void Send(const Json &message) { SendBody(QByteArray::fromStdString(message.dump())); }

    // The next frame's announced length, as sent.
    qint64 ReadPrefix(std::chrono::milliseconds deadline = std::chrono::seconds(10));
    // Exactly `size` further bytes; fails when they do not come.
    QByteArray ReadBytes(qint64 size, std::chrono::milliseconds deadline = std::chrono::seconds(10));
    QByteArray ReadBody(std::chrono::milliseconds deadline = std::chrono::seconds(10));
    Json Read() { return Json::parse(ReadBody().toStdString()); }
    Json Call(const Json &message) {
        Send(message);
        return Read();
    }
    QByteArray CallText(const Json &message) {
        Send(message);
        return ReadBody();
    }

    // Whether any byte arrives within the time.
    bool AnythingWithin(std::chrono::milliseconds time);
    // Waits for the peer to close; returns the bytes that came before.
    std::optional<QByteArray> RestUntilClosed(std::chrono::milliseconds deadline = std::chrono::seconds(10));

    bool Handshake(int apiVersion = 2);

private:
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_buffer;
};

} // namespace brivan::test
