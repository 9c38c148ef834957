#include "FramePeer.h"

#include "TestWait.h"
#include "core/IOException.h"
#include "socket/CrossTransport.h"
#include "socket/DirectTransport.h"
#include "socket/SocketException.h"

#include <QSettings>
#include <QTemporaryDir>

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
    QCoro::Task<QString> SendText(QString message) { return this->Send(std::move(message)); }
};

TEST(SocketTransportTest, DirectTransportSpeaksTheFramingOnLoopback) {
    FramePeer peer;
    peer.OnRequest(Echo);
    RawText<DirectTransport> transport(peer.Port());
    EXPECT_FALSE(transport.IsConnected());

    const QString reply = WaitFor(transport.SendText(R"({"request":"list.open_documents"})"));

    EXPECT_EQ(reply, R"(echo:{"request":"list.open_documents"})");
    EXPECT_EQ(peer.Received(),
              QByteArray::fromHex("0000000000000021") + QByteArray(R"({"request":"list.open_documents"})"));
    EXPECT_TRUE(transport.IsConnected());
}

TEST(SocketTransportTest, FailuresReachTheCallerAsTheirOwnKind) {
    FramePeer peer;
    peer.OnRequest([](FramePeer &, QTcpSocket *connection, const QByteArray &) {
        connection->write(FramePeer::Prefix(4) + "ab");
        FramePeer::Close(connection);
    });
    RawText<SocketTranpost> transport("127.0.0.1", peer.Port(), FrameLimits{.idleTimeout = 2s});
    // The connector retries exactly this kind, on a fresh connection.
    EXPECT_THROW(WaitFor(transport.SendText("{}")), IOException);
    EXPECT_FALSE(transport.IsConnected());
    peer.OnRequest(Echo);
    EXPECT_EQ(WaitFor(transport.SendText("{}")), "echo:{}");

    quint16 closedPort = 0;
    {
        QTcpServer server;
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
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
        QSettings().remove(CrossTransport::HostSetting);
    }

    QTemporaryDir m_folder;
};

TEST_F(CrossTransportTest, WithoutItsHostSettingItFailsAndNamesTheSetting) {
    RawText<CrossTransport> transport;
    try {
        WaitFor(transport.SendText("{}"), 5s);
        FAIL() << "the send succeeded";
    } catch (const SocketException &error) {
        EXPECT_THAT(error.what(), HasSubstr("\"CrossTransport/Host\""));
    }
    EXPECT_FALSE(transport.IsConnected());
}

TEST_F(CrossTransportTest, ConnectsToTheHostOfTheSettingOnPort9000) {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, CrossTransport::Port)) {
        GTEST_SKIP() << "port 9000 is taken on this machine";
    }
    probe.close();
    FramePeer peer(CrossTransport::Port);
    peer.OnRequest(Echo);
    QSettings().setValue(CrossTransport::HostSetting, "127.0.0.1");

    RawText<CrossTransport> transport;

    EXPECT_EQ(WaitFor(transport.SendText("{}"), 5s), "echo:{}");
}

} // namespace
} // namespace brivan::xd
