#pragma once

#include "Faults.h"
#include "HttpMessage.h"
#include "Options.h"
#include "Store.h"

#include <QAbstractHttpServer>
#include <QFile>
#include <QPointer>
#include <QTcpServer>

#include <memory>

class QTcpSocket;

namespace brivan::standin {

// The service on two loopback listeners: the main one, and a second one that stands for another
// origin (redirect faults send clients there; whatever arrives is recorded and answered emptily).
// Every request but the control ones is recorded first (when recording), then the fault switches
// apply, then the routes answer.
class CloudServer : public QAbstractHttpServer {
public:
    CloudServer(Store &store, Faults faults, ReleaseSettings release, QString dataFolder, bool record);

    bool Listen(quint16 port);
    QString ErrorString() const { return m_error; }
    quint16 Port() const;
    quint16 OtherPort() const;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    Request Read(const QHttpServerRequest &request, QTcpSocket *socket) const;
    void Record(const Request &request, bool other);
    Response Route(const Request &request);
    Response Control(const Request &request);
    void Answer(QPointer<QTcpSocket> socket, const Response &response, int delayMs, bool cut);

    Store &m_store;
    Faults m_faults;
    ReleaseSettings m_release;
    QString m_dataFolder;
    QString m_uploads;
    std::unique_ptr<QFile> m_record;
    QTcpServer *m_main = nullptr;
    QTcpServer *m_other = nullptr;
    QString m_error;
};

} // namespace brivan::standin
