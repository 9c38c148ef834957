#include "CapturedLog.h"
#include "CloudFixture.h"
#include "LiveChannelHarness.h"

#include "api/SocketConnector.h"
#include "api/WeakAuthProvider.h"
#include "services/AuthorizationService.h"
#include "services/BundleService.h"
#include "services/DefaultTokenProvider.h"

#include <QWebSocket>

namespace brivan::client::test {
namespace {

using brivan::test::LiveChannelProcess;
using brivan::test::LiveConnection;
using brivan::test::WaitUntil;

// Hands out the next of its tokens at each request, the last one over and over.
class SequenceAuthProvider : public IAuthProvider {
public:
    explicit SequenceAuthProvider(QStringList tokens) : m_tokens(std::move(tokens)) {}

    // Reports itself signed in throughout, so the connector's choice to ask for a token is not
    // held up here.
    bool IsAuthorized() override { return true; }
    QCoro::Task<UserToken> GetToken() override {
        UserToken token;
        token.TokenType = QStringLiteral("Bearer");
        // The index stops at the last token. With {"stale", "good"} the calls read index 0, then
        // 1, then min(2, 1) = 1 again, while m_asked goes on counting. The list must hold at least
        // one token, or the index would be -1.
        token.AccessToken = m_tokens.at(std::min<qsizetype>(m_asked++, m_tokens.size() - 1));
        co_return token;
    }
    // The number of GetToken calls, which may exceed the number of tokens. Tests use it to show
    // that a new connection asks again.
    int Asked() const { return m_asked; }

private:
    QStringList m_tokens;
    int m_asked = 0;
};

// Counts the channel's events.
struct Events {
    // The lambdas hold this object's address, so an instance must not be copied or moved once it
    // is attached.
    explicit Events(ISocketConnector &connector) {
        QObject::connect(&connector, &ISocketConnector::Connected, [this](ISocketConnector *sender) {
            ++connected;
            senders.push_back(sender);
        });
        QObject::connect(&connector, &ISocketConnector::Error, [this](ISocketConnector *sender) {
            ++errors;
            senders.push_back(sender);
        });
        QObject::connect(&connector, &ISocketConnector::MessageCreated,
                         [this](ISocketConnector *, const Message &message) { messages.push_back(message); });
    }
    int connected = 0;
    int errors = 0;
    // Connected and Error both append here, in the order they arrive; the two counters tell them
    // apart.
    std::vector<ISocketConnector *> senders;
    std::vector<Message> messages;
};

// Reconnection delays short enough for a test, still doubling.
SocketConnector::Options Quick() {
    SocketConnector::Options options;
    // Starting at 50 ms, two doublings (100, 200) reach the last delay, so a test with one or two
    // reconnections spends well under a second waiting for them.
    options.FirstReconnectDelay = std::chrono::milliseconds(50);
    options.LastReconnectDelay = std::chrono::milliseconds(200);
    options.ConnectTimeout = std::chrono::seconds(5);
    return options;
}

// The same identifier as Demo::FirstSpot.
const QString Spot = QStringLiteral("5d1a000000000000000000s1");

class LiveChannelRoadTest : public ::testing::Test {
protected:
    // Reads the peer's record anew at each call, so it can be polled in a WaitUntil. m_peer must
    // have been started first.
    std::vector<LiveConnection> Connections() const { return m_peer->Connections(); }

    bool WaitForConnections(std::size_t count) {
        return WaitUntil([&] { return Connections().size() >= count; });
    }

    // Started by each test with its own arguments, so there is no SetUp. As a fixture member it
    // outlives the connectors, which are local to the test bodies.
    std::unique_ptr<LiveChannelProcess> m_peer;
};

TEST_F(LiveChannelRoadTest, OpensWithTheHeadersAndTheCookieOfTheToken) {
    // The token contains /, + and =, which have to be percent-encoded in the cookie but stay as
    // they are in the Authorization header. A plain token such as t1 could not show the
    // difference.
    m_peer = std::make_unique<LiveChannelProcess>(QStringList{"--accept", "tok/1+2=="});
    SocketConnector connector(m_peer->BaseUrl(), Quick());
    Events events(connector);
    connector.SetAuthProvider(StaticAuthProvider::Bearer("tok/1+2=="));
    EXPECT_FALSE(connector.IsReady());

    brivan::test::WaitFor(connector.Connect());
    // Connect finishing does not mean the channel is open, so the test waits for the Connected
    // signal before it checks IsReady.
    ASSERT_TRUE(WaitUntil([&] { return events.connected == 1; }));
    EXPECT_TRUE(connector.IsReady());
    EXPECT_EQ(events.senders.at(0), &connector);
    brivan::test::WaitFor(connector.Connect()); // a second call keeps the channel as it is

    const std::vector<LiveConnection> connections = Connections();
    ASSERT_EQ(connections.size(), 1u);
    const LiveConnection &opened = connections[0];
    EXPECT_EQ(opened.Url, "/socket.io/?EIO=3&transport=websocket");
    EXPECT_EQ(opened.Accepted, true) << opened.Reason.toStdString();
    // Cookie value for the token tok/1+2==: / becomes %2F, + becomes %2B and each = becomes %3D.
    const std::pair<QByteArray, QByteArray> expected[] = {
        {"User-Agent", "UWP"},
        {"Content-Type", "application/json"},
        {"Accept-Charset", "UTF-8"},
        {"Authorization", "Bearer tok/1+2=="},
        {"Cookie", "accessToken=tok%2F1%2B2%3D%3D"},
    };
    for (const auto &[name, value] : expected) {
        // Counting the header as well as reading it catches one that is sent twice, for example
        // when both the socket library and the connector set it.
        EXPECT_EQ(opened.HeaderCount(name), 1) << name.toStdString();
        EXPECT_EQ(opened.Header(name), value) << name.toStdString();
    }
    EXPECT_TRUE(opened.Packets.isEmpty()) << "the client joins the default namespace without asking";
}

TEST_F(LiveChannelRoadTest, ARefusedConnectionRaisesErrorAndTriesAgainWithAFreshToken) {
    m_peer = std::make_unique<LiveChannelProcess>(QStringList{"--accept", "good"});
    SocketConnector connector(m_peer->BaseUrl(), Quick());
    Events events(connector);
    // The peer accepts only "good", so the first connection, made with "stale", must be refused
    // and the second must succeed. This works only if the connector asks its provider again
    // instead of keeping the first token.
    const auto provider = std::make_shared<SequenceAuthProvider>(QStringList{"stale", "good"});
    connector.SetAuthProvider(provider);

    brivan::test::WaitFor(connector.Connect());
    ASSERT_TRUE(WaitUntil([&] { return events.errors == 1; }));
    EXPECT_FALSE(connector.IsReady());
    // The socket did reach the peer, but a refusal must raise Error without a Connected before it.
    EXPECT_EQ(events.connected, 0);

    ASSERT_TRUE(WaitUntil([&] { return events.connected == 1; }));
    EXPECT_TRUE(connector.IsReady());
    const std::vector<LiveConnection> connections = Connections();
    ASSERT_EQ(connections.size(), 2u);
    EXPECT_EQ(connections[0].Accepted, false);
    EXPECT_EQ(connections[0].Reason, "the token is not accepted");
    EXPECT_EQ(connections[1].Header("Authorization"), "Bearer good");
    // Two connections and two questions: the provider is asked once for each attempt.
    EXPECT_EQ(provider->Asked(), 2);
}

TEST_F(LiveChannelRoadTest, NoTokenReachesTheLogEvenAtTraceLevel) {
    // Captures from before the connector exists, at the most detailed level, so messages from the
    // first attempt are included.
    const brivan::test::CapturedLog log(spdlog::level::trace);

    m_peer = std::make_unique<LiveChannelProcess>(QStringList{"--accept", "second/tok+en"});
    SocketConnector connector(m_peer->BaseUrl(), Quick());
    Events events(connector);
    // The first token is refused and the second accepted, so the log covers a refusal, a
    // successful opening and, after the drop below, a reconnection.
    connector.SetAuthProvider(
        std::make_shared<SequenceAuthProvider>(QStringList{"first/tok+en", "second/tok+en"}));
    brivan::test::WaitFor(connector.Connect());
    ASSERT_TRUE(WaitUntil([&] { return events.connected == 1; }));
    // The unreadable frame makes the client log something. Without that, the search below could
    // pass on an empty log.
    m_peer->Control({{"action", "raw"}, {"text", "garbage"}});
    m_peer->Control({{"action", "drop"}});
    ASSERT_TRUE(WaitUntil([&] { return events.connected == 2; }));

    const std::string written = log.Text();
    EXPECT_FALSE(written.empty()) << "the skipped frame is logged";
    // Looks for the tokens in both forms, plain as in the header and percent-encoded as in the
    // cookie, and for the start of each, which would also reveal a token cut short.
    for (const char *secret : {"tok+en", "tok%2Ben", "first", "second"})
        EXPECT_EQ(written.find(secret), std::string::npos) << secret << " in:\n" << written;
}

TEST_F(LiveChannelRoadTest, WithoutTheCookieOrTheHeaderThePeerRefuses) {
    // The peer's own check, seen from a plain websocket that the channel's client would never open.
    m_peer = std::make_unique<LiveChannelProcess>(QStringList{"--accept", "t1"});
    struct Case {
        const char *name;
        QList<QPair<QByteArray, QByteArray>> headers;
        const char *reason;
    };
    // Each row gets one step further through the peer's checks: no header, then a header without a
    // cookie, then both with a cookie that belongs to another token. The peer's recorded reason
    // tells which check stopped it.
    const Case cases[] = {
        {"nothing", {}, "no Authorization header of the token type"},
        {"no cookie", {{"Authorization", "Bearer t1"}}, "no accessToken cookie"},
        {"cookie of another token",
         {{"Authorization", "Bearer t1"}, {"Cookie", "accessToken=t2"}},
         "the accessToken cookie is not the percent-encoded token"},
    };
    for (const Case &c : cases) {
        // The URL is the one the connector itself uses, so just the headers differ from a proper
        // connection.
        QNetworkRequest request(SocketConnector::ChannelUrl(m_peer->BaseUrl()));
        for (const auto &[name, value] : c.headers) {
            request.setRawHeader(name, value);
        }
        QWebSocket socket;
        QStringList frames;
        // Connected before open(), so that the first frame cannot be missed.
        QObject::connect(&socket, &QWebSocket::textMessageReceived,
                         [&](const QString &frame) { frames << frame; });
        socket.open(request);
        ASSERT_TRUE(WaitUntil([&] { return frames.size() >= 2; })) << c.name;
        // The peer opens the transport first and refuses afterwards. In Engine.IO a leading 0 is
        // the open packet with its JSON settings; 44 is a message (4) that carries a Socket.IO
        // error (4). A client must therefore not take the open packet as a sign that it was let
        // in.
        EXPECT_TRUE(frames[0].startsWith("0{")) << c.name;
        EXPECT_EQ(frames[1], "44\"Authentication required\"") << c.name;
        EXPECT_EQ(Connections().back().Reason, c.reason) << c.name;
    }
}

TEST_F(LiveChannelRoadTest, APushedMessageIsDecodedAndRelayedByTheSpotsService) {
    m_peer = std::make_unique<LiveChannelProcess>(QStringList{"--accept", "t1"});
    const auto connector = std::make_shared<SocketConnector>(m_peer->BaseUrl(), Quick());
    Events events(*connector);
    connector->SetAuthProvider(StaticAuthProvider::Bearer("t1"));
    // Needed to build the BundleService; the test makes no HTTP call through it.
    const auto api = std::make_shared<ApiConnector>(ApiClientSettings{"http://127.0.0.1:9", {}, {}});
    BundleService service(api, connector);
    std::vector<std::pair<IBundleService *, Message>> relayed;
    QObject::connect(
        &service, &IBundleService::MessageCreated,
        [&](IBundleService *sender, const Message &message) { relayed.emplace_back(sender, message); });

    brivan::test::WaitFor(connector->Connect());
    ASSERT_TRUE(WaitUntil([&] { return connector->IsReady(); }));
    // Frames that are not packets, payloads that are not messages, and other events change nothing.
    m_peer->Control({{"action", "raw"}, {"text", "garbage"}});
    m_peer->Control({{"action", "raw"}, {"text", "42[\"message:create\",{\"bundleSp"}});
    m_peer->Control({{"action", "push"}, {"event", "message:create"}, {"payload", "just text"}});
    m_peer->Control(
        {{"action", "push"}, {"event", "message:create"}, {"payload", {{"createdAt", "yesterday"}}}});
    m_peer->Control({{"action", "push"}, {"event", "bundle:ready"}, {"payload", {{"id", "b1"}}}});
    // The keys differ in case from the usual names ("ID", "MESSAGE") and one is unknown, so
    // decoding has to ignore case and skip fields it does not know. The text holds non-ASCII
    // letters to check that UTF-8 survives.
    m_peer->Control({{"action", "push"},
                     {"event", "message:create"},
                     {"payload",
                      {{"ID", "m1"},
                       {"BundleSpot", Spot.toStdString()},
                       {"MESSAGE", "Grüße aus dem Kanal"},
                       {"createdAt", "2030-01-02T03:04:05.678Z"},
                       {"sender", {{"id", "u1"}, {"nickname", "ann"}}},
                       {"somethingNew", true}}}});

    ASSERT_TRUE(WaitUntil([&] { return !relayed.empty(); }));
    // The valid message was sent last on the same connection, so by the time it arrives the
    // earlier frames have been handled. A count of one shows that none of them was relayed.
    EXPECT_EQ(relayed.size(), 1u);
    // The service raises the signal with itself as the sender, not with the connector it received
    // the message from.
    EXPECT_EQ(relayed[0].first, &service);
    const Message &message = relayed[0].second;
    EXPECT_EQ(message.Id, "m1");
    EXPECT_EQ(message.BundleSpot, Spot);
    EXPECT_EQ(message.Text, "Grüße aus dem Kanal");
    // The fraction .678 must be kept as 678 milliseconds and the Z read as UTC.
    EXPECT_EQ(message.CreatedAt, QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5, 678), Qt::UTC));
    ASSERT_TRUE(message.Sender);
    EXPECT_EQ(message.Sender->Nickname, "ann");
    EXPECT_TRUE(connector->IsReady());
    EXPECT_EQ(events.errors, 0);
    EXPECT_EQ(Connections().size(), 1u) << "the channel stayed up";
}

TEST_F(LiveChannelRoadTest, AnEventNestedFarTooDeepIsSkippedAndTheChannelStaysUp) {
    m_peer = std::make_unique<LiveChannelProcess>(QStringList{"--accept", "t1"});
    SocketConnector connector(m_peer->BaseUrl(), Quick());
    Events events(connector);
    connector.SetAuthProvider(StaticAuthProvider::Bearer("t1"));
    brivan::test::WaitFor(connector.Connect());
    ASSERT_TRUE(WaitUntil([&] { return connector.IsReady(); }));

    // A few hundred kilobytes of nested arrays, in an event nobody listens to and in a message.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    m_peer->Control({{"action", "raw"}, {"text", "42[\"bundle:ready\"," + deep + "]"}});
    m_peer->Control({{"action", "raw"},
                     {"text", "42[\"message:create\",{\"message\":\"deep\",\"sender\":" + deep + "}]"}});
    // A normal message after the two deep ones. When it arrives as the one message in the list,
    // both were skipped and the connection still decodes.
    m_peer->Control({{"action", "push"}, {"event", "message:create"}, {"payload", {{"message", "after"}}}});

    ASSERT_TRUE(WaitUntil([&] { return !events.messages.empty(); }));
    ASSERT_EQ(events.messages.size(), 1u);
    EXPECT_EQ(events.messages[0].Text, "after");
    EXPECT_TRUE(connector.IsReady());
    EXPECT_EQ(Connections().size(), 1u) << "the channel stayed up";
}

TEST_F(LiveChannelRoadTest, ASendBeforeTheChannelIsOpenConnectsAndGoesOutOnceItIs) {
    m_peer = std::make_unique<LiveChannelProcess>(QStringList{"--accept", "t1"});
    SocketConnector connector(m_peer->BaseUrl(), Quick());
    Events events(connector);
    connector.SetAuthProvider(StaticAuthProvider::Bearer("t1"));

    // There is no call to Connect here: SendMessage opens the channel itself. It returns while the
    // channel is not yet ready, so the message has to be kept until the server lets the client in.
    brivan::test::WaitFor(connector.SendMessage(Spot, "first \"one\""));
    EXPECT_FALSE(connector.IsReady()) << "sent before the server let the channel in";
    // The second message joins the first while the channel is still opening. The checks below
    // require one connection for both and the order in which they were sent.
    brivan::test::WaitFor(connector.SendMessage(Spot, "second"));

    // The peer announces each message to everyone connected, this client included.
    ASSERT_TRUE(WaitUntil([&] { return events.messages.size() == 2; }));
    EXPECT_EQ(events.messages[0].Text, "first \"one\"");
    EXPECT_EQ(events.messages[1].Text, "second");
    EXPECT_EQ(events.messages[0].BundleSpot, Spot);
    const std::vector<LiveConnection> connections = Connections();
    ASSERT_EQ(connections.size(), 1u);
    // The packets are compared as exact text, which fixes the key order, the absence of spaces and
    // the escaping of quotes. They begin with 2, the Socket.IO event type, without the Engine.IO 4
    // that precedes it on the wire.
    EXPECT_EQ(connections[0].Packets,
              (QStringList{
                  "2[\"message:create\",{\"bundleSpot\":\"" + Spot + "\",\"message\":\"first \\\"one\\\"\"}]",
                  "2[\"message:create\",{\"bundleSpot\":\"" + Spot + "\",\"message\":\"second\"}]"}));
}

TEST_F(LiveChannelRoadTest, ALostConnectionComesBackWithAFreshTokenAndSendsWhatWaited) {
    m_peer = std::make_unique<LiveChannelProcess>(
        QStringList{"--accept", "t1", "--accept", "t2", "--accept", "t3"});
    SocketConnector connector(m_peer->BaseUrl(), Quick());
    Events events(connector);
    // The peer accepts all three tokens, so what shows a fresh one being fetched is the header of
    // each connection, not a refusal.
    const auto provider = std::make_shared<SequenceAuthProvider>(QStringList{"t1", "t2", "t3"});
    connector.SetAuthProvider(provider);
    brivan::test::WaitFor(connector.Connect());
    ASSERT_TRUE(WaitUntil([&] { return events.connected == 1; }));

    // Closed by the server: not an error, but not ready until it is back.
    m_peer->Control({{"action", "drop"}});
    // The message must be sent while the channel is down, so the test first waits for the client
    // to notice the close. Sent earlier, it could still go out on the old connection.
    ASSERT_TRUE(WaitUntil([&] { return !connector.IsReady(); }));
    brivan::test::WaitFor(connector.SendMessage(Spot, "while away"));
    ASSERT_TRUE(WaitUntil([&] { return events.connected == 2; }));
    // A close by the server followed by a successful return raises Connected again and no Error.
    EXPECT_EQ(events.errors, 0);
    ASSERT_TRUE(WaitUntil([&] { return events.messages.size() == 1; }));
    EXPECT_EQ(events.messages[0].Text, "while away");

    // Cut without a close frame.
    m_peer->Control({{"action", "cut"}});
    ASSERT_TRUE(WaitUntil([&] { return events.connected == 3; }));

    const std::vector<LiveConnection> connections = Connections();
    ASSERT_EQ(connections.size(), 3u);
    const char *tokens[] = {"t1", "t2", "t3"};
    for (int i = 0; i < 3; ++i) {
        // Connection i must carry token i in the header and in the cookie alike, so the two are
        // renewed together. These tokens hold no characters that need encoding, so the plain text
        // can be compared.
        EXPECT_EQ(connections[i].Header("Authorization"), QByteArray("Bearer ") + tokens[i]) << i;
        EXPECT_EQ(connections[i].Header("Cookie"), QByteArray("accessToken=") + tokens[i]) << i;
    }
    EXPECT_TRUE(connections[2].Open);
}

TEST_F(LiveChannelRoadTest, PingsAtTheServersIntervalKeepTheChannelAndAFrozenServerIsLeft) {
    // The peer announces an interval of 150 ms and a time-out of 300 ms, short enough for both
    // halves of the test.
    m_peer = std::make_unique<LiveChannelProcess>(
        QStringList{"--accept", "t1", "--ping-interval", "150", "--ping-timeout", "300"});
    SocketConnector connector(m_peer->BaseUrl(), Quick());
    Events events(connector);
    connector.SetAuthProvider(StaticAuthProvider::Bearer("t1"));
    brivan::test::WaitFor(connector.Connect());
    ASSERT_TRUE(WaitUntil([&] { return events.connected == 1; }));

    // The server drops a client that stays silent past its interval and time-out; this one answers.
    ASSERT_TRUE(WaitUntil([&] { return Connections().at(0).Pings >= 5; }));
    EXPECT_TRUE(Connections().at(0).Open);
    EXPECT_EQ(Connections().size(), 1u);
    EXPECT_TRUE(connector.IsReady());

    // A server that reads nothing more answers no ping: the client gives up on it and connects anew.
    m_peer->Control({{"action", "freeze"}});
    // Here the client itself finds the connection dead, which counts as an error, unlike a close
    // by the server. The order matters: Error first, then a second Connected on a new connection.
    ASSERT_TRUE(WaitUntil([&] { return events.errors == 1; }));
    ASSERT_TRUE(WaitUntil([&] { return events.connected == 2; }));
    EXPECT_TRUE(connector.IsReady());
}

TEST_F(LiveChannelRoadTest, TheSignedInUsersTokenOpensTheChannel) {
    // The whole road: signed in at the cloud stand-in, the channel's peer checks the token there.
    CloudProcess cloud;
    // In place of a fixed list of accepted tokens, the peer is given the cloud's account address
    // and asks there whether a token is good.
    m_peer = std::make_unique<LiveChannelProcess>(
        QStringList{"--account-url", cloud.BaseUrl() + QStringLiteral("/api/v1/account")});
    const auto api = std::make_shared<ApiConnector>(ApiClientSettings{cloud.BaseUrl(), StandinClient(), {}});
    const auto service =
        std::make_shared<AuthorizationService>(api, std::make_shared<DefaultTokenProvider>());
    // Signing in comes before the channel is used, because the connector takes its token from this
    // service when it connects.
    brivan::test::WaitFor(service->Authorize(Demo::Email, Demo::Password));

    SocketConnector connector(m_peer->BaseUrl(), Quick());
    Events events(connector);
    // The service that signed in also serves as the channel's token source; the cast selects its
    // IAuthProvider side. The local service pointer stays in scope for the whole test.
    connector.SetAuthProvider(WeakAuthProvider(std::static_pointer_cast<IAuthProvider>(service)));
    // The send opens the channel, carries the token and comes back as an announcement, so one
    // message covers the whole path.
    brivan::test::WaitFor(connector.SendMessage(Spot, "hello from the desk"));
    ASSERT_TRUE(WaitUntil([&] { return events.messages.size() == 1; }));
    // No refused attempt came first: the token from the sign-in was accepted on the first
    // connection.
    EXPECT_EQ(events.errors, 0);
    ASSERT_TRUE(events.messages[0].Sender);
    // The client's packet names just the spot and the text, so the sender's id was added by the
    // peer, from the account the token belongs to.
    EXPECT_EQ(events.messages[0].Sender->Id, Demo::UserId) << "the peer knows who sent it";
}

} // namespace
} // namespace brivan::client::test
