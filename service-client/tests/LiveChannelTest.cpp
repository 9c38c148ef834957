/*
 * Checks the parts of the live channel without a real server: reading and writing packets,
 * deriving the channel's address, building the opening request, spacing the reconnections, and the
 * refusals that come before a socket opens. A frame has two layers, an engine packet whose first
 * digit is its type and, inside a message, a socket packet with a type, an optional namespace and
 * id, and JSON data. All but the last test call plain or static functions; the last builds
 * connectors and watches a listener that should see nobody.
 */
#include "support/StaticAuthProvider.h"

#include "NamedCase.h"
#include "TestWait.h"
#include "api/ApiExceptions.h"
#include "api/MemoryAuthProvider.h"
#include "api/SocketConnector.h"
#include "api/SocketEvents.h"
#include "live/LivePackets.h"

#include <QTcpServer>

#include <gtest/gtest.h>

namespace brivan::client::test {
namespace {

using brivan::test::WaitFor;
using namespace live;

TEST(LivePacketsTest, ReadsEngineAndSocketPackets) {
    const auto open =
        ParseEnginePacket(R"(0{"sid":"abc","upgrades":[],"pingInterval":25000,"pingTimeout":5000})");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->Type, EnginePacketType::Open);
    const auto handshake = ParseHandshake(open->Data);
    ASSERT_TRUE(handshake);
    EXPECT_EQ(handshake->Sid, "abc");
    EXPECT_EQ(handshake->PingInterval, std::chrono::milliseconds(25000));
    EXPECT_EQ(handshake->PingTimeout, std::chrono::milliseconds(5000));
    // A handshake needs readable JSON, a sid that is not empty and a positive interval given as a
    // number of reasonable size. Anything else gives nothing rather than a guessed default.
    for (const char *bad : {"", "{", R"({"sid":"","pingInterval":1,"pingTimeout":1})",
                            R"({"sid":"a","pingInterval":0,"pingTimeout":1})",
                            R"({"sid":"a","pingInterval":"25000","pingTimeout":1})",
                            R"({"sid":"a","pingInterval":1e12,"pingTimeout":1})"}) {
        EXPECT_FALSE(ParseHandshake(bad)) << bad;
    }
    // A packet needs a known type digit: an empty text has none, and 7 is one past the last engine
    // type.
    EXPECT_FALSE(ParseEnginePacket(""));
    EXPECT_FALSE(ParseEnginePacket("7"));
    EXPECT_EQ(ParseEnginePacket("3")->Type, EnginePacketType::Pong);

    struct Case {
        const char *text;
        bool valid;
        SocketPacketType type;
        const char *ns;
        std::optional<qint64> id;
        const char *data; // JSON, or nullptr for none
    };
    // The parts follow one another without separators except where shown. In 212["ev",1] the first
    // 2 is the type and 12 the id. In 2/chat,7["ev"] the comma ends the namespace and 7 is the id.
    // In 51-[...] the 5 is the type and 1- counts the attachments, so it is not an id. Without a
    // namespace the packet belongs to "/". An event is valid only if its data is a complete JSON
    // array that starts with a text.
    const Case cases[] = {
        {"0", true, SocketPacketType::Connect, "/", {}, nullptr},
        {"0/chat,", true, SocketPacketType::Connect, "/chat", {}, nullptr},
        {"1", true, SocketPacketType::Disconnect, "/", {}, nullptr},
        {R"(4"Authentication required")",
         true,
         SocketPacketType::Error,
         "/",
         {},
         R"("Authentication required")"},
        {R"(2["message:create",{"message":"hi"}])",
         true,
         SocketPacketType::Event,
         "/",
         {},
         R"(["message:create",{"message":"hi"}])"},
        {R"(212["ev",1])", true, SocketPacketType::Event, "/", 12, R"(["ev",1])"},
        {R"(2/chat,7["ev"])", true, SocketPacketType::Event, "/chat", 7, R"(["ev"])"},
        {R"(51-["ev",{"_placeholder":true,"num":0}])",
         true,
         SocketPacketType::BinaryEvent,
         "/",
         {},
         R"(["ev",{"_placeholder":true,"num":0}])"},
        {R"(2["message:create",{"message":)", false, {}, {}, {}, nullptr},
        {R"(2{"message":"hi"})", false, {}, {}, {}, nullptr},
        {R"(2[1,2])", false, {}, {}, {}, nullptr},
        {"2", false, {}, {}, {}, nullptr},
        {"9", false, {}, {}, {}, nullptr},
        {"", false, {}, {}, {}, nullptr},
    };
    for (const Case &c : cases) {
        const std::optional<SocketPacket> packet = ParseSocketPacket(QString::fromUtf8(c.text));
        // This must stop the test on a mismatch, since the lines below read the packet.
        ASSERT_EQ(packet.has_value(), c.valid) << c.text;
        if (!packet) {
            continue;
        }
        EXPECT_EQ(packet->Type, c.type) << c.text;
        EXPECT_EQ(packet->Namespace, c.ns) << c.text;
        EXPECT_EQ(packet->Id, c.id) << c.text;
        // A packet without data must hold the same value as a default-made Json.
        EXPECT_EQ(packet->Data, c.data ? json::Json::parse(c.data) : json::Json()) << c.text;
    }

    // Nesting as deep as any reply of the service may be is read; deeper is not a packet.
    const auto nested = [](int depth) {
        // The event's own array counts as one level, hence depth less one inside it: a depth of 3
        // gives 2["ev",[[]]].
        return QString::fromStdString("2[\"ev\"," + std::string(depth - 1, '[') +
                                      std::string(depth - 1, ']') + "]");
    };
    EXPECT_TRUE(ParseSocketPacket(nested(json::MaxNesting)));
    EXPECT_FALSE(ParseSocketPacket(nested(json::MaxNesting + 1)));
    EXPECT_FALSE(ParseHandshake(QString::fromStdString(std::string(100000, '[') + std::string(100000, ']'))));

    json::Json body = json::Json::object();
    body["bundleSpot"] = "s1";
    body["message"] = "Grüße \"quoted\"";
    // The 42 in front is the engine's message type 4 followed by the socket's event type 2.
    // Letters outside ASCII are written as they are, while quotes inside a text are escaped.
    EXPECT_EQ(EventFrame(SocketEvents::WS_MESSAGE_CREATE, body).toStdString(),
              R"(42["message:create",{"bundleSpot":"s1","message":"Grüße \"quoted\""}])");
}

struct AddressCase : brivan::test::NamedCase {
    QString address;
    QString channel; // empty: refused
};

class ChannelAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ChannelAddressTest, TheChannelGoesOverTlsExceptToThisMachine) {
    const AddressCase &c = GetParam();
    if (c.channel.isEmpty()) {
        EXPECT_THROW(SocketConnector::ChannelUrl(c.address), BrivanApplicationException);
    } else {
        EXPECT_EQ(SocketConnector::ChannelUrl(c.address).toString(), c.channel);
    }
}

// The scheme becomes wss for https and ws for http, the latter only towards this machine. A given
// port is kept even when it is the usual one, as 443 is here, and a lone slash at the end is
// dropped, but any longer path is refused. The inner braces fill the NamedCase base; Google Test
// needs those names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Addresses, ChannelAddressTest,
    ::testing::Values(AddressCase{{"Https"},
                                  "https://live.brivan.example",
                                  "wss://live.brivan.example/socket.io/?EIO=3&transport=websocket"},
                      AddressCase{{"HttpsWithPortAndSlash"},
                                  "https://live.brivan.example:443/",
                                  "wss://live.brivan.example:443/socket.io/?EIO=3&transport=websocket"},
                      AddressCase{{"Wss"},
                                  "wss://live.brivan.example",
                                  "wss://live.brivan.example/socket.io/?EIO=3&transport=websocket"},
                      AddressCase{{"HttpToLoopback"},
                                  "http://127.0.0.1:7623",
                                  "ws://127.0.0.1:7623/socket.io/?EIO=3&transport=websocket"},
                      AddressCase{{"HttpToLocalhost"},
                                  "http://localhost:7623",
                                  "ws://localhost:7623/socket.io/?EIO=3&transport=websocket"},
                      AddressCase{{"HttpToIpv6Loopback"},
                                  "http://[::1]:7623",
                                  "ws://[::1]:7623/socket.io/?EIO=3&transport=websocket"},
                      AddressCase{{"HttpElsewhere"}, "http://live.brivan.example", ""},
                      AddressCase{{"WsElsewhere"}, "ws://10.0.0.1:80", ""},
                      AddressCase{{"OtherScheme"}, "ftp://live.brivan.example", ""},
                      AddressCase{{"WithAPath"}, "https://live.brivan.example/chat", ""},
                      AddressCase{{"NoHost"}, "https://", ""}, AddressCase{{"Empty"}, "", ""}),
    brivan::test::CaseName);

TEST(SocketConnectorTest, TheOpeningRequestCarriesTheTokenAsHeaderAndPercentEncodedCookie) {
    UserToken token;
    token.TokenType = "Bearer";
    // The token holds characters that a cookie value must have encoded: the slash becomes %2F, the
    // plus %2B, the equals sign %3D, the space %20, and ü its two UTF-8 bytes, %C3%BC. The
    // Authorization header carries the same token unencoded, as UTF-8.
    token.AccessToken = "a/b+c=d ü";
    const QNetworkRequest request =
        SocketConnector::OpeningRequest(SocketConnector::ChannelUrl("https://live.brivan.example"), token);
    EXPECT_EQ(request.rawHeader("User-Agent"), "UWP");
    EXPECT_EQ(request.rawHeader("Content-Type"), "application/json");
    EXPECT_EQ(request.rawHeader("Accept-Charset"), "UTF-8");
    EXPECT_EQ(request.rawHeader("Authorization"), QString("Bearer a/b+c=d ü").toUtf8());
    EXPECT_EQ(request.rawHeader("Cookie"), "accessToken=a%2Fb%2Bc%3Dd%20%C3%BC");

    // A line break in the token would end the Authorization header early and begin another one, so
    // the request is refused instead of being built.
    token.AccessToken = "a\r\nX-Injected: 1";
    EXPECT_THROW(SocketConnector::OpeningRequest(QUrl("wss://x"), token), BrivanApplicationException);
}

TEST(SocketConnectorTest, ReconnectionWaitsDoubleFromOneSecondToFiveWithJitter) {
    const SocketConnector::Options options;
    using std::chrono::milliseconds;
    // Without jitter (the random number at the middle of either side).
    EXPECT_EQ(SocketConnector::ReconnectDelay(options, 0, 0.5), milliseconds(1000));
    EXPECT_EQ(SocketConnector::ReconnectDelay(options, 1, 0.5), milliseconds(2000));
    EXPECT_EQ(SocketConnector::ReconnectDelay(options, 2, 0.5), milliseconds(4000));
    // Doubling would give 8000 here; the limit of five seconds takes over.
    EXPECT_EQ(SocketConnector::ReconnectDelay(options, 3, 0.5), milliseconds(5000));
    // Two to the power of 1000 fits no integer type, so a long outage must reach the limit without
    // overflowing on the way.
    EXPECT_EQ(SocketConnector::ReconnectDelay(options, 1000, 0.5), milliseconds(5000));
    for (int attempt = 0; attempt < 6; ++attempt) {
        for (double random : {0.0, 0.1, 0.49, 0.5, 0.75, 0.999}) {
            const milliseconds delay = SocketConnector::ReconnectDelay(options, attempt, random);
            // The wait may stray by half of the base to either side, and the limit applies again
            // afterwards. For attempt 2 the base is 4000, so the range would be 2000 to 6000 and
            // is cut to 5000. The lower bound gives way by one millisecond for rounding to whole
            // milliseconds.
            const double base = std::min(1000.0 * (1 << attempt), 5000.0);
            EXPECT_GE(delay.count(), base * 0.5 - 1) << attempt << " " << random;
            EXPECT_LE(delay.count(), std::min(base * 1.5, 5000.0)) << attempt << " " << random;
        }
    }
    // Random numbers below the middle shorten the wait and those above it lengthen it.
    EXPECT_LT(SocketConnector::ReconnectDelay(options, 0, 0.25), milliseconds(1000));
    EXPECT_GT(SocketConnector::ReconnectDelay(options, 0, 0.75), milliseconds(1000));
}

TEST(SocketConnectorTest, ABuiltConnectorOpensNothingAndNoTokenFailsBeforeAnySocketOpens) {
    // A listener that would see any connection attempt.
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    // Plain http to this machine is an allowed address, so the missing token is the only reason
    // left for the first connector to fail.
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(listener.serverPort());

    SocketConnector connector(address);
    EXPECT_FALSE(connector.IsReady());
    EXPECT_THROW(WaitFor(connector.Connect()), AuthenticationRequiredException) << "no provider";
    connector.SetAuthProvider(std::make_shared<MemoryAuthProvider>(std::nullopt));
    EXPECT_THROW(WaitFor(connector.Connect()), AuthenticationRequiredException)
        << "a provider without a token";
    // Sending without an earlier Connect meets the same demand for a token.
    EXPECT_THROW(WaitFor(connector.SendMessage("s1", "hi")), AuthenticationRequiredException);

    SocketConnector elsewhere("http://live.brivan.example");
    // This connector does have a token, so the refusal must come from its address, which is plain
    // http to another host.
    elsewhere.SetAuthProvider(StaticAuthProvider::Bearer("t"));
    EXPECT_THROW(WaitFor(elsewhere.Connect()), BrivanApplicationException);

    // The listener notices connections only while events are processed; without this the next
    // check would pass even if a socket had been opened.
    QCoreApplication::processEvents();
    EXPECT_FALSE(listener.hasPendingConnections());
    EXPECT_FALSE(connector.IsReady());
}

} // namespace
} // namespace brivan::client::test
