/*
 * Runs a FrameChannel over loopback TCP against a scripted peer and checks framing, time-outs,
 * queueing and recovery. A frame is an eight-byte length, highest byte first, followed by that
 * many bytes of body. Each test gives the peer a handler through OnRequest, which receives the
 * body of a request and decides what bytes go back and when. The channel keeps its connection from
 * one exchange to the next and opens a new one after a failure, so many tests also count
 * connections.
 */
#include "FramePeer.h"

#include "TestWait.h"
#include "core/IOException.h"
#include "core/TimeoutException.h"
#include "socket/FrameChannel.h"
#include "socket/SocketException.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace brivan::xd {
namespace {

using brivan::test::WaitFor;
using brivan::test::WaitUntil;
using test::Echo;
using test::FramePeer;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

// Runs the exchange and returns the message of the input/output error it must end with.
std::string IOErrorOf(FrameChannel &channel, const QString &message) {
    // An unexpected success is turned into text as well, so the caller's check on the message
    // fails and shows the reply that came.
    try {
        const QString reply = WaitFor(channel.Exchange(message), 5s);
        return "no error, the reply was " + reply.toStdString();
    } catch (const IOException &error) {
        return error.what();
    }
}

// After a failure the socket is gone and the next exchange works on a new connection.
void ExpectRecovery(FrameChannel &channel, FramePeer &peer, const std::string &name) {
    EXPECT_FALSE(channel.IsConnected()) << name;
    // Read before the next exchange, so that exactly one new connection is demanded: neither the
    // old socket used again nor several attempts. The peer's failing handler is replaced by Echo,
    // and a loop over cases has to set its own again.
    const int connections = peer.Connections();
    peer.OnRequest(Echo);
    EXPECT_EQ(WaitFor(channel.Exchange("again"), 5s), "echo:again") << name;
    EXPECT_EQ(peer.Connections(), connections + 1) << name;
}

TEST(FrameChannelTest, SendsTheListRequestAsThirtyThreeBytesAfterItsPrefix) {
    FramePeer peer;
    peer.OnRequest(Echo);
    FrameChannel channel("127.0.0.1", peer.Port());
    // Constructing the channel does not connect; the first exchange does.
    EXPECT_FALSE(channel.IsConnected());

    const QString reply = WaitFor(channel.Exchange(R"({"request":"list.open_documents"})"));

    // Hexadecimal 21 is 33, the length of the JSON text in bytes. Comparing in hex keeps the zero
    // bytes of the prefix readable when the test fails.
    EXPECT_EQ(peer.Received().toHex(),
              "0000000000000021" + QByteArray(R"({"request":"list.open_documents"})").toHex());
    EXPECT_EQ(reply, R"(echo:{"request":"list.open_documents"})");
    EXPECT_TRUE(channel.IsConnected());
}

TEST(FrameChannelTest, SendsALargeRequestWhole) {
    // 3,145,728 characters are more than a socket is likely to take in one go. The peer replies
    // with the size it received, and the content is compared afterwards.
    const QString request(3 * 1024 * 1024, QChar('r'));
    FramePeer peer;
    peer.OnRequest([](FramePeer &, QTcpSocket *connection, const QByteArray &body) {
        connection->write(FramePeer::Frame(QByteArray::number(body.size())));
    });
    FrameChannel channel("127.0.0.1", peer.Port(), FrameLimits{.idleTimeout = 1s});

    EXPECT_EQ(WaitFor(channel.Exchange(request)), QString::number(request.size()));
    EXPECT_EQ(peer.Requests().at(0), request.toLatin1());
}

TEST(FrameChannelTest, ReadsA256ByteReplyThatArrivesInPieces) {
    // 256 is hexadecimal 100, so the lowest byte of the length is zero. A reader that used only
    // that byte, or took the bytes in reverse order, would get the length wrong.
    const QByteArray body = QByteArray(256, 'b');
    FramePeer peer;
    peer.OnRequest([&](FramePeer &, QTcpSocket *connection, const QByteArray &) {
        const QByteArray frame = FramePeer::Frame(body);
        ASSERT_EQ(frame.left(8).toHex(), "0000000000000100");
        // The 264-byte frame is cut at 3, 8, 108 and 109: inside the prefix, exactly at its end,
        // and around a single byte of the body.
        FramePeer::WritePieces(connection, {frame.left(3), frame.mid(3, 5), frame.mid(8, 100),
                                            frame.mid(108, 1), frame.mid(109)});
    });
    FrameChannel channel("127.0.0.1", peer.Port());

    EXPECT_EQ(WaitFor(channel.Exchange("{}")), QString::fromLatin1(body));
}

TEST(FrameChannelTest, ReadsAReplyWhosePrefixIsSplitAtEveryOffset) {
    FramePeer peer;
    int offset = 0;
    // The handler is set once and captures offset by reference, so each request is answered with
    // the cut of the current round.
    peer.OnRequest([&](FramePeer &, QTcpSocket *connection, const QByteArray &request) {
        const QByteArray frame = FramePeer::Frame("reply to " + request);
        FramePeer::WritePieces(connection, {frame.left(offset), frame.mid(offset)});
    });
    FrameChannel channel("127.0.0.1", peer.Port());
    // Offsets 1 to 7 are the cuts that fall inside the eight-byte prefix.
    for (offset = 1; offset < 8; ++offset) {
        const QString request = QString::number(offset);
        EXPECT_EQ(WaitFor(channel.Exchange(request), 5s), "reply to " + request) << "cut after " << offset;
    }
    EXPECT_EQ(peer.Connections(), 1);
}

TEST(FrameChannelTest, KeepsNonAsciiTextIntactBothWays) {
    // The text holds characters of two, three and four bytes in UTF-8, and the last one takes two
    // UTF-16 units in a QString, so a length counted in characters would not match the bytes.
    const QString text = QString::fromUtf8("Gr\u00fc\u00dfe \u65e5\u672c \U0001F600");
    FramePeer peer;
    peer.OnRequest([&](FramePeer &, QTcpSocket *connection, const QByteArray &) {
        connection->write(FramePeer::Frame(text.toUtf8()));
    });
    FrameChannel channel("127.0.0.1", peer.Port());

    const QString reply = WaitFor(channel.Exchange(R"({"document":")" + text + R"("})"));

    EXPECT_EQ(reply, text);
    const QByteArray sent = R"({"document":"Gr\u00fc\u00dfe \u65e5\u672c \ud83d\ude00"})";
    EXPECT_EQ(peer.Received(), FramePeer::Frame(sent));
}

TEST(FrameChannelTest, RefusesInvalidReplyLengths) {
    struct Case {
        const char *name;
        qint64 length;
        const char *error;
    };
    const Case cases[] = {
        {"minus one", -1, "Invalid frame length -1: a length is never negative"},
        {"the smallest length", std::numeric_limits<qint64>::min(), "never negative"},
        {"one above the limit", 1025, "Invalid frame length 1025: more than the limit of 1024 bytes"},
        {"the largest length", std::numeric_limits<qint64>::max(), "more than the limit"},
    };
    FramePeer peer;
    // The small limit makes 1025 the first length that is too large.
    FrameChannel channel("127.0.0.1", peer.Port(), FrameLimits{.maxFrameBytes = 1024});
    for (const Case &c : cases) {
        // The announced body never comes: the length alone must end the exchange.
        peer.OnRequest([&](FramePeer &, QTcpSocket *connection, const QByteArray &) {
            // The three stray bytes must not be read as the start of a later reply, which is why
            // the recovery has to happen on a new connection.
            connection->write(FramePeer::Prefix(c.length) + "xyz");
        });
        EXPECT_THAT(IOErrorOf(channel, "{}"), HasSubstr(c.error)) << c.name;
        ExpectRecovery(channel, peer, c.name);
    }
}

TEST(FrameChannelTest, EndOfStreamInsideAReplyIsTheInputOutputError) {
    struct Case {
        const char *name;
        QByteArray written;
        const char *error;
    };
    // The counts in the messages are of the part that was cut off: prefix bytes out of 8, or body
    // bytes out of the announced 10 with the prefix left out. An end before the first byte has a
    // message of its own.
    const Case cases[] = {
        {"before any byte", "", "ended before the reply arrived"},
        {"after one prefix byte", FramePeer::Prefix(10).left(1),
         "inside the length prefix of the reply (1 of 8 bytes)"},
        {"after seven prefix bytes", FramePeer::Prefix(10).left(7), "(7 of 8 bytes)"},
        {"after the prefix", FramePeer::Prefix(10), "inside the reply frame (0 of 10 bytes)"},
        {"inside the body", FramePeer::Prefix(10) + "abcd", "inside the reply frame (4 of 10 bytes)"},
        {"one byte short", FramePeer::Prefix(10) + "abcdefghi", "(9 of 10 bytes)"},
    };
    FramePeer peer;
    FrameChannel channel("127.0.0.1", peer.Port());
    for (const Case &c : cases) {
        peer.OnRequest([&](FramePeer &, QTcpSocket *connection, const QByteArray &) {
            // The close is handed over as the step to run after the pieces, so the bytes come
            // ahead of the end of the stream.
            FramePeer::WritePieces(connection, {c.written}, [connection] { FramePeer::Close(connection); });
        });
        EXPECT_THAT(IOErrorOf(channel, "{}"), HasSubstr(c.error)) << c.name;
        ExpectRecovery(channel, peer, c.name);
    }
}

TEST(FrameChannelTest, ReturnsAReplyThatTheClosingPeerSentWhole) {
    FramePeer peer;
    peer.OnRequest([](FramePeer &, QTcpSocket *connection, const QByteArray &request) {
        // The reply and the end of the stream can reach the channel together. A frame that is
        // complete has to be returned even though the connection is already lost.
        connection->write(FramePeer::Frame("last " + request));
        FramePeer::Close(connection);
    });
    FrameChannel channel("127.0.0.1", peer.Port());

    EXPECT_EQ(WaitFor(channel.Exchange("words")), "last words");
}

TEST(FrameChannelTest, EndsAPeerSilentInsideItsReplyAfterTheIdleTimeout) {
    struct Case {
        const char *name;
        QByteArray written;
    };
    // Three bytes are announced and at most one is sent, while the peer leaves the connection
    // open. No end of stream comes, so it takes the idle limit to end the exchange.
    const Case cases[] = {
        {"silent inside the prefix", FramePeer::Prefix(3).left(4)},
        {"silent inside the body", FramePeer::Prefix(3) + "a"},
    };
    FramePeer peer;
    FrameChannel channel("127.0.0.1", peer.Port(), FrameLimits{.idleTimeout = 100ms});
    for (const Case &c : cases) {
        peer.OnRequest(
            [&](FramePeer &, QTcpSocket *connection, const QByteArray &) { connection->write(c.written); });
        EXPECT_THAT(IOErrorOf(channel, "{}"), HasSubstr("began a reply and then sent no byte for 100 ms"))
            << c.name;
        ExpectRecovery(channel, peer, c.name);
    }
}

// Before its reply begins a peer may think longer than the idle limit, up to the reply time-out;
// a peer that takes longer ends the exchange with an error of its own, not the input/output error
// that would make the connector ask again.
TEST(FrameChannelTest, WaitsForASlowPeerAndTimesAFrozenOneOut) {
    FramePeer peer;
    FrameChannel channel("127.0.0.1", peer.Port(), FrameLimits{.idleTimeout = 100ms, .replyTimeout = 800ms});
    peer.OnRequest([](FramePeer &, QTcpSocket *connection, const QByteArray &request) {
        // The delay of 400 ms is four times the idle limit and half the reply limit, so the
        // exchange succeeds only if the idle clock does not run before the first byte. With the
        // connection as context, the timer does not fire once the socket is destroyed.
        QTimer::singleShot(400ms, connection,
                           [connection, request] { connection->write(FramePeer::Frame("late:" + request)); });
    });
    EXPECT_EQ(WaitFor(channel.Exchange("slow"), 5s), "late:slow");

    peer.OnRequest([](FramePeer &, QTcpSocket *, const QByteArray &) {});
    try {
        WaitFor(channel.Exchange("frozen"), 5s);
        ADD_FAILURE() << "a frozen peer answered";
    } catch (const TimeoutException &error) {
        EXPECT_THAT(error.what(), HasSubstr("No reply from 127.0.0.1:"));
        EXPECT_THAT(error.what(), HasSubstr("within 800 ms"));
    }
    // Each request arrived once: the channel does not send a message again after a time-out.
    EXPECT_EQ(peer.Requests(), (std::vector<QByteArray>{"slow", "frozen"}));
    ExpectRecovery(channel, peer, "after a time-out");
}

QCoro::Task<QStringList> ExchangeAll(FrameChannel &channel, QStringList messages) {
    // A QCoro task runs at once up to its first suspension, so creating all of them before
    // awaiting any makes the exchanges overlap. The messages are taken by value to live in the
    // coroutine's frame; the channel is a reference and must outlive the task.
    std::vector<QCoro::Task<QString>> exchanges;
    for (const QString &message : messages) {
        exchanges.push_back(channel.Exchange(message));
    }
    QStringList replies;
    for (auto &exchange : exchanges) {
        replies << co_await std::move(exchange);
    }
    co_return replies;
}

TEST(FrameChannelTest, QueuesOverlappingExchangesInCallOrder) {
    FramePeer peer;
    int unanswered = 0;
    int mostUnanswered = 0;
    peer.OnRequest([&](FramePeer &, QTcpSocket *connection, const QByteArray &request) {
        // The counter rises when a request arrives and falls once its reply has been written. A
        // second request sent in between would lift the peak to 2.
        mostUnanswered = std::max(mostUnanswered, ++unanswered);
        // Answer slowly and in two pieces, so an exchange that did not wait its turn would show.
        const QByteArray frame = FramePeer::Frame("echo:" + request);
        QTimer::singleShot(10, connection, [&, connection, frame] {
            FramePeer::WritePieces(connection, {frame.left(5), frame.mid(5)}, [&] { --unanswered; });
        });
    });
    FrameChannel channel("127.0.0.1", peer.Port());

    const QStringList replies = WaitFor(ExchangeAll(channel, {"one", "two", "three", "four"}));

    EXPECT_EQ(replies, (QStringList{"echo:one", "echo:two", "echo:three", "echo:four"}));
    EXPECT_EQ(peer.Requests(), (std::vector<QByteArray>{"one", "two", "three", "four"}));
    EXPECT_EQ(mostUnanswered, 1);
    EXPECT_EQ(peer.Connections(), 1);
}

TEST(FrameChannelTest, AFailedExchangeLetsTheQueuedOnesGoOn) {
    FramePeer peer;
    peer.OnRequest([](FramePeer &self, QTcpSocket *connection, const QByteArray &request) {
        if (request == "bad") {
            connection->write(FramePeer::Prefix(-1));
        } else {
            Echo(self, connection, request);
        }
    });
    FrameChannel channel("127.0.0.1", peer.Port());

    // Both exchanges are started before either is awaited, so "good" is already waiting its turn
    // when the invalid length ends "bad".
    auto bad = channel.Exchange("bad");
    auto good = channel.Exchange("good");

    EXPECT_THROW(WaitFor(std::move(bad)), IOException);
    EXPECT_EQ(WaitFor(std::move(good)), "echo:good");
    // The failure costs the first connection, and the queued exchange opens the second by itself.
    EXPECT_EQ(peer.Connections(), 2);
}

TEST(FrameChannelTest, ReconnectsAfterThePeerDroppedTheConnection) {
    FramePeer peer;
    peer.OnRequest(Echo);
    FrameChannel channel("127.0.0.1", peer.Port());
    ASSERT_EQ(WaitFor(channel.Exchange("first")), "echo:first");

    // The peer drops the connection between two exchanges.
    peer.OnRequest(
        [](FramePeer &, QTcpSocket *connection, const QByteArray &) { FramePeer::Close(connection); });
    // Here the connection is lost while an exchange waits for its reply. That exchange fails and
    // is not repeated by the channel; only the next call connects again.
    EXPECT_THAT(IOErrorOf(channel, "second"), HasSubstr("ended before the reply arrived"));
    peer.OnRequest(Echo);
    EXPECT_EQ(WaitFor(channel.Exchange("third")), "echo:third");
    EXPECT_EQ(peer.Connections(), 2);

    // Once the loss is seen, the next exchange connects afresh without failing first.
    ASSERT_TRUE(channel.IsConnected());
    // This time the reply goes out before the close, so the exchange succeeds and the loss falls
    // between two exchanges.
    peer.OnRequest([](FramePeer &self, QTcpSocket *connection, const QByteArray &request) {
        Echo(self, connection, request);
        FramePeer::Close(connection);
    });
    ASSERT_EQ(WaitFor(channel.Exchange("fourth")), "echo:fourth");
    // The channel learns of the closed connection only when the event loop delivers it. Without
    // this wait the fifth exchange might still be sent on the old socket.
    ASSERT_TRUE(WaitUntil([&] { return !channel.IsConnected(); }, 5s));
    peer.OnRequest(Echo);
    EXPECT_EQ(WaitFor(channel.Exchange("fifth")), "echo:fifth");
    // The first connection carried "first" and "second", the next "third" and "fourth", and the
    // last one "fifth".
    EXPECT_EQ(peer.Connections(), 3);
}

TEST(FrameChannelTest, AFailedConnectionAttemptIsASocketError) {
    quint16 closedPort = 0;
    {
        // Port 0 lets the system choose a free port. The server closes at the end of the block and
        // leaves a port number on which it no longer listens.
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        closedPort = server.serverPort();
    }
    struct Case {
        const char *name;
        QString host;
        const char *error;
    };
    // The first case fails in the attempt to connect, the second for want of a host name. Both
    // have to surface as a SocketException from the exchange, not from the constructor, which
    // stands outside the try block.
    const Case cases[] = {
        {"nobody listens", "127.0.0.1", "Could not connect to 127.0.0.1:"},
        {"no host", "", "No host to connect to"},
    };
    for (const Case &c : cases) {
        FrameChannel channel(c.host, closedPort);
        try {
            WaitFor(channel.Exchange("{}"), 5s);
            ADD_FAILURE() << c.name << ": the exchange succeeded";
        } catch (const SocketException &error) {
            EXPECT_THAT(error.what(), HasSubstr(c.error)) << c.name;
        }
        EXPECT_FALSE(channel.IsConnected()) << c.name;
    }
}

} // namespace
} // namespace brivan::xd
