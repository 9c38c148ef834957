#include "appservice/AppServiceClient.h"
#include "appservice/AppServiceConnection.h"
#include "appservice/AppServiceHost.h"
#include "core/IOException.h"

#include "TestWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <grp.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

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
        options.limits.requestTimeout = 400ms;
        options.limits.idleTimeout = 300ms;
        options.handshakeTimeout = 300ms;
        return options;
    }

    std::shared_ptr<AppServiceConnection> Connect(const QString &token) {
        return WaitFor(ConnectToAppService(m_host.ChannelName(), token, 2s, Options().limits));
    }

    // Connects with a fresh token and waits until the host has handed the connection over.
    std::shared_ptr<AppServiceConnection> ConnectAccepted() {
        const size_t before = m_activated.size();
        m_token = m_host.IssueToken();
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

    // A raw peer that presented a fresh token, and the connection the host handed over for it
    // (none when it handed none over in time).
    std::pair<std::unique_ptr<QLocalSocket>, std::shared_ptr<AppServiceConnection>> AcceptedRawPeer() {
        const size_t before = m_activated.size();
        auto peer = RawPeer();
        peer->write(Frame(EncodeHandshake(m_host.IssueToken())));
        const bool accepted = WaitUntil([&] { return m_activated.size() == before + 1; }, 2s);
        return {std::move(peer), accepted ? m_activated.back() : nullptr};
    }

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

// An empty token must never pass for "no token": not before one is issued, not after revocation.
TEST(AppServiceHostTest, NoTokenIsAcceptedWhenNoneIsIssuedOrItWasRevoked) {
    AppServiceHost host;
    int activations = 0;
    QObject::connect(&host, &AppServiceHost::Activated, [&] { ++activations; });
    const auto refused = [&](const QString &token) {
        auto client = WaitFor(ConnectToAppService(host.ChannelName(), token, 2s));
        return WaitUntil([&] { return !client->IsOpen(); }, 7s);
    };
    EXPECT_TRUE(refused("")) << "empty token before any was issued";
    const QString revoked = host.IssueToken();
    host.RevokeToken();
    EXPECT_TRUE(refused(revoked)) << "revoked token";
    EXPECT_TRUE(refused("")) << "empty token after revocation";
    EXPECT_EQ(activations, 0);
}

// The token reaches the companion through its environment, which any process of this user can
// read: whoever replays it must not take the channel over from the companion that holds it.
TEST_F(AppServiceTest, ATokenIsGoodForOneConnectionAndNoPeerReplacesAnOpenOne) {
    auto first = ConnectAccepted();
    first->SetRequestHandler(Echo);
    const QString used = m_token;

    struct Case {
        const char *name;
        std::function<QString()> token;
    };
    const std::vector<Case> cases{
        {"stranger", [] { return QStringLiteral("not-the-token"); }},
        {"replay of the companion's token", [&] { return used; }},
        {"fresh token while the connection is open", [&] { return m_host.IssueToken(); }},
    };
    for (const Case &c : cases) {
        auto other = Connect(c.token());
        EXPECT_TRUE(WaitUntil([&] { return !other->IsOpen(); }, 3s)) << c.name;
        ASSERT_EQ(m_activated.size(), 1u) << c.name;
        EXPECT_EQ(m_host.Connection(), m_activated[0]) << c.name;
        EXPECT_EQ(WaitFor(m_activated[0]->SendMessage({{"k", "v"}}), 2s).Status,
                  AppServiceResponseStatus::Success)
            << c.name;
    }

    // Once the companion has gone, the next one is accepted with the token made for it.
    first.reset();
    ASSERT_TRUE(WaitUntil([&] { return !m_activated[0]->IsOpen(); }, 2s));
    auto second = ConnectAccepted();
    ASSERT_EQ(m_activated.size(), 2u);
    second->SetRequestHandler(Echo);
    EXPECT_EQ(WaitFor(m_activated[1]->SendMessage({}), 2s).Status, AppServiceResponseStatus::Success);
}

// Silent peers fill the places of those that have not shown a token; a newcomer makes room by
// dropping the one that has waited longest, so the companion cannot be locked out.
TEST(AppServiceHostTest, AFullPendingSetDropsItsLongestWaitingPeer) {
    AppServiceHost::Options options;
    options.handshakeTimeout = 20s;
    options.maxPendingPeers = 3;
    AppServiceHost host(options);
    std::vector<std::shared_ptr<AppServiceConnection>> activated;
    QObject::connect(&host, &AppServiceHost::Activated,
                     [&](std::shared_ptr<AppServiceConnection> c) { activated.push_back(std::move(c)); });
    const auto open = [](const std::unique_ptr<QLocalSocket> &peer) {
        return peer->state() == QLocalSocket::ConnectedState;
    };
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < 4; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(host.ChannelName());
        ASSERT_TRUE(silent.back()->waitForConnected(2000));
    }
    EXPECT_TRUE(WaitUntil([&] { return !open(silent[0]); }, 3s)) << "the longest waiting peer stays";
    auto companion = WaitFor(ConnectToAppService(host.ChannelName(), host.IssueToken(), 2s));
    ASSERT_TRUE(WaitUntil([&] { return activated.size() == 1; }, 3s)) << "the companion was locked out";
    EXPECT_TRUE(WaitUntil([&] { return !open(silent[1]); }, 3s)) << "the next longest waiting peer stays";
    EXPECT_TRUE(open(silent[2]) && open(silent[3])) << "more peers were dropped than made room";
}

TEST(AppServiceHostTest, APendingPeerDoesNotOutliveItsHostsState) {
    auto silent = std::make_unique<QLocalSocket>();
    std::shared_ptr<AppServiceConnection> companion;
    {
        AppServiceHost host;
        bool activated = false;
        QObject::connect(&host, &AppServiceHost::Activated, [&] { activated = true; });
        silent->connectToServer(host.ChannelName());
        ASSERT_TRUE(silent->waitForConnected(2000));
        // The host takes its peers in order: once the later one is handed over, the silent one
        // is waiting for its token.
        companion = WaitFor(ConnectToAppService(host.ChannelName(), host.IssueToken(), 2s));
        ASSERT_TRUE(WaitUntil([&] { return activated; }, 3s));
    }
    EXPECT_TRUE(WaitUntil([&] { return silent->state() == QLocalSocket::UnconnectedState; }, 3s));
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

// A request whose frame body comes to this many bytes, with request id `id`.
ValueSet RequestOfSize(std::uint64_t id, qint64 bytes) {
    const qint64 frame = EncodeRequest(id, {{"big", ""}}).size();
    return {{"big", QString(bytes - frame, 'x')}};
}

TEST_F(AppServiceTest, AFrameMayBeExactlyAsLargeAsTheBoundAndNoLarger) {
    const qint64 bound = Options().limits.maxFrameBytes;
    auto client = ConnectAccepted();
    auto host = m_activated.front();
    client->SetRequestHandler([](ValueSet) -> QCoro::Task<ValueSet> { co_return ValueSet{{"ok", "yes"}}; });
    struct Case {
        const char *name;
        qint64 bytes;
        AppServiceResponseStatus status;
    };
    const std::vector<Case> cases{
        {"as large as the bound", bound, AppServiceResponseStatus::Success},
        {"one byte over the bound", bound + 1, AppServiceResponseStatus::MessageSizeTooLarge},
    };
    std::uint64_t id = 1;
    for (const Case &c : cases) {
        // Only a frame that goes out takes a request id.
        AppServiceResponse response = WaitFor(host->SendMessage(RequestOfSize(id, c.bytes)), 2s);
        id += c.status == AppServiceResponseStatus::Success ? 1 : 0;
        EXPECT_EQ(response.Status, c.status) << c.name;
        EXPECT_TRUE(host->IsOpen()) << c.name;
    }
    EXPECT_EQ(WaitFor(host->SendMessage({}), 2s).Status, AppServiceResponseStatus::Success);
}

TEST_F(AppServiceTest, AnAnswerLargerThanAFrameIsNotSentButAnsweredAsTooLarge) {
    auto client = ConnectAccepted();
    auto host = m_activated.front();
    client->SetRequestHandler([](ValueSet request) -> QCoro::Task<ValueSet> {
        co_return ValueSet{{"big", QString(request.value("size").toInt(), 'x')}};
    });
    AppServiceResponse response = WaitFor(host->SendMessage({{"size", QString::number(70 * 1024)}}), 2s);
    EXPECT_EQ(response.Status, AppServiceResponseStatus::MessageSizeTooLarge);
    EXPECT_TRUE(response.Message.isEmpty());
    EXPECT_TRUE(host->IsOpen());
    EXPECT_EQ(WaitFor(host->SendMessage({{"size", "3"}}), 2s).Message.value("big"), "xxx");
}

// A companion that stopped (or is merely slow) must not keep a request waiting for ever; its late
// answer is no fault of the format.
TEST_F(AppServiceTest, ARequestWithoutAnAnswerTimesOutAndItsLateAnswerIsDropped) {
    auto client = ConnectAccepted();
    auto host = m_activated.front();
    auto release = std::make_shared<Completion<bool>>();
    client->SetRequestHandler([release](ValueSet request) -> QCoro::Task<ValueSet> {
        if (request.value("n") == "slow") {
            co_await release->Wait();
        }
        co_return request;
    });
    AppServiceResponse response = WaitFor(host->SendMessage({{"n", "slow"}}), 2s);
    EXPECT_EQ(response.Status, AppServiceResponseStatus::TimedOut);
    // The late answer goes out before the answer to the next request, on the same stream.
    release->Complete(true);
    EXPECT_EQ(WaitFor(host->SendMessage({{"n", "quick"}}), 2s).Message.value("n"), "quick");
    EXPECT_TRUE(host->IsOpen());
    EXPECT_TRUE(client->IsOpen());
}

// A peer that begins a frame and stops sends nothing that could ever be read: the connection is
// closed after the idle limit, and so are the requests waiting on it.
TEST_F(AppServiceTest, AFrameLeftUnfinishedClosesTheConnectionAfterTheIdleLimit) {
    const QByteArray request = Frame(EncodeRequest(1, {{"a", "1"}}));
    struct Case {
        const char *name;
        QByteArray sent;
    };
    const std::vector<Case> cases{
        {"inside the length", request.left(2)},
        {"inside the body", request.left(request.size() - 1)},
    };
    for (const Case &c : cases) {
        auto [peer, host] = AcceptedRawPeer();
        ASSERT_NE(host, nullptr) << c.name;
        auto pending = host->SendMessage({});
        peer->write(c.sent);
        EXPECT_EQ(WaitFor(std::move(pending), 3s).Status, AppServiceResponseStatus::Failure) << c.name;
        EXPECT_FALSE(host->IsOpen()) << c.name;
        EXPECT_NE(host->Failure().find("part of a frame"), std::string::npos)
            << c.name << ": " << host->Failure();
    }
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
        auto [peer, host] = AcceptedRawPeer();
        ASSERT_NE(host, nullptr) << c.name;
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

TEST(AppServiceHostTest, ItsFolderGoesWithIt) {
    QString folder;
    {
        AppServiceHost host;
        folder = QFileInfo(host.ChannelName()).absolutePath();
        ASSERT_TRUE(QFileInfo(host.ChannelName()).exists());
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// A process of this user swaps the folder's name for a link to another folder: the clean-up must
// remove what the host made and nothing that the name now leads to.
TEST(AppServiceHostTest, ItsCleanUpLeavesAFolderSwappedInAlone) {
    QTemporaryDir victim;
    for (const char *name : {"keep.txt", "channel"}) {
        QFile file(victim.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    QString folder;
    QString moved;
    {
        AppServiceHost host;
        folder = QFileInfo(host.ChannelName()).absolutePath();
        moved = folder + "-moved";
        ASSERT_EQ(::rename(QFile::encodeName(folder).constData(), QFile::encodeName(moved).constData()), 0);
        ASSERT_TRUE(QFile::link(victim.path(), folder));
    }
    EXPECT_EQ(QDir(victim.path()).entryList(QDir::Files, QDir::Name), (QStringList{"channel", "keep.txt"}));
    EXPECT_TRUE(QFileInfo(folder).isSymLink()) << "the link was not the host's to remove";
    EXPECT_FALSE(QFileInfo::exists(moved + "/channel")) << "the socket the host made is left behind";
    QFile::remove(folder);
    QDir(moved).removeRecursively();
}

// Another user: only a privileged run can be one. The child does nothing but system calls, as a
// child forked from a threaded process must.
constexpr uid_t Nobody = 65534;

pid_t ForkAs(uid_t uid, const std::function<int()> &body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int code =
            ::setgroups(0, nullptr) == 0 && ::setresgid(uid, uid, uid) == 0 && ::setresuid(uid, uid, uid) == 0
                ? body()
                : 100;
        ::_exit(code);
    }
    return pid;
}

// The child's exit code, or none when it did not end in time (it is then killed).
std::optional<int> ExitCodeOf(pid_t pid, std::chrono::milliseconds deadline = 5s) {
    int status = 0;
    const bool ended = WaitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, deadline);
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return std::nullopt;
    }
    return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
}

sockaddr_un AddressOf(const QString &path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(),
                std::min<size_t>(native.size(), sizeof address.sun_path - 1));
    return address;
}

TEST(AppServiceHostTest, APeerOfAnotherUserIsRefusedEvenWithTheToken) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only a privileged run can connect as another user";
    }
    // Opened up for the test, so that nothing but the peer check stands in the other user's way.
    QTemporaryDir runtime;
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0711), 0);
    const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    AppServiceHost host;
    if (previous.isNull()) {
        qunsetenv("XDG_RUNTIME_DIR");
    } else {
        qputenv("XDG_RUNTIME_DIR", previous);
    }
    int activations = 0;
    QObject::connect(&host, &AppServiceHost::Activated, [&] { ++activations; });
    const QString folder = QFileInfo(host.ChannelName()).absolutePath();
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0711), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(host.ChannelName()).constData(), 0777), 0);
    const QByteArray handshake = EncodeFrame(EncodeHandshake(host.IssueToken()));
    const sockaddr_un address = AddressOf(host.ChannelName());

    // Exits 0 once the host closes the connection, 1 when it could not even connect.
    const pid_t child = ForkAs(Nobody, [&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
            ::write(fd, handshake.constData(), handshake.size()) != handshake.size()) {
            return 1;
        }
        char byte = 0;
        while (::read(fd, &byte, 1) > 0) {
        }
        return 0;
    });
    EXPECT_EQ(ExitCodeOf(child), 0) << "the host kept the other user's connection open";
    EXPECT_EQ(activations, 0);
}

TEST(AppServiceHostTest, AChannelOfAnotherUserIsRefusedByTheCompanion) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only a privileged run can listen as another user";
    }
    QTemporaryDir folder;
    ASSERT_EQ(::chown(QFile::encodeName(folder.path()).constData(), Nobody, Nobody), 0);
    const QString channel = folder.filePath("channel");
    const sockaddr_un address = AddressOf(channel);
    const pid_t child = ForkAs(Nobody, [&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(fd, 1) != 0) {
            return 1;
        }
        const int peer = ::accept(fd, nullptr, nullptr);
        char byte = 0;
        while (::read(peer, &byte, 1) > 0) {
        }
        return 0;
    });
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(channel); }, 5s));
    try {
        WaitFor(ConnectToAppService(channel, "token", 2s));
        ADD_FAILURE() << "connected to another user's channel";
    } catch (const IOException &error) {
        EXPECT_STREQ(error.what(), "The application-service channel belongs to another user");
    }
    ::kill(child, SIGKILL);
    ExitCodeOf(child);
}

TEST_F(AppServiceTest, AnUnreachableChannelFailsTheConnectAttempt) {
    EXPECT_THROW(WaitFor(ConnectToAppService(m_host.ChannelName() + "-missing", m_token, 1s)), IOException);
}

} // namespace
} // namespace brivan::platform
