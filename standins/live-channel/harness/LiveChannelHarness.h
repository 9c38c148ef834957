#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QStringList>

#include <vector>

namespace brivan::test {

// One connection as the live channel peer saw it.
struct LiveConnection {
    QString Id;
    QByteArray Url;
    QList<QPair<QByteArray, QByteArray>> Headers; // as sent, in order
    std::optional<bool> Accepted;                 // nothing while the check runs
    QString Reason;                               // why it was refused
    int Pings = 0;
    QStringList Packets; // the Socket.IO packets it sent, as they arrived
    bool Open = false;

    QByteArray Header(const QByteArray &name) const;
    int HeaderCount(const QByteArray &name) const;
};

// The real live channel peer (node server.js) on an ephemeral loopback port; killed when the object
// goes. Arguments are the peer's own (--accept, --ping-interval, ...).
class LiveChannelProcess {
public:
    explicit LiveChannelProcess(const QStringList &arguments = {});
    ~LiveChannelProcess();
    LiveChannelProcess(const LiveChannelProcess &) = delete;
    LiveChannelProcess &operator=(const LiveChannelProcess &) = delete;

    quint16 Port() const { return m_port; }
    QString BaseUrl() const;

    // Sends a control request ({"action": ...}); fails the test when refused.
    void Control(const nlohmann::ordered_json &control) const;
    // Every connection so far, in arrival order.
    std::vector<LiveConnection> Connections() const;

private:
    QProcess m_process;
    quint16 m_port = 0;
};

} // namespace brivan::test
