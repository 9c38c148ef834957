#include "appservice/AppServiceClient.h"
#include "appservice/AppServiceConnection.h"
#include "appservice/AppServiceHost.h"
#include "core/IOException.h"

#include "TestWait.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace brivan::platform {
namespace {

using namespace std::chrono_literals;
using test::WaitFor;
using test::WaitUntil;

// A host with small bounds, and the connections it handed over, in order.
class AppServiceTest : public ::testing::Test {
protected:
    AppServiceTest() : m_host(Options()) {
        QObject::connect(
            &m_host, &AppServiceHost::Activated,
            [this](std::shared_ptr<AppServiceConnection> c) { m_activated.push_back(std::move(c)); });
        m_token = m_host.IssueToken();
    }

    static AppServiceHost::Options Options() {
        AppServiceHost::Options options;
        options.limits.maxFrameBytes = 64 * 1024;
        options.handshakeTimeout = 300ms;
        return options;
    }

    std::shared_ptr<AppServiceConnection> Connect(const QString &token) {
        return WaitFor(ConnectToAppService(m_host.ChannelName(), token, 2s, Options().limits));
    }

    // Connects with the token and waits until the host has handed the connection over.
    std::shared_ptr<AppServiceConnection> ConnectAccepted() {
        const size_t before = m_activated.size();
        auto client = Connect(m_token);
        EXPECT_TRUE(WaitUntil([&] { return m_activated.size() == before + 1; }, 2s));
        return client;
    }

    // A raw peer that speaks whatever bytes a test gives it.
    std::unique_ptr<QLocalSocket> RawPeer() {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(m_host.ChannelName());
        EXPECT_TRUE(socket->waitForConnected(2000));
        return socket;
    }

    static QByteArray Frame(const QByteArray &body) { return EncodeFrame(body); }

    // A handler that answers only when the test ends, so no request frame outlives the test.
    AppServiceConnection::RequestHandler StallUntilTearDown() {
        return [release = m_release](ValueSet) { return Stall(release); };
    }

    void TearDown() override {
        m_release->Complete(true);
        QCoreApplication::processEvents();
    }

    static QCoro::Task<ValueSet> Stall(std::shared_ptr<Completion<bool>> release) {
        co_await release->Wait();
        co_return ValueSet{};
    }

    std::shared_ptr<Completion<bool>> m_release = std::make_shared<Completion<bool>>();

    AppServiceHost m_host;
    QString m_token;
    std::vector<std::shared_ptr<AppServiceConnection>> m_activated;
};

QCoro::Task<ValueSet> Echo(ValueSet request) {
    request.insert("echoed", "yes");
    co_return request;
}

TEST_F(AppServiceTest, TheChannelLivesInAPrivateFolderOfThisUser) {
    const QFileInfo folder(QFileInfo(m_host.ChannelName()).absolutePath());
    EXPECT_TRUE(folder.isDir());
    EXPECT_FALSE(folder.isSymLink());
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
}

TEST_F(AppServiceTest, ATokenHolderIsHandedOverAndBothSidesServeRequests) {
    auto client = ConnectAccepted();
    ASSERT_EQ(m_activated.size(), 1u);
    auto host = m_activated.front();
    client->SetRequestHandler(Echo);
    host->SetRequestHandler([](ValueSet) -> QCoro::Task<ValueSet> { co_return ValueSet{{"from", "host"}}; });

    AppServiceResponse fromClient = WaitFor(host->SendMessage({{"actor", "fs"}, {"path", "/tmp/é"}}), 2s);
    EXPECT_EQ(fromClient.Status, AppServiceResponseStatus::Success);
    EXPECT_EQ(fromClient.Message, (ValueSet{{"actor", "fs"}, {"path", "/tmp/é"}, {"echoed", "yes"}}));

    AppServiceResponse fromHost = WaitFor(client->SendMessage({}), 2s);
    EXPECT_EQ(fromHost.Status, AppServiceResponseStatus::Success);
    EXPECT_EQ(fromHost.Message, (ValueSet{{"from", "host"}}));
}

TEST_F(AppServiceTest, RequestsInFlightAreMatchedToTheirOwnResponses) {
    auto client = ConnectAccepted();
    auto host = m_activated.front();
    // Answers in the opposite order of arrival: the first request waits for the second.
    auto release = std::make_shared<Completion<bool>>();
    client->SetRequestHandler([release](ValueSet request) -> QCoro::Task<ValueSet> {
        if (request.value("n") == "1") {
            co_await release->Wait();
        } else {
            release->Complete(true);
        }
        co_return request;
    });
    auto first = host->SendMessage({{"n", "1"}});
    AppServiceResponse second = WaitFor(host->SendMessage({{"n", "2"}}), 2s);
    EXPECT_EQ(second.Message.value("n"), "2");
    EXPECT_EQ(WaitFor(std::move(first), 2s).Message.value("n"), "1");
}

TEST_F(AppServiceTest, AHandlerThatThrowsOrIsMissingAnswersFailure) {
    auto client = ConnectAccepted();
    auto host = m_activated.front();
    EXPECT_EQ(WaitFor(host->SendMessage({}), 2s).Status, AppServiceResponseStatus::Failure);
    client->SetRequestHandler([](ValueSet) -> QCoro::Task<ValueSet> {
        throw std::runtime_error("broken handler");
        co_return ValueSet{};
    });
    AppServiceResponse response = WaitFor(host->SendMessage({}), 2s);
    EXPECT_EQ(response.Status, AppServiceResponseStatus::Failure);
    EXPECT_TRUE(response.Message.isEmpty());
    EXPECT_TRUE(host->IsOpen());
}

TEST_F(AppServiceTest, PeersWithoutTheCurrentTokenAreRefused) {
    const QString stale = m_token;
    m_token = m_host.IssueToken();
    struct Case {
        const char *name;
        QByteArray firstFrame;
    };
    const std::vector<Case> cases{
        {"wrong token", Frame(EncodeHandshake("0123456789abcdef"))},
        {"token of an earlier launch", Frame(EncodeHandshake(stale))},
        {"empty token", Frame(EncodeHandshake(""))},
        {"token with a character more", Frame(EncodeHandshake(m_token + "0"))},
        {"no token member", Frame(R"({"id":1,"values":{}})")},
        {"not JSON", Frame("token")},
        {"handshake larger than allowed", Frame(EncodeHandshake(QString(8192, 'a')))},
        {"nothing at all before the time-out", {}},
    };
    for (const Case &c : cases) {
        auto peer = RawPeer();
        peer->write(c.firstFrame);
        EXPECT_TRUE(WaitUntil([&] { return peer->state() == QLocalSocket::UnconnectedState; }, 3s)) << c.name;
    }
    EXPECT_TRUE(m_activated.empty());
}

TEST_F(AppServiceTest, RevokedTokensAreRefused) {
    m_host.RevokeToken();
    auto client = Connect(m_token);
    EXPECT_TRUE(WaitUntil([&] { return !client->IsOpen(); }, 3s));
    EXPECT_TRUE(m_activated.empty());
}

TEST_F(AppServiceTest, OnlyATokenHolderReplacesTheConnectionInUse) {
    auto first = ConnectAccepted();
    first->SetRequestHandler(Echo);

    auto stranger = Connect("not-the-token");
    EXPECT_TRUE(WaitUntil([&] { return !stranger->IsOpen(); }, 3s));
    ASSERT_EQ(m_activated.size(), 1u);
    EXPECT_EQ(WaitFor(m_activated[0]->SendMessage({{"k", "v"}}), 2s).Status,
              AppServiceResponseStatus::Success);

    // A request to the first companion is still waiting when the token holder takes over.
    first->SetRequestHandler(StallUntilTearDown());
    auto pending = m_activated[0]->SendMessage({});
    auto second = ConnectAccepted();
    ASSERT_EQ(m_activated.size(), 2u);
    EXPECT_EQ(m_host.Connection(), m_activated[1]);
    EXPECT_EQ(WaitFor(std::move(pending), 2s).Status, AppServiceResponseStatus::Failure);
    EXPECT_FALSE(m_activated[0]->IsOpen());
    EXPECT_TRUE(WaitUntil([&] { return !first->IsOpen(); }, 2s));
    second->SetRequestHandler(Echo);
    EXPECT_EQ(WaitFor(m_activated[1]->SendMessage({}), 2s).Status, AppServiceResponseStatus::Success);
}

TEST_F(AppServiceTest, ALostConnectionFailsEveryPendingRequestAndLaterOnes) {
    auto client = ConnectAccepted();
    auto host = m_activated.front();
    bool closed = false;
    QObject::connect(host.get(), &AppServiceConnection::ServiceClosed, [&] { closed = true; });
    client->SetRequestHandler(StallUntilTearDown());
    auto one = host->SendMessage({{"n", "1"}});
    auto two = host->SendMessage({{"n", "2"}});
    ASSERT_TRUE(WaitUntil([&] { return client->IsOpen(); }, 1s));
    client.reset();
    EXPECT_EQ(WaitFor(std::move(one), 2s).Status, AppServiceResponseStatus::Failure);
    EXPECT_EQ(WaitFor(std::move(two), 2s).Status, AppServiceResponseStatus::Failure);
    EXPECT_TRUE(closed);
    EXPECT_EQ(WaitFor(host->SendMessage({}), 2s).Status, AppServiceResponseStatus::Failure);
}

TEST_F(AppServiceTest, ARequestLargerThanAFrameIsNotSent) {
    auto client = ConnectAccepted();
    auto host = m_activated.front();
    client->SetRequestHandler(Echo);
    AppServiceResponse response = WaitFor(host->SendMessage({{"big", QString(70 * 1024, 'x')}}), 2s);
    EXPECT_EQ(response.Status, AppServiceResponseStatus::MessageSizeTooLarge);
    EXPECT_TRUE(host->IsOpen());
    EXPECT_EQ(WaitFor(host->SendMessage({}), 2s).Status, AppServiceResponseStatus::Success);
}

// What a peer that breaks the format may send after its handshake; each closes the connection and
// fails the request the host was waiting on.
TEST_F(AppServiceTest, MalformedOrOversizedFramesCloseTheConnection) {
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    QByteArray oversizedHeader(4, Qt::Uninitialized);
    qToBigEndian<quint32>(64 * 1024 + 1, oversizedHeader.data());
    const std::vector<Case> cases{
        {"length over the bound", oversizedHeader},
        {"not JSON", Frame("{\"id\":")},
        {"JSON array", Frame("[1,2]")},
        {"no id", Frame(R"({"values":{}})")},
        {"id zero", Frame(R"({"id":0,"values":{}})")},
        {"negative id", Frame(R"({"id":-3,"values":{}})")},
        {"id as text", Frame(R"({"id":"1","values":{}})")},
        {"no values", Frame(R"({"id":1})")},
        {"value not a text", Frame(R"({"id":1,"values":{"a":1}})")},
        {"status not a text", Frame(R"({"id":1,"status":true,"values":{}})")},
        {"response to no request", Frame(R"({"id":99,"status":"success","values":{}})")},
        {"ill-formed UTF-8", Frame("{\"id\":1,\"values\":{\"a\":\"\xff\"}}")},
    };
    for (const Case &c : cases) {
        const size_t before = m_activated.size();
        auto peer = RawPeer();
        peer->write(Frame(EncodeHandshake(m_token)));
        ASSERT_TRUE(WaitUntil([&] { return m_activated.size() == before + 1; }, 2s)) << c.name;
        auto host = m_activated.back();
        auto pending = host->SendMessage({});
        peer->write(c.bytes);
        EXPECT_EQ(WaitFor(std::move(pending), 2s).Status, AppServiceResponseStatus::Failure) << c.name;
        EXPECT_FALSE(host->IsOpen()) << c.name;
        EXPECT_TRUE(WaitUntil([&] { return peer->state() == QLocalSocket::UnconnectedState; }, 2s)) << c.name;
    }
}

TEST_F(AppServiceTest, FramesSplitAcrossWritesAndJoinedInOneAreRead) {
    auto peer = RawPeer();
    const QByteArray bytes = Frame(EncodeHandshake(m_token)) + Frame(EncodeRequest(1, {{"a", "1"}})) +
                             Frame(EncodeRequest(2, {{"a", "2"}}));
    // The handshake and the first requests arrive together; the host must not lose the requests.
    std::vector<QString> served;
    QObject::connect(&m_host, &AppServiceHost::Activated, [&](std::shared_ptr<AppServiceConnection> c) {
        c->SetRequestHandler([&served](ValueSet request) -> QCoro::Task<ValueSet> {
            served.push_back(request.value("a"));
            co_return request;
        });
    });
    peer->write(bytes.left(3));
    ASSERT_TRUE(peer->waitForBytesWritten(1000));
    QCoreApplication::processEvents();
    peer->write(bytes.mid(3));
    EXPECT_TRUE(WaitUntil([&] { return served.size() == 2; }, 2s));
    EXPECT_EQ(served, (std::vector<QString>{"1", "2"}));
}

// The host's handshake time-out of a peer it handed over must not reach back into a host that is
// gone: the connection lives on with whoever holds it.
TEST_F(AppServiceTest, AConnectionHandedOverOutlivesItsHostPastTheHandshakeTimeOut) {
    std::shared_ptr<AppServiceConnection> handedOver;
    std::shared_ptr<AppServiceConnection> client;
    {
        AppServiceHost host(Options());
        QObject::connect(&host, &AppServiceHost::Activated,
                         [&](std::shared_ptr<AppServiceConnection> c) { handedOver = std::move(c); });
        client = WaitFor(ConnectToAppService(host.ChannelName(), host.IssueToken(), 2s, Options().limits));
        ASSERT_TRUE(WaitUntil([&] { return handedOver != nullptr; }, 2s));
    }
    client->SetRequestHandler(Echo);
    bool pastTimeOut = false;
    QTimer::singleShot(Options().handshakeTimeout * 2, [&] { pastTimeOut = true; });
    ASSERT_TRUE(WaitUntil([&] { return pastTimeOut; }, 2s));
    EXPECT_TRUE(handedOver->IsOpen());
    EXPECT_EQ(WaitFor(handedOver->SendMessage({}), 2s).Status, AppServiceResponseStatus::Success);
}

TEST_F(AppServiceTest, AnUnreachableChannelFailsTheConnectAttempt) {
    EXPECT_THROW(WaitFor(ConnectToAppService(m_host.ChannelName() + "-missing", m_token, 1s)), IOException);
}

} // namespace
} // namespace brivan::platform
