// The application-service channel under attack and faults: the application's host and bridge in
// this process, the real companion started as the application starts it, and the real
// design-app-sim behind it.

#include "RelayBridge.h"
#include "SimHarness.h"

#include "appdata/PrivateFolder.h"
#include "appservice/AppServiceClient.h"
#include "appservice/AppServiceHost.h"
#include "appservice/CompanionSettings.h"
#include "appservice/FullTrustProcessLauncher.h"
#include "core/Logging.h"
#include "core/TimeoutException.h"

#include "TestWait.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>

namespace brivan::companion {
namespace {

using namespace std::chrono_literals;
using brivan::test::SimProcess;
using brivan::test::WaitFor;
using brivan::test::WaitUntil;
using platform::AppServiceConnection;
using platform::AppServiceHost;
using test::RelayBridge;

// The result text or "<what it threw>: <message>".
std::string Outcome(QCoro::Task<QString> task, std::chrono::milliseconds deadline = 10s) {
    try {
        return WaitFor(std::move(task), deadline).toStdString();
    } catch (const TimeoutException &error) {
        return std::string("TimeoutException: ") + error.what();
    } catch (const std::exception &error) {
        return error.what();
    }
}

// The value of one variable in the environment of a running process, read as any process of the
// same user can read it.
QString EnvironmentOf(qint64 pid, const QByteArray &name) {
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!environ.open(QIODevice::ReadOnly)) {
        return {};
    }
    for (const QByteArray &entry : environ.readAll().split('\0')) {
        if (entry.startsWith(name + '=')) {
            return QString::fromLocal8Bit(entry.mid(name.size() + 1));
        }
    }
    return {};
}

class ChannelRoadTest : public ::testing::Test {
protected:
    // Starts the design application, the host and the companion as the application does, with the
    // host's options and the companion's time-outs as the test set them.
    void Start(const QStringList &simArguments = {}) {
        m_sim = std::make_unique<SimProcess>(simArguments);
        StartHost();
        LaunchCompanion();
    }

    void StartHost() {
        m_host = std::make_unique<AppServiceHost>(m_options);
        QObject::connect(m_host.get(), &AppServiceHost::Activated,
                         [this](std::shared_ptr<AppServiceConnection> connection) {
                             m_activated.push_back(connection);
                             m_bridge.SetConnection(std::move(connection));
                         });
    }

    void LaunchCompanion() {
        m_settings.xdPort = m_sim->Port();
        m_settings.xdOutputFolder = QFileInfo(m_sim->OutputFolder()).canonicalFilePath();
        m_settings.temporaryRoot = platform::EnsurePrivateFolder(m_root.filePath("temp"));
        m_launcher = std::make_unique<platform::FullTrustProcessLauncher>(
            *m_host, qEnvironmentVariable("BRIVAN_BIN_DIR") + "/brivan-companion", m_settings.ToArguments());
        WaitFor(m_launcher->LaunchFullTrustProcess());
        ASSERT_TRUE(WaitUntil([&] { return !m_activated.empty(); }, 5s)) << "the companion did not connect";
    }

    void TearDown() override {
        if (m_launcher && m_launcher->IsRunning()) {
            ::kill(static_cast<pid_t>(m_launcher->ProcessId()), SIGCONT);
        }
    }

    platform::AppServiceHost::Options m_options;
    platform::CompanionSettings m_settings;
    QTemporaryDir m_root;
    std::unique_ptr<SimProcess> m_sim;
    RelayBridge m_bridge{SharedLogger(),
                         {"/opt/brivan", "/home/u/.local/share/brivan", "Brivan", "Brivan.App"}};
    std::unique_ptr<AppServiceHost> m_host;
    std::unique_ptr<platform::FullTrustProcessLauncher> m_launcher;
    std::vector<std::shared_ptr<AppServiceConnection>> m_activated;
};

// The token sits in the companion's environment, which every process of this user can read. A
// process that replays it is refused, and the companion keeps the channel.
TEST_F(ChannelRoadTest, AReplayedTokenDoesNotTakeTheChannelFromTheCompanion) {
    Start();
    ASSERT_NE(Outcome(m_bridge.ListDocuments()).find("documents"), std::string::npos);
    const QString token = EnvironmentOf(m_launcher->ProcessId(), platform::TokenVariable);
    ASSERT_FALSE(token.isEmpty());

    auto impostor = WaitFor(platform::ConnectToAppService(m_host->ChannelName(), token, 2s));
    impostor->SetRequestHandler([](platform::ValueSet) -> QCoro::Task<platform::ValueSet> {
        co_return platform::ValueSet{{"response", R"({"documents":["forged"]})"}};
    });
    EXPECT_TRUE(WaitUntil([&] { return !impostor->IsOpen(); }, 5s)) << "the replayed token was accepted";
    EXPECT_EQ(m_activated.size(), 1u);
    EXPECT_TRUE(m_activated[0]->IsOpen());
    EXPECT_TRUE(m_launcher->IsRunning());
    const std::string listed = Outcome(m_bridge.ListDocuments());
    EXPECT_NE(listed.find("phone-app"), std::string::npos) << listed;
}

// A companion that stops (here by SIGSTOP) must not keep a request waiting for ever; once it goes
// on, its late answer is dropped and the channel serves again.
TEST_F(ChannelRoadTest, AStoppedCompanionFailsTheRequestAtItsDeadlineAndServesAgainOnceItGoesOn) {
    m_options.limits.requestTimeout = 1s;
    Start();
    const auto pid = static_cast<pid_t>(m_launcher->ProcessId());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    EXPECT_EQ(Outcome(m_bridge.ListDocuments(), 5s),
              "TimeoutException: No answer in time from the connection to Adobe XD CC. Please try to restart "
              "Brivan application.");
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    const std::string listed = Outcome(m_bridge.ListDocuments());
    EXPECT_NE(listed.find("phone-app"), std::string::npos) << listed;
    EXPECT_TRUE(m_activated[0]->IsOpen());
}

// The design application stops answering: the companion gives up after its reply time-out and
// says so, which the application shows as it is (not the lost connection it would ask again for).
TEST_F(ChannelRoadTest, AFrozenDesignApplicationIsReportedAfterTheReplyTimeOut) {
    m_settings.replyTimeout = 800ms;
    m_settings.idleTimeout = 200ms;
    Start({"--freeze"});
    const std::string outcome = Outcome(m_bridge.ListDocuments());
    EXPECT_EQ(outcome.rfind("Adobe XD CC did not answer in time: No reply from 127.0.0.1:", 0), 0u)
        << outcome;
}

// A design application that thinks longer than the silence limit of a frame is waited for.
TEST_F(ChannelRoadTest, ASlowDesignApplicationIsWaitedFor) {
    m_settings.idleTimeout = 200ms;
    Start({"--delay", "700"});
    const std::string listed = Outcome(m_bridge.ListDocuments());
    EXPECT_NE(listed.find("phone-app"), std::string::npos) << listed;
}

// The design application begins its answer and stops inside it: that stream is broken.
TEST_F(ChannelRoadTest, ADesignApplicationSilentInsideItsAnswerIsALostConnection) {
    m_settings.idleTimeout = 200ms;
    Start({"--freeze-mid-frame"});
    EXPECT_EQ(Outcome(m_bridge.ListDocuments()), "Exception of type 'ConnectionLostException' was thrown.");
}

// Peers that connect and say nothing fill the places of the host's pending peers; the companion
// started after them still gets through.
TEST_F(ChannelRoadTest, SilentPeersDoNotLockTheCompanionOut) {
    m_options.handshakeTimeout = 30s;
    m_sim = std::make_unique<SimProcess>();
    StartHost();
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < 2 * m_options.maxPendingPeers; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(m_host->ChannelName());
        ASSERT_TRUE(silent.back()->waitForConnected(2000));
    }
    LaunchCompanion();
    const std::string listed = Outcome(m_bridge.ListDocuments());
    EXPECT_NE(listed.find("phone-app"), std::string::npos) << listed;
}

} // namespace
} // namespace brivan::companion
