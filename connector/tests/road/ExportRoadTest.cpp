// The whole road to the design application as the application travels it: connectors over the
// companion bridge, the real brivan-companion started by the full-trust launch, and the real
// design-app-sim, all on this machine.

#include "CompanionRoad.h"
#include "SimHarness.h"

#include "appdata/PrivateFolder.h"
#include "appservice/AppServiceMessage.h"
#include "bridge/ServiceBridgeTransport.h"
#include "connectors/ConnectorFactory.h"
#include "connectors/v2/Connector.h"
#include "core/TimeoutException.h"
#include "protocol/Rendition.h"
#include "protocol/XdExceptions.h"
#include "socket/DirectTransport.h"

#include "TestWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocalSocket>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <memory>

namespace brivan::xd {
namespace {

using namespace std::chrono_literals;
using test::SimProcess;
using test::WaitFor;
using test::WaitUntil;

QString Canonical(const QString &path) {
    return QFileInfo(path).canonicalFilePath();
}

// A loopback port that nothing listens on.
quint16 ClosedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

QCoro::Task<ListDocumentsResponse> ListDocuments(std::shared_ptr<IConnectorFactory> factory) {
    auto connector = co_await factory->Create();
    co_return co_await connector->ListDocuments();
}

class ExportRoadTest : public ::testing::Test {
protected:
    // Starts the companion the way the application does, configured for the design application
    // on this port rendering into this folder.
    void StartCompanion(quint16 xdPort, const QString &xdOutputFolder) {
        m_temporaryRoot = platform::EnsurePrivateFolder(m_root.filePath("temp"));
        m_companion = std::make_unique<brivan::test::CompanionRoad>(brivan::test::CompanionRoad::Options{
            xdPort, xdOutputFolder, m_temporaryRoot, m_root.path(), m_idleTimeout, m_replyTimeout});
        m_bridge = m_companion->Bridge();
        m_factory = std::make_shared<ConnectorFactory>(m_bridge);
    }

    void StartSim(const QStringList &arguments = {}) {
        m_sim = std::make_unique<SimProcess>(arguments);
        StartCompanion(m_sim->Port(), m_sim->OutputFolder());
    }

    // How many requests for renditions the design application has carried out.
    int Renderings() const {
        return static_cast<int>(
            QDir(m_sim->OutputFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
    }

    // Sets a fault of the running design application, as its control frame does.
    void SetFault(const test::Json &control) const {
        test::FrameClient client(m_sim->Port());
        ASSERT_EQ(client.Call(control), test::Json({{"ok", true}}));
    }

    // The companion's time-outs.
    std::chrono::milliseconds m_idleTimeout{30000};
    std::chrono::milliseconds m_replyTimeout{300000};
    QTemporaryDir m_root;
    std::unique_ptr<SimProcess> m_sim;
    QString m_temporaryRoot;
    std::unique_ptr<brivan::test::CompanionRoad> m_companion;
    std::shared_ptr<ServiceBridgeTransport> m_bridge;
    std::shared_ptr<IConnectorFactory> m_factory;
};

TEST_F(ExportRoadTest, HandshakesVersion2AndListsTheOpenDocuments) {
    StartSim();
    auto connector = WaitFor(m_factory->Create());
    EXPECT_NE(dynamic_cast<v2::Connector *>(connector.get()), nullptr) << "not the version 2 connector";
    const auto listed = WaitFor(connector->ListDocuments());
    EXPECT_TRUE(listed.Documents.contains("phone-app")) << listed.Documents.join(",").toStdString();
    EXPECT_EQ(listed.ActiveDocument, listed.Documents.value(0));
}

TEST_F(ExportRoadTest, FallsBackToVersion1WhenVersion2IsTooNew) {
    StartSim({"--too-new"});
    auto connector = WaitFor(m_factory->Create());
    EXPECT_EQ(dynamic_cast<v2::Connector *>(connector.get()), nullptr) << "still the version 2 connector";
    EXPECT_FALSE(WaitFor(connector->ListDocuments()).Documents.isEmpty());
    EXPECT_EQ(WaitFor(m_factory->Create()).get(), connector.get()) << "the fallback connector is not kept";
}

TEST_F(ExportRoadTest, HandshakesAgainAfterTheDesignApplicationRestarted) {
    StartSim();
    const quint16 port = m_sim->Port();
    ASSERT_FALSE(WaitFor(ListDocuments(m_factory)).Documents.isEmpty());

    m_sim->Restart();
    ASSERT_EQ(m_sim->Port(), port);

    // The restarted plug-in knows no handshake: the connector must make one and send again.
    EXPECT_FALSE(WaitFor(ListDocuments(m_factory)).Documents.isEmpty());
}

TEST_F(ExportRoadTest, ReadsADocumentWithItsInteractionsAndRendersEveryKind) {
    StartSim();
    auto connector = WaitFor(m_factory->Create());
    const auto document = WaitFor(connector->GetDocument("phone-app")).Document;
    ASSERT_FALSE(document.Artboards.empty());
    const auto interactions = WaitFor(connector->GetInteractions("phone-app")).Interactions;
    EXPECT_FALSE(interactions.HomeArtboardId.isEmpty());
    EXPECT_FALSE(interactions.Triggers.empty());

    const auto &artboard = *document.Artboards.front();
    auto png = std::make_shared<PngRendition>();
    png->NodeId = artboard.Id;
    png->Scale = 2;
    png->Background = Color(0xFF336699u);
    auto svg = std::make_shared<SvgRendition>();
    svg->NodeId = artboard.Id;
    auto pdf = std::make_shared<PdfRendition>();
    pdf->NodeId = artboard.Id;
    const QStringList paths = WaitFor(connector->Generate("phone-app", {png, svg, pdf})).RawRenditions;
    ASSERT_EQ(paths.size(), 3);

    const QString output = Canonical(m_sim->OutputFolder());
    for (const QString &path : paths) {
        EXPECT_TRUE(Canonical(path).startsWith(output + "/")) << path.toStdString();
    }
    const QImage image(paths[0]);
    EXPECT_EQ(image.width(), static_cast<int>(std::ceil(artboard.Bounds.Width * 2)));
    EXPECT_EQ(image.height(), static_cast<int>(std::ceil(artboard.Bounds.Height * 2)));
    QFile svgFile(paths[1]);
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svgFile.readAll().contains("<svg")) << "not an SVG document";
    QFile pdfFile(paths[2]);
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdfFile.read(5) == "%PDF-") << "not a PDF file";

    // The application cannot read the design application's files: the companion copies them.
    const QString renditions = m_temporaryRoot + "/renditions";
    WaitFor(m_bridge->CopyAll(paths, renditions));
    for (const QString &path : paths) {
        EXPECT_TRUE(QFileInfo::exists(renditions + "/" + QFileInfo(path).fileName())) << path.toStdString();
    }
}

TEST_F(ExportRoadTest, RenditionsWithoutAPathKeepTheirPlaces) {
    StartSim({"--null-renditions"});
    auto connector = WaitFor(m_factory->Create());
    const auto document = WaitFor(connector->GetDocument("phone-app")).Document;
    auto png = std::make_shared<PngRendition>();
    png->NodeId = document.Artboards.front()->Id;
    png->Scale = 1;
    auto pdf = std::make_shared<PdfRendition>();
    pdf->NodeId = png->NodeId;
    const QStringList paths = WaitFor(connector->Generate("phone-app", {png, pdf})).RawRenditions;
    ASSERT_EQ(paths.size(), 2);
    for (const QString &path : paths) {
        EXPECT_TRUE(path.isNull()) << path.toStdString();
    }
}

// The reader and the stand-in were written apart: every document it serves, the generated one with
// every kind of node, fill and style included, must read.
TEST_F(ExportRoadTest, ReadsEveryDocumentTheDesignApplicationServes) {
    StartSim({"--generate", "3000:7"});
    auto connector = WaitFor(m_factory->Create());
    const QStringList documents = WaitFor(connector->ListDocuments()).Documents;
    ASSERT_TRUE(documents.contains("generated-3000-7")) << documents.join(",").toStdString();
    for (const QString &id : documents) {
        try {
            const auto document = WaitFor(connector->GetDocument(id)).Document;
            EXPECT_FALSE(document.Version.isNull()) << id.toStdString();
            WaitFor(connector->GetInteractions(id));
        } catch (const std::exception &e) {
            ADD_FAILURE() << id.toStdString() << ": " << e.what();
        }
    }
}

// The first creation fails because the design application is not running yet; the one that is
// started then speaks version 1 only. The next creation must find that out, not keep asking in
// version 2.
TEST_F(ExportRoadTest, AVersion1PlugInStartedAfterAFailedFirstCreationIsReached) {
    QTemporaryDir output;
    const quint16 port = ClosedPort();
    StartCompanion(port, output.path());
    EXPECT_THROW(WaitFor(m_factory->Create()), ApplicationClosedException);

    m_sim = std::make_unique<SimProcess>(QStringList{"--port", QString::number(port), "--too-new"});
    const auto connector = WaitFor(m_factory->Create());
    EXPECT_EQ(dynamic_cast<v2::Connector *>(connector.get()), nullptr) << "still the version 2 connector";
    EXPECT_TRUE(WaitFor(connector->ListDocuments()).Documents.contains("phone-app"));
}

// One PNG of the phone app's home artboard.
std::vector<RenditionPtr> OnePng() {
    auto png = std::make_shared<PngRendition>();
    png->NodeId = "home";
    png->Scale = 1;
    return {png};
}

// The design application takes longer to render than the silence limit of a frame: it is waited
// for, through the companion and straight over the socket, and asked once, so it renders once.
// Asked again on the same request, it would render again: the fault is cleared once the first
// rendering is done, so a second request would be answered at once.
TEST_F(ExportRoadTest, ASlowDesignApplicationIsWaitedForAndRendersOnce) {
    m_idleTimeout = 250ms;
    StartSim();
    struct Case {
        const char *name;
        std::shared_ptr<IConnector> connector;
    };
    const Case cases[] = {
        {"through the companion", WaitFor(m_factory->Create())},
        {"over the socket", std::make_shared<v2::Connector>(std::make_shared<DirectTransport>(
                                m_sim->Port(), FrameLimits{.idleTimeout = 250ms}))},
    };
    for (const Case &c : cases) {
        WaitFor(c.connector->Connect());
        const int before = Renderings();
        SetFault({{"control", "delay"}, {"ms", 900}});
        auto generate = c.connector->Generate("phone-app", OnePng());
        ASSERT_TRUE(WaitUntil([&] { return Renderings() == before + 1; }, 5s)) << c.name;
        SetFault({{"control", "clear"}});
        EXPECT_EQ(WaitFor(std::move(generate), 5s).RawRenditions.size(), 1) << c.name;
        EXPECT_EQ(Renderings(), before + 1) << c.name << ": rendered twice";
    }
}

// A design application that never answers: the wait ends at the reply time-out with an error of
// its own, which nobody retries.
TEST_F(ExportRoadTest, AFrozenDesignApplicationEndsTheRequestAtTheReplyTimeOut) {
    m_idleTimeout = 250ms;
    m_replyTimeout = 1s;
    StartSim();
    auto viaCompanion = WaitFor(m_factory->Create());
    auto overSocket = std::make_shared<v2::Connector>(std::make_shared<DirectTransport>(
        m_sim->Port(), FrameLimits{.idleTimeout = 250ms, .replyTimeout = 1s}));
    WaitFor(overSocket->Connect());
    SetFault({{"control", "freeze"}});

    try {
        WaitFor(viaCompanion->Generate("phone-app", OnePng()), 5s);
        ADD_FAILURE() << "a frozen design application answered";
    } catch (const std::exception &error) {
        EXPECT_EQ(std::string(error.what()).rfind("Adobe XD CC did not answer in time", 0), 0u)
            << error.what();
    }
    EXPECT_THROW(WaitFor(overSocket->Generate("phone-app", OnePng()), 5s), TimeoutException);
    EXPECT_EQ(Renderings(), 2) << "a frozen request was asked again";
}

TEST_F(ExportRoadTest, AClosedDesignApplicationIsReportedAsClosed) {
    QTemporaryDir output;
    StartCompanion(ClosedPort(), output.path());
    EXPECT_THROW(WaitFor(ListDocuments(m_factory)), ApplicationClosedException);
}

TEST_F(ExportRoadTest, KillingTheCompanionMidRequestFailsThePendingRequests) {
    StartSim({"--delay", "30000"});
    std::exception_ptr first;
    std::exception_ptr second;
    bool done[2] = {false, false};
    auto run = [](std::shared_ptr<IConnectorFactory> factory, std::exception_ptr *error,
                  bool *finished) -> QCoro::Task<> {
        try {
            co_await ListDocuments(factory);
        } catch (...) {
            *error = std::current_exception();
        }
        *finished = true;
    };
    auto a = run(m_factory, &first, &done[0]);
    auto b = run(m_factory, &second, &done[1]);
    ASSERT_TRUE(WaitUntil([&] { return m_bridge->IsConnected(); }, 5s));
    ASSERT_FALSE(done[0] || done[1]);

    ::kill(static_cast<pid_t>(m_companion->ProcessId()), SIGKILL);
    ASSERT_TRUE(WaitUntil([&] { return done[0] && done[1]; }, 5s)) << "a request still waits";
    for (const auto &error : {first, second}) {
        ASSERT_TRUE(error) << "a request succeeded without the companion";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            EXPECT_STREQ(e.what(), "Failed");
        }
    }
}

TEST_F(ExportRoadTest, AStrangersConnectionIsRefusedAndTheCompanionGoesOn) {
    StartSim();
    ASSERT_FALSE(WaitFor(ListDocuments(m_factory)).Documents.isEmpty());

    QLocalSocket stranger;
    stranger.connectToServer(m_companion->Host().ChannelName());
    ASSERT_TRUE(stranger.waitForConnected(5000));
    stranger.write(platform::EncodeFrame(platform::EncodeHandshake("not-the-token")));
    EXPECT_TRUE(WaitUntil([&] { return stranger.state() == QLocalSocket::UnconnectedState; }, 10s))
        << "the stranger's connection stays open";

    EXPECT_FALSE(WaitFor(ListDocuments(m_factory)).Documents.isEmpty());
}

TEST_F(ExportRoadTest, ARenditionOutsideTheOutputFolderIsNotCopied) {
    StartSim({"--outside-output"});
    auto connector = WaitFor(m_factory->Create());
    const auto document = WaitFor(connector->GetDocument("phone-app")).Document;
    auto png = std::make_shared<PngRendition>();
    png->NodeId = document.Artboards.front()->Id;
    png->Scale = 1;
    const QStringList paths = WaitFor(connector->Generate("phone-app", {png})).RawRenditions;
    ASSERT_EQ(paths.size(), 1);
    ASSERT_TRUE(QFileInfo::exists(paths[0])) << "the stand-in wrote no file outside";

    const QString renditions = m_temporaryRoot + "/renditions";
    try {
        WaitFor(m_bridge->CopyAll(paths, renditions));
        FAIL() << "a file outside the design application's output folder was copied";
    } catch (const std::exception &e) {
        EXPECT_NE(std::string(e.what()).find(paths[0].toStdString()), std::string::npos) << e.what();
    }
    EXPECT_FALSE(QFileInfo::exists(renditions + "/" + QFileInfo(paths[0]).fileName()));
}

} // namespace
} // namespace brivan::xd
