/*
 * Drives both connector versions and the connector factory against a scripted transport and checks
 * what goes over it. A test queues replies or failures in the order the messages will need them,
 * runs a call to its end with WaitFor, and compares Sent() with the expected JSON texts. The
 * handshake is a message like the others, so it uses up a reply of its own. Hold and Release keep
 * an answer back while several creations overlap.
 */
#include "connectors/v2/Connector.h"
#include "connectors/ConnectorFactory.h"
#include "core/IOException.h"
#include "core/TimeoutException.h"
#include "protocol/XdExceptions.h"
#include "support/FakeTransport.h"

#include "TestWait.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace brivan::xd {
namespace {

using brivan::test::WaitFor;
using ::testing::ElementsAre;

// The request texts are compared character for character, so member order and spacing are part of
// what the tests fix.
const QString HandshakeV1 = R"({"clientId":"io.brivan.plugin","apiVersion":1})";
const QString HandshakeV2 = R"({"clientId":"io.brivan.plugin","apiVersion":2})";
const QString List = R"({"request":"list.open_documents"})";
const QString Success = R"({"success":true})";
const QString Documents = R"({"documents":["d"],"activeDocument":"d"})";
const QString NoHandshake = R"({"error":"api.no_handshake"})";
const QString TooNew = R"({"error":"api.too_new"})";

class ConnectorTest : public ::testing::Test {
protected:
    // The framework builds a new fixture for each test, so no queued reply or sent message carries
    // over. Tests that loop over cases make one transport per case for the same reason.
    std::shared_ptr<test::FakeTransport> m_transport = std::make_shared<test::FakeTransport>();
};

TEST_F(ConnectorTest, FirstRequestSendsTheHandshakeOfItsVersionFirst) {
    struct Case {
        const char *name;
        std::shared_ptr<IConnector> connector;
        QString handshake;
    };
    auto v1Transport = std::make_shared<test::FakeTransport>();
    auto v2Transport = std::make_shared<test::FakeTransport>();
    const Case cases[] = {
        {"version 1", std::make_shared<Connector>(v1Transport), HandshakeV1},
        {"version 2", std::make_shared<v2::Connector>(v2Transport), HandshakeV2},
    };
    for (const auto &c : cases) {
        // The handshake text tells which transport belongs to the case, since the connector does
        // not give it back.
        auto &transport = c.handshake == HandshakeV1 ? v1Transport : v2Transport;
        transport->Reply(Success);
        transport->Reply(Documents);
        transport->Reply(Documents);
        EXPECT_EQ(WaitFor(c.connector->ListDocuments()).ActiveDocument, "d") << c.name;
        // The second call shows that the handshake is not repeated: three replies are queued, for
        // one handshake and two lists.
        WaitFor(c.connector->ListDocuments());
        EXPECT_THAT(transport->Sent(), ElementsAre(c.handshake, List, List)) << c.name;
    }
}

TEST_F(ConnectorTest, LostHandshakeIsRedoneOnceAndTheRequestSentAgain) {
    Connector connector(m_transport);
    // The first two replies serve the handshake and the first list. The third answers the second
    // list with the lost handshake, and the last two serve the new handshake and the repeated
    // list, so five messages go out for two calls.
    for (const auto &reply : {Success, Documents, NoHandshake, Success, Documents}) {
        m_transport->Reply(reply);
    }
    WaitFor(connector.ListDocuments());
    EXPECT_EQ(WaitFor(connector.ListDocuments()).ActiveDocument, "d");
    EXPECT_THAT(m_transport->Sent(), ElementsAre(HandshakeV1, List, List, HandshakeV1, List));
}

TEST_F(ConnectorTest, SecondLostHandshakeReachesTheCaller) {
    v2::Connector connector(m_transport);
    // The retry happens once. The second api.no_handshake arrives as the answer to the repeated
    // request and leaves as IOException, with no third handshake.
    for (const auto &reply : {Success, NoHandshake, Success, NoHandshake}) {
        m_transport->Reply(reply);
    }
    EXPECT_THROW(WaitFor(connector.ListDocuments()), IOException);
    EXPECT_THAT(m_transport->Sent(), ElementsAre(HandshakeV2, List, HandshakeV2, List));
}

TEST_F(ConnectorTest, StreamFailureIsRetriedLikeALostHandshake) {
    Connector connector(m_transport);
    m_transport->Reply(Success);
    // An IOException thrown by the transport itself takes the same path as the api.no_handshake
    // reply, which is turned into that type.
    m_transport->Fail(IOException("stream closed"));
    m_transport->Reply(Success);
    m_transport->Reply(Documents);
    EXPECT_EQ(WaitFor(connector.ListDocuments()).ActiveDocument, "d");
    EXPECT_THAT(m_transport->Sent(), ElementsAre(HandshakeV1, List, HandshakeV1, List));
}

TEST_F(ConnectorTest, OtherFailuresAreNotRetried) {
    struct Case {
        const char *name;
        std::function<void(test::FakeTransport &)> script;
    };
    // The reply code io.failed is not the IOException that triggers a retry, in spite of the name.
    // The three cases share the base type XdApplicationException, which EXPECT_THROW accepts for
    // derived types too.
    const Case cases[] = {
        {"io.failed", [](test::FakeTransport &t) { t.Reply(R"({"error":"io.failed"})"); }},
        {"document not found",
         [](test::FakeTransport &t) { t.Reply(R"({"error":"input.document_not_found"})"); }},
        {"connection lost", [](test::FakeTransport &t) { t.Fail(ConnectionLostException()); }},
    };
    for (const auto &c : cases) {
        auto transport = std::make_shared<test::FakeTransport>();
        Connector connector(transport);
        transport->Reply(Success);
        // Queued after the handshake's answer, so the failure meets the document request and not
        // the handshake.
        c.script(*transport);
        EXPECT_THROW(WaitFor(connector.GetDocument("doc")), XdApplicationException) << c.name;
        // Two messages are the handshake and one request; a retry would have made it four.
        EXPECT_EQ(transport->Sent().size(), 2) << c.name;
    }
    // A peer too slow to answer in time would only be made to do the same work again.
    auto transport = std::make_shared<test::FakeTransport>();
    Connector connector(transport);
    transport->Reply(Success);
    transport->Fail(TimeoutException("no reply"));
    EXPECT_THROW(WaitFor(connector.GetDocument("doc")), TimeoutException);
    EXPECT_EQ(transport->Sent().size(), 2);
}

TEST_F(ConnectorTest, RefusedHandshakeFailsAndIsNotRepeated) {
    Connector connector(m_transport);
    m_transport->Reply(R"({"success":false})");
    // A try block instead of EXPECT_THROW, because the message text is checked as well as the
    // type.
    try {
        WaitFor(connector.ListDocuments());
        FAIL() << "a refused handshake was accepted";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Handshake failed");
    }
    // The connector counts as connected since its handshake went out; the next request goes alone.
    m_transport->Reply(Documents);
    WaitFor(connector.ListDocuments());
    EXPECT_THAT(m_transport->Sent(), ElementsAre(HandshakeV1, List));
}

TEST_F(ConnectorTest, GenerateOfEachVersion) {
    struct Case {
        const char *name;
        std::shared_ptr<IConnector> connector;
        std::shared_ptr<test::FakeTransport> transport;
        QString request;
    };
    auto v1 = std::make_shared<test::FakeTransport>();
    auto v2 = std::make_shared<test::FakeTransport>();
    // The versions differ in one member: version 2 adds forceRenditionRootVisible after the
    // renditions array.
    const Case cases[] = {
        {"version 1", std::make_shared<Connector>(v1), v1,
         R"({"request":"get.renditions","document":"d","renditions":[{"node":"n","type":"pdf"}]})"},
        {"version 2", std::make_shared<v2::Connector>(v2), v2,
         R"({"request":"get.renditions","document":"d","renditions":[{"node":"n","type":"pdf"}],)"
         R"("forceRenditionRootVisible":true})"},
    };
    for (const auto &c : cases) {
        c.transport->Reply(Success);
        c.transport->Reply(R"({"renditions":["/r/n.pdf"]})");
        auto pdf = std::make_shared<PdfRendition>();
        // Just the node is set here; the type "pdf" in the request follows from the rendition's
        // class.
        pdf->NodeId = "n";
        const auto response = WaitFor(c.connector->Generate("d", {pdf}));
        EXPECT_EQ(response.RawRenditions, QStringList{"/r/n.pdf"}) << c.name;
        // An assertion that stops the test, since the next line reads the second message and would
        // be out of range without it.
        ASSERT_EQ(c.transport->Sent().size(), 2) << c.name;
        EXPECT_EQ(c.transport->Sent()[1], c.request) << c.name;
    }
}

TEST_F(ConnectorTest, GenerateWithoutRenditionsSendsAnEmptyArray) {
    Connector connector(m_transport);
    m_transport->Reply(Success);
    m_transport->Reply(R"({"renditions":[]})");
    EXPECT_TRUE(WaitFor(connector.Generate("d", {})).RawRenditions.isEmpty());
    // An empty list is still written as an array; the member is not left out.
    EXPECT_EQ(m_transport->Sent()[1], R"({"request":"get.renditions","document":"d","renditions":[]})");
}

TEST_F(ConnectorTest, DocumentRequestsNameTheDocument) {
    Connector connector(m_transport);
    m_transport->Reply(Success);
    // The replies hold the bare minimum the reader is given here: one marked value to find again
    // and an empty array.
    m_transport->Reply(R"({"document":{"version":"1","artboards":[]}})");
    m_transport->Reply(R"({"interactions":{"homeArtboardId":"a","triggers":[]}})");
    EXPECT_EQ(WaitFor(connector.GetDocument("doc")).Document.Version, "1");
    EXPECT_EQ(WaitFor(connector.GetInteractions("doc")).Interactions.HomeArtboardId, "a");
    EXPECT_THAT(m_transport->Sent(),
                ElementsAre(HandshakeV1, R"({"request":"get.document","document":"doc"})",
                            R"({"request":"get.interactions","document":"doc"})"));
}

bool IsVersion2(const std::shared_ptr<IConnector> &connector) {
    // Also false for a null pointer, so a test that expects version 1 from a first creation checks
    // for null separately.
    return std::dynamic_pointer_cast<v2::Connector>(connector) != nullptr;
}

// One reply is queued for three creations. The factory does the handshake itself before handing
// the connector out, and later calls return the same object without sending anything.
TEST_F(ConnectorTest, FactoryTriesVersion2AndCachesIt) {
    ConnectorFactory factory(m_transport);
    m_transport->Reply(Success);
    const auto first = WaitFor(factory.Create());
    const auto second = WaitFor(factory.Create());
    EXPECT_TRUE(IsVersion2(first));
    EXPECT_EQ(first, second);
    EXPECT_EQ(WaitFor(factory.Create()), first) << "handing out the cached connector keeps it cached";
    EXPECT_THAT(m_transport->Sent(), ElementsAre(HandshakeV2));
}

TEST_F(ConnectorTest, FactoryFallsBackToVersion1OnTooNewAndKeepsIt) {
    ConnectorFactory factory(m_transport);
    // The code is in upper case on purpose of the comparison: it must match api.too_new whatever
    // its case. This is the answer that makes the factory go on to version 1.
    m_transport->Reply(R"({"error":"API.TOO_NEW"})");
    m_transport->Reply(Success);
    const auto first = WaitFor(factory.Create());
    EXPECT_NE(first, nullptr);
    EXPECT_FALSE(IsVersion2(first));
    EXPECT_EQ(WaitFor(factory.Create()), first);
    EXPECT_THAT(m_transport->Sent(), ElementsAre(HandshakeV2, HandshakeV1));
}

// A failed creation caches nothing: the next one runs the sequence again, so a plug-in that
// speaks version 1 only, met after the first attempt failed, is still reached.
TEST_F(ConnectorTest, AfterAFailedCreationTheNextOneStartsAgainWithVersion2) {
    struct Case {
        const char *name;
        std::vector<QString> failing;
    };
    // The first two cases fail at version 2 with something other than api.too_new, so version 1 is
    // not tried and one message goes out. The third falls back first and fails there, after two
    // messages.
    const Case cases[] = {
        {"version 2 refused", {R"({"success":false})"}},
        {"version 2 io failure", {R"({"error":"io.failed"})"}},
        {"version 1 after fallback refused", {TooNew, R"({"error":"io.failed"})"}},
    };
    for (const auto &c : cases) {
        auto transport = std::make_shared<test::FakeTransport>();
        ConnectorFactory factory(transport);
        for (const auto &reply : c.failing) {
            transport->Reply(reply);
        }
        EXPECT_ANY_THROW(WaitFor(factory.Create())) << c.name;
        // Too new and then success lead the second attempt through both versions, which proves
        // that it began with version 2 again.
        transport->Reply(TooNew);
        transport->Reply(Success);
        const auto connector = WaitFor(factory.Create());
        EXPECT_FALSE(IsVersion2(connector)) << c.name;
        EXPECT_EQ(WaitFor(factory.Create()), connector) << c.name << ": a connector that handshook stays";
        // Skips the messages of the failed attempt, one for each failing reply. In the third case
        // that is two, leaving the two handshakes of the second attempt out of four.
        const QStringList sent = transport->Sent().mid(static_cast<qsizetype>(c.failing.size()));
        EXPECT_THAT(sent, ElementsAre(HandshakeV2, HandshakeV1)) << c.name;
    }
}

// A failure of the transport reaches the caller with its own type and causes no fallback. The next
// creation sends the version 2 handshake again, and the list then goes out without another one,
// because the factory's handshake already counts for the connector.
TEST_F(ConnectorTest, AFailedTransportBeforeTheFirstHandshakeIsRecoveredByTheNextCreation) {
    ConnectorFactory factory(m_transport);
    m_transport->Fail(ApplicationClosedException());
    EXPECT_THROW(WaitFor(factory.Create()), ApplicationClosedException);
    m_transport->Reply(Success);
    m_transport->Reply(Documents);
    const auto connector = WaitFor(factory.Create());
    EXPECT_TRUE(IsVersion2(connector));
    EXPECT_EQ(WaitFor(connector->ListDocuments()).ActiveDocument, "d");
    EXPECT_THAT(m_transport->Sent(), ElementsAre(HandshakeV2, HandshakeV2, List));
}

TEST_F(ConnectorTest, OverlappingCreationsShareTheOneInFlight) {
    struct Case {
        const char *name;
        std::vector<QString> replies;
        bool version2;
    };
    const Case cases[] = {
        {"version 2 accepted", {Success}, true},
        {"fallback to version 1", {TooNew, Success}, false},
    };
    for (const auto &c : cases) {
        auto transport = std::make_shared<test::FakeTransport>();
        ConnectorFactory factory(transport);
        for (const auto &reply : c.replies) {
            transport->Reply(reply);
        }
        // Holding the answers keeps the first creation unfinished while the other two are called.
        // Without it the first might be done and cached by then, and the test would show caching
        // instead of sharing.
        transport->Hold();
        auto first = factory.Create();
        auto second = factory.Create();
        auto third = factory.Create();
        transport->Release();
        const auto connector = WaitFor(std::move(first));
        EXPECT_EQ(IsVersion2(connector), c.version2) << c.name;
        EXPECT_EQ(WaitFor(std::move(second)), connector) << c.name;
        EXPECT_EQ(WaitFor(std::move(third)), connector) << c.name;
        // As many messages as replies: one handshake when version 2 is accepted, two with the
        // fallback. Separate creations would have sent more.
        EXPECT_EQ(transport->Sent().size(), static_cast<qsizetype>(c.replies.size())) << c.name;
    }
}

TEST_F(ConnectorTest, OverlappingCreationsShareAFailure) {
    ConnectorFactory factory(m_transport);
    m_transport->Reply(TooNew);
    m_transport->Reply(R"({"error":"io.failed"})");
    m_transport->Hold();
    auto first = factory.Create();
    auto second = factory.Create();
    m_transport->Release();
    // Both tasks must be waited for, as the shared failure is delivered to each caller and not
    // just to the one that started the creation.
    EXPECT_THROW(WaitFor(std::move(first)), IOFailedException);
    EXPECT_THROW(WaitFor(std::move(second)), IOFailedException);
    // Once the failed creation is over, the next one starts afresh.
    m_transport->Reply(Success);
    EXPECT_TRUE(IsVersion2(WaitFor(factory.Create())));
    // Two handshakes belong to the failed creation and the third to the new one.
    EXPECT_EQ(m_transport->Sent().size(), 3);
}

// A second user of the factory; a coroutine lambda would outlive its captures.
QCoro::Task<> CreateAndList(ConnectorFactory &factory, bool &listed) {
    // Both arguments are references held across the suspensions, so the caller must keep them
    // alive until the task has finished.
    auto connector = co_await factory.Create();
    co_await connector->ListDocuments();
    listed = true;
}

TEST_F(ConnectorTest, WaiterSeesTheConnectorOnlyAfterItsHandshake) {
    ConnectorFactory factory(m_transport);
    m_transport->Reply(Success);
    m_transport->Reply(Documents);
    m_transport->Hold();
    auto creator = factory.Create();
    bool listed = false;
    auto waiter = CreateAndList(factory, listed);
    // The tasks start running when called, so both have reached their first wait by now. The
    // creator's handshake is out, and the waiter is held inside Create.
    EXPECT_FALSE(listed);
    EXPECT_THAT(m_transport->Sent(), ElementsAre(HandshakeV2))
        << "nothing goes out before the handshake's answer";
    m_transport->Release();
    WaitFor(std::move(creator));
    WaitFor(std::move(waiter));
    EXPECT_TRUE(listed);
    // One handshake for two users, and the list after it: the waiter received a connector that was
    // ready for requests.
    EXPECT_THAT(m_transport->Sent(), ElementsAre(HandshakeV2, List));
}

} // namespace
} // namespace brivan::xd
