/*
 * Runs the socket transports against a FramePeer on loopback that answers as each test tells it.
 * The tests cover the bytes on the wire, the exception kind for each failure, reconnecting after a
 * broken reply, the host setting of the cross-network transport, and a reply slower than the idle
 * limit. WaitFor runs each send to its end, after which the tests look at what the peer received.
 */
#include "FramePeer.h"

#include "TestWait.h"
#include "connectors/v2/Connector.h"
#include "core/IOException.h"
#include "socket/CrossTransport.h"
#include "socket/DirectTransport.h"
#include "socket/SocketException.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brivan::xd {
namespace {

using brivan::test::WaitFor;
using test::Echo;
using test::FramePeer;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

// Opens the raw text path that BaseTransport's generic send uses.
template <typename Transport> class RawText : public Transport {
public:
    using Transport::Transport;
    // Needs this-> because the base class depends on the template parameter, and a bare Send would
    // not be looked up there.
    QCoro::Task<QString> SendText(QString message) { return this->Send(std::move(message)); }
};

TEST(SocketTransportTest, DirectTransportSpeaksTheFramingOnLoopback) {
    FramePeer peer;
    peer.OnRequest(Echo);
    RawText<DirectTransport> transport(peer.Port());
    // Constructing the transport opens no connection; the first send does.
    EXPECT_FALSE(transport.IsConnected());

    const QString reply = WaitFor(transport.SendText(R"({"request":"list.open_documents"})"));

    EXPECT_EQ(reply, R"(echo:{"request":"list.open_documents"})");
    // 0x21 is 33, the byte count of the request. Comparing everything received also shows that
    // nothing else was sent.
    EXPECT_EQ(peer.Received(),
              QByteArray::fromHex("0000000000000021") + QByteArray(R"({"request":"list.open_documents"})"));
    EXPECT_TRUE(transport.IsConnected());
}

TEST(SocketTransportTest, FailuresReachTheCallerAsTheirOwnKind) {
    FramePeer peer;
    peer.OnRequest([](FramePeer &, QTcpSocket *connection, const QByteArray &) {
        // Announces 4 body bytes but sends 2 before closing, so the reply ends inside a frame.
        connection->write(FramePeer::Prefix(4) + "ab");
        FramePeer::Close(connection);
    });
    RawText<SocketTranpost> transport("127.0.0.1", peer.Port(), FrameLimits{.idleTimeout = 2s});
    // The connector retries exactly this kind, on a fresh connection.
    EXPECT_THROW(WaitFor(transport.SendText("{}")), IOException);
    EXPECT_FALSE(transport.IsConnected());
    // The same transport object must recover by itself: its next send opens a new connection.
    peer.OnRequest(Echo);
    EXPECT_EQ(WaitFor(transport.SendText("{}")), "echo:{}");

    quint16 closedPort = 0;
    {
        QTcpServer server;
        // Port 0 lets the system choose a free port. The server closes at the end of the block,
        // which leaves a port with no listener.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        closedPort = server.serverPort();
    }
    RawText<DirectTransport> refused(closedPort);
    EXPECT_THROW(WaitFor(refused.SendText("{}")), SocketException);
}

// The local settings of this test live in a folder of its own.
class CrossTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        // Must come before any QSettings object of the test is made, since existing ones keep
        // their path. Removing the key then makes each test start without a host.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
        QSettings().remove(CrossTransport::HostSetting);
    }

    QTemporaryDir m_folder;
};

TEST_F(CrossTransportTest, WithoutItsHostSettingItFailsAndNamesTheSetting) {
    RawText<CrossTransport> transport;
    // Caught by hand rather than with EXPECT_THROW because the message is checked too.
    try {
        WaitFor(transport.SendText("{}"), 5s);
        FAIL() << "the send succeeded";
    } catch (const SocketException &error) {
        EXPECT_THAT(error.what(), HasSubstr("\"CrossTransport/Host\""));
    }
    EXPECT_FALSE(transport.IsConnected());
}

// The cross-network transport on a port of the test's choosing: the fixed one may be taken here.
class CrossTransportOnPort : public CrossTransport {
public:
    explicit CrossTransportOnPort(quint16 port) : CrossTransport(port) {}
    QCoro::Task<QString> SendText(QString message) { return Send(std::move(message)); }
};

TEST_F(CrossTransportTest, ConnectsToTheHostOfTheSetting) {
    EXPECT_EQ(CrossTransport::Port, 9000);
    FramePeer peer;
    peer.OnRequest(Echo);
    // The spaces around the address must be dropped before connecting.
    QSettings().setValue(CrossTransport::HostSetting, " 127.0.0.1 ");

    CrossTransportOnPort transport(peer.Port());

    EXPECT_EQ(WaitFor(transport.SendText("{}"), 5s), "echo:{}");
}

// A design application that thinks longer than the silence limit is waited for, not asked again:
// asked twice, it would render the same renditions twice.
TEST(SocketTransportTest, ASlowReplyIsWaitedForAndAskedForOnce) {
    FramePeer peer;
    peer.OnRequest([](FramePeer &, QTcpSocket *connection, const QByteArray &request) {
        const QByteArray reply =
            request.contains("clientId") ? R"({"success":true})" : R"({"renditions":["/r/a.png"]})";
        // The request with a clientId is answered at once, the other after 400 ms, four times the
        // idle limit of 100 ms. The connection is the timer's context, so nothing is written once
        // it is destroyed.
        QTimer::singleShot(request.contains("clientId") ? 0ms : 400ms, connection,
                           [connection, reply] { connection->write(FramePeer::Frame(reply)); });
    });
    auto transport = std::make_shared<DirectTransport>(peer.Port(), FrameLimits{.idleTimeout = 100ms});
    v2::Connector connector(transport);
    auto png = std::make_shared<PngRendition>();
    png->NodeId = "n";
    EXPECT_EQ(WaitFor(connector.Generate("d", {png}), 5s).RawRenditions, QStringList{"/r/a.png"});
    // One request with the clientId and one for the renditions; a repeated question would make it
    // three. The ASSERT guards the index below.
    ASSERT_EQ(peer.Requests().size(), 2u);
    EXPECT_TRUE(peer.Requests()[1].contains("get.renditions"));
}

} // namespace
} // namespace brivan::xd
