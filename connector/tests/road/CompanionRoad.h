#pragma once

#include "TestWait.h"

#include "appservice/AppServiceHost.h"
#include "appservice/CompanionSettings.h"
#include "appservice/FullTrustProcessLauncher.h"
#include "bridge/ServiceBridgeTransport.h"
#include "core/Logging.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <memory>

namespace brivan::test {

// The real brivan-companion, started by the full-trust launch the way the application starts it,
// configured for the design application on a port rendering into a folder, with the companion
// bridge the application holds. The companion ends with the object.
class CompanionRoad {
public:
    struct Options {
        quint16 xdPort = 0;
        QString xdOutputFolder;
        // The application's private temporary folder: where the companion may write.
        QString temporaryRoot;
        // Where the register request says the application is installed and keeps its files.
        QString applicationRoot;
        std::chrono::milliseconds idleTimeout{30000};
        std::chrono::milliseconds replyTimeout{300000};
        // How long the application waits for the companion's answer to each request.
        std::chrono::milliseconds requestTimeout{300000};
    };

    explicit CompanionRoad(const Options &options)
        : m_host(platform::AppServiceHost::Options{
              platform::AppServiceLimits{.requestTimeout = options.requestTimeout}}) {
        platform::CompanionSettings settings;
        settings.idleTimeout = options.idleTimeout;
        settings.replyTimeout = options.replyTimeout;
        settings.xdPort = options.xdPort;
        settings.xdOutputFolder = QFileInfo(options.xdOutputFolder).canonicalFilePath();
        settings.temporaryRoot = options.temporaryRoot;
        const QDir root(options.applicationRoot);
        m_bridge = std::make_shared<xd::ServiceBridgeTransport>(
            SharedLogger(), xd::CompanionRegistration{root.filePath("installed"), root.filePath("local"),
                                                      "Brivan", "Brivan.Desktop"});
        QObject::connect(&m_host, &platform::AppServiceHost::Activated,
                         [bridge = m_bridge](std::shared_ptr<platform::AppServiceConnection> connection) {
                             bridge->SetConnection(std::move(connection));
                         });
        m_launcher = std::make_unique<platform::FullTrustProcessLauncher>(
            m_host, qEnvironmentVariable("BRIVAN_BIN_DIR") + "/brivan-companion", settings.ToArguments());
        brivan::test::WaitFor(m_launcher->LaunchFullTrustProcess());
    }

    const std::shared_ptr<xd::ServiceBridgeTransport> &Bridge() const { return m_bridge; }
    platform::AppServiceHost &Host() { return m_host; }
    qint64 ProcessId() const { return m_launcher->ProcessId(); }

private:
    platform::AppServiceHost m_host;
    std::shared_ptr<xd::ServiceBridgeTransport> m_bridge;
    std::unique_ptr<platform::FullTrustProcessLauncher> m_launcher;
};

} // namespace brivan::test
