#pragma once

#include "CompanionRegistration.h"
#include "IFileOperations.h"

#include "appservice/IAppServiceConnection.h"
#include "core/Completion.h"
#include "core/Logging.h"
#include "transport/BaseTransport.h"

#include <chrono>
#include <memory>

namespace brivan::xd {

// The application's side of the companion connection: the transport the connectors speak through
// and the file operations of the bundle writer. Requests made before the companion has connected
// wait for it, each for at most the connection wait. A request the companion does not answer
// within the connection's request time-out fails with brivan::TimeoutException.
class ServiceBridgeTransport : public BaseTransport, public IFileOperations {
public:
    static constexpr std::chrono::milliseconds DefaultConnectionWait{3000};

    ServiceBridgeTransport(Logger logger, CompanionRegistration registration,
                           std::chrono::milliseconds connectionWait = DefaultConnectionWait);

    // The companion's connection arrived (or a newer one took its place): later requests use it,
    // and the companion is sent the register request.
    void SetConnection(std::shared_ptr<platform::IAppServiceConnection> connection);

    // True once a connection has been set.
    bool IsConnected() const override;

    QCoro::Task<> CopyAll(QStringList sources, QString targetFolder) override;
    QCoro::Task<> MoveAll(QStringList sources, QString targetFolder) override;
    QCoro::Task<> Move(QString source, QString target) override;

    using BaseTransport::Send;

protected:
    QCoro::Task<QString> Send(QString message) override;

private:
    QCoro::Task<> Register();
    QCoro::Task<platform::ValueSet> SendRequest(platform::ValueSet request);
    QCoro::Task<> SendFileRequest(platform::ValueSet request);
    static platform::ValueSet CreateRequest(const QString &action);

    Logger m_logger;
    CompanionRegistration m_registration;
    std::chrono::milliseconds m_connectionWait;
    Completion<bool> m_connectionReceived;
    std::shared_ptr<platform::IAppServiceConnection> m_connection;
};

} // namespace brivan::xd
