/*
 * Runs ApiConnector against a bare TCP listener on the loopback interface, so that the test
 * decides when bytes are read and which raw HTTP reply is written. The tests that use the listener
 * start an operation, wait until request bytes have arrived, and only then cancel it, destroy the
 * connector or answer. The last test has no listener and tells refused addresses from used ones by
 * the type of exception that comes out.
 */
#include "support/StaticAuthProvider.h"

#include "TestWait.h"
#include "api/ApiConnector.h"
#include "core/OperationCanceledException.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <stop_token>

namespace brivan::client {
namespace {

using brivan::test::WaitFor;
using brivan::test::WaitUntil;

// A peer that takes connections and does only what the test tells it: nothing is read unless asked.
class SilentPeer {
public:
    SilentPeer() {
        // Port 0 lets the system pick a free port, which BaseUrl reads back, so peers do not
        // collide.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // With this buffer full Qt stops reading from the system's socket, and the sender
                // is held back once the system's own buffers are full too.
                socket->setReadBufferSize(64 * 1024); // the client soon stalls mid-body
                m_sockets.push_back(socket);
            }
        });
    }

    QString BaseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    // Null until a client has connected, so the wait conditions check it before they ask for
    // bytes.
    QTcpSocket *First() const { return m_sockets.empty() ? nullptr : m_sockets.front(); }

private:
    QTcpServer m_server;
    // The sockets are children of m_server, which deletes them; these pointers own nothing.
    std::vector<QTcpSocket *> m_sockets;
};

// A connector with a fixed bearer token, so that operations can be called without signing in
// first.
std::unique_ptr<ApiConnector> Connector(const QString &baseUrl) {
    auto api = std::make_unique<ApiConnector>(ApiClientSettings{baseUrl, {"id", "secret"}});
    api->SetAuthProvider(test::StaticAuthProvider::Bearer(QStringLiteral("t0ken")));
    return api;
}

TEST(ApiConnectorTest, AStopWhileTheArchiveIsStillBeingSentAbortsTheSend) {
    SilentPeer peer;
    const auto api = Connector(peer.BaseUrl());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bundle.zip"));
    QFile archive(path);
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
    // 48 MiB is far more than the peer's 64 KiB buffer takes in, so the send is still under way
    // when the stop comes.
    archive.write(QByteArray(48 * 1024 * 1024, 'x'));
    archive.close();

    std::stop_source stop;
    auto upload = api->UploadBundle({"n", "ios", "@2x", "p", "a", "A", "xd", {}}, path, stop.get_token());
    // The stop must hit a request that is already being sent, not one that has yet to start.
    ASSERT_TRUE(WaitUntil([&] { return peer.First() && peer.First()->bytesAvailable() > 0; }))
        << "the request began to arrive";
    stop.request_stop();
    // The peer never answers, so only the stop can end the operation within the five seconds.
    EXPECT_THROW(WaitFor(std::move(upload), std::chrono::seconds(5)), brivan::OperationCanceledException);
}

TEST(ApiConnectorTest, ARequestInFlightOutlivesItsConnector) {
    SilentPeer peer;
    auto api = Connector(peer.BaseUrl());
    auto account = api->CurrentAccount();
    ASSERT_TRUE(WaitUntil([&] { return peer.First() && peer.First()->bytesAvailable() > 0; }));
    // The operation is suspended here, waiting for its reply. It must hold for itself whatever it
    // needs to finish, because the connector is gone before the reply is written.
    api.reset();
    const QByteArray body = R"({"code":"ok","status":200,"data":{"id":"u1"}})";
    // The length counts the body's bytes, so the client knows that the reply is complete although
    // the connection stays open.
    peer.First()->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\n\r\n" + body);
    EXPECT_EQ(WaitFor(std::move(account)).RequireData().Id, "u1");
}

// Answers the request that reached the peer with a success reply carrying the body, and tells
// whether the operation read data from it.
template <typename T>
bool ReadsData(QCoro::Task<DataResponse<T>> operation, SilentPeer &peer, const QByteArray &body) {
    if (!WaitUntil([&] { return peer.First() && peer.First()->bytesAvailable() > 0; })) {
        ADD_FAILURE() << "the request did not arrive";
        return false;
    }
    peer.First()->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\n\r\n" + body);
    // An unreadable body is expected to give a reply without Data; an exception here would fail
    // the test instead of counting as unread.
    return WaitFor(std::move(operation)).Data.has_value();
}

TEST(ApiConnectorTest, AReplyNestedTooDeeplyIsUnreadableRatherThanFatal) {
    // A record is read level by level (a layer holds layers) and an untyped value is copied so: a
    // reply of some hundred kilobytes nested deep enough would use up the stack.
    const auto layers = [](int depth) {
        // Each step adds two levels of nesting, an object and its array, to the four of the
        // surrounding reply: layers(100) is 204 levels deep, and layers(20000) is 40004.
        QByteArray open, close;
        for (int i = 0; i < depth; ++i) {
            open += R"({"name":"l","layers":[)";
            close += "]}";
        }
        return R"({"code":"ok","status":200,"data":{"id":"d","data":{"layers":[)" + open + close + "]}}}";
    };
    // The same text serves twice: as an untyped settings value it nests 100000 arrays, while
    // inside the quoted id it is plain text and the reply is two objects deep. A check that merely
    // counted brackets would refuse both.
    const QByteArray deepArrays = QByteArray(100000, '[') + QByteArray(100000, ']');
    const QByteArray deepSettings =
        R"({"code":"ok","status":200,"data":{"id":"u","accesses":[{"company":{"settings":)" + deepArrays +
        "}}]}}";
    const struct {
        const char *name;
        bool design; // read as a design, else as the account
        QByteArray body;
        bool readable;
    } cases[] = {
        {"nested layers", true, layers(20000), false},
        {"an untyped value nested deep", false, deepSettings, false},
        {"layers nested as deep as real documents", true, layers(100), true},
        {"brackets inside texts do not count", false,
         R"({"code":"ok","status":200,"data":{"id":")" + deepArrays + R"("}})", true},
    };
    // Each case gets its own peer, because First gives the oldest connection and would answer the
    // wrong request if one peer served them all.
    for (const auto &c : cases) {
        SilentPeer peer;
        const auto api = Connector(peer.BaseUrl());
        const bool read = c.design ? ReadsData(api->GetDesign(QStringLiteral("d")), peer, c.body)
                                   : ReadsData(api->CurrentAccount(), peer, c.body);
        EXPECT_EQ(read, c.readable) << c.name;
    }
}

// Nothing listens at the allowed addresses, so every attempt must throw, and the type tells how
// far it got. A BrivanApplicationException stands for a refusal before sending; another standard
// exception stands for a connection that was tried and failed. ApiErrorException is also a
// BrivanApplicationException, so it has to be caught first, or an answer from a server would pass
// for a refusal.
TEST(ApiConnectorTest, SecretsGoOnlyOverTlsOrToThisMachine) {
    const struct {
        const char *base;
        bool refused;
    } cases[] = {{"http://cloud.example", true},
                 {"http://10.0.0.1:8080", true},
                 {"ftp://cloud.example", true},
                 {"not an address", true},
                 {"", true},
                 {"http://127.0.0.1:9", false},
                 {"http://[::1]:9", false},
                 {"http://localhost:9", false}};
    for (const auto &c : cases) {
        const auto api = Connector(QString::fromLatin1(c.base));
        try {
            WaitFor(api->Authorize(QStringLiteral("a@b"), QStringLiteral("pw")), std::chrono::seconds(10));
            ADD_FAILURE() << c.base << ": nothing listens there";
        } catch (const ApiErrorException &e) {
            ADD_FAILURE() << c.base << ": " << e.what();
        } catch (const BrivanApplicationException &e) {
            EXPECT_TRUE(c.refused) << c.base << ": " << e.what();
        } catch (const std::exception &e) {
            EXPECT_FALSE(c.refused) << c.base << ": " << e.what() << " (it was sent)";
        }
    }
}

} // namespace
} // namespace brivan::client
