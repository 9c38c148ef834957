#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace brivan::test {

// One request as cloud-standin recorded it.
struct RecordedRequest {
    QString Listener; // "main", or "other" for the listener that stands for another origin
    QByteArray Method;
    QByteArray Target;
    QList<QPair<QByteArray, QByteArray>> Headers;
    QByteArray Body;

    bool HasHeader(const QByteArray &name) const;
    QByteArray Header(const QByteArray &name) const;
};

struct RawReply {
    int Status = 0;
    QList<QPair<QByteArray, QByteArray>> Headers;
    QByteArray Body;

    QByteArray Header(const QByteArray &name) const;
    nlohmann::ordered_json Json() const { return nlohmann::ordered_json::parse(Body.toStdString()); }
};

// The real cloud-standin on ephemeral loopback ports with a private data folder, recording every
// request; killed when the object goes.
class CloudProcess {
public:
    explicit CloudProcess(const QStringList &arguments = {});
    ~CloudProcess();
    CloudProcess(const CloudProcess &) = delete;
    CloudProcess &operator=(const CloudProcess &) = delete;

    quint16 Port() const { return m_port; }
    quint16 OtherPort() const { return m_otherPort; }
    QString BaseUrl() const;
    QString DataFolder() const { return m_root.filePath(QStringLiteral("data")); }
    QString PackagesFolder() const { return DataFolder() + QStringLiteral("/packages"); }

    // Every request recorded so far, in arrival order.
    std::vector<RecordedRequest> Requests() const;
    // Mark() and Since(mark): the requests that came after a point.
    std::size_t Mark() const { return Requests().size(); }
    std::vector<RecordedRequest> Since(std::size_t mark) const;

    // Sends a control request ({"fault": ...} or {"action": ...}); fails the test when refused.
    void Control(const nlohmann::ordered_json &control) const;
    void ClearFaults() const { Control({{"fault", "clear"}}); }

    // One plain HTTP/1.1 exchange with the main listener, read to the end of its answer.
    RawReply Raw(const QByteArray &method, const QByteArray &target,
                 const QList<QPair<QByteArray, QByteArray>> &headers = {}, const QByteArray &body = {}) const;

    // Runs the program to its end with these arguments; its exit code and what it printed on stdout.
    static std::pair<int, QByteArray> RunToEnd(const QStringList &arguments);

private:
    QTemporaryDir m_root;
    QProcess m_process;
    quint16 m_port = 0;
    quint16 m_otherPort = 0;
};

} // namespace brivan::test
